// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLSOAK_SOAKWORLD_H
#define PLSOAK_SOAKWORLD_H

#include "modelpool.h"
#include "nodedirectory.h"
#include "referencetree.h"
#include "rolesignalwatch.h"
#include "soaktally.h"

#include <QtCore/qhash.h>
#include <QtCore/qlist.h>
#include <QtCore/qobject.h>
#include <QtCore/qstringlist.h>
#include <QtQml/qqmllist.h>

#include <functional>
#include <memory>
#include <vector>

namespace Pl {
class TreeModel;
class TreeNode;
}
class ChoiceSource;
class DisposalRuleWatch;
class ModelWatch;
class SlotEditWatch;

// A forest of tree models and detached trees driven by random operations
// through every entry point of the library: node operations, the model's
// row operations, the QML list callbacks, role writes and property writes,
// deletes, deferred deletions, custom role names, and models that come and
// go. A reference tree follows every operation with its expected effect;
// after each one the whole forest is read back through the public interfaces
// and compared with it (see ModelWatch for what watches each model).
class SoakWorld : public NodeDirectory
{
public:
    struct Limits
    {
        int models = 3;
        int nodes = 40;
        // Nodes made and inserted before the first operation; -1 for half of nodes.
        int initialNodes = -1;
        // Whether Qt's and KDE's proxies read every model (see ClientBench).
        bool clients = true;
        // Whether the decoration role gets values of every kind. Qt's model
        // tester refuses a decoration that is no image, icon, colour or
        // brush in a program that loads Qt GUI (from Qt 6.8 on), so a soak
        // of such a program sets the other roles instead.
        bool decorations = true;
    };

    SoakWorld(ChoiceSource &choices, const Limits &limits);
    ~SoakWorld() override;

    // Makes the first models and trees; false when a check failed.
    bool populate();
    // One random operation followed by the comparison; false on failure.
    bool step();
    // Destroys everything and checks that every node went with it.
    bool tearDown();

    QString failure() const { return m_failure; }
    const SoakTally &tally() const { return m_tally; }
    // How often a slot of a move's removal has deleted (0), detached (1) or
    // moved (2) a row of the move's destination.
    int destinationSlotEdits(int kind) const;
    static const QList<const char *> &operationNames();
    const QStringList &operations() const { return m_log; }
    qint64 checks() const { return m_checks; }
    void setTrace(bool trace) { m_trace = trace; }
    // Checks the whole forest after every operations-th operation and at the
    // end, and after the others only what the operation touched; the
    // default 1 checks everything every time.
    void setFullCheckInterval(int operations) { m_fullCheckInterval = qMax(1, operations); }
    // Takes the models from pool and gives the clean ones back at the end.
    void setModelPool(ModelPool *pool) { m_pool = pool; }

    // The reference forest and the models by id (null once deleted), for
    // watches kept outside the world.
    const ReferenceTree &reference() const { return m_reference; }
    int modelSlots() const { return int(m_models.size()); }
    Pl::TreeModel *model(int id) const { return m_models.at(size_t(id)).model; }
    // Called with each model the world makes, before anything of the world
    // connects to it, so that a watch outside hears every change first.
    void setModelHook(std::function<void(int id, Pl::TreeModel *model)> hook) { m_modelHook = std::move(hook); }

    int idOf(const Pl::TreeNode *node) const override { return m_ids.value(node, -1); }
    Pl::TreeNode *nodeOf(int id) const override;

private:
    using ModelSlot = ModelPool::Entry;
    // Operations: each picks its arguments, logs itself, runs on the real
    // forest and applies its expected effect to the reference.
    void opInsertNode();
    void opInsertNodeList();
    void opInsertNewNodes();
    void opRemoveNode();
    void opRemoveNodes();
    void opClear();
    void opMoveNode();
    void opMoveNodes();
    void opSetParentNode();
    void opSetData();
    void opNamedSetter();
    void opPropertyWrite();
    void opRenameNode();
    void opModelSetData();
    void opInsertRows();
    void opRemoveRows();
    void opMoveRows();
    void opSetRoles();
    void opListAppend();
    void opListRead();
    void opListClear();
    void opListReplace();
    void opListRemoveLast();
    void opNewNode();
    void opDeleteNode();
    void opDeferredDeletions();
    void opNewModel();
    void opDeleteModel();

    void insertNode(int subject, int node, qsizetype index);
    int newNode(int owner, bool ownedByModel);
    void newDetachedTree();
    int addModel();
    void deleteModel(int model);
    bool returnModel(int model);
    int chooseOp();
    void runOp(int kind);
    void runOpUnderSlotEdits(int kind);

    // Arguments.
    int pickNode();
    int pickSubject();
    int pickParentSubject();
    int pickDetached();
    int pickInsertable(int subject);
    int pickDestination(int subject);
    int pickNonRoot();
    int pickArgument(int subject);
    int pickLiveModel();
    int pickNodeIn(int model);
    qsizetype pickIndex(qsizetype size);
    qsizetype pickCount(qsizetype available);
    qsizetype pickBlock(qsizetype available);
    int pickModelRow(int size);
    int pickModelCount(int available);
    QVariant pickValue(int subject);
    int pickRole();
    QModelIndex pickParentIndex(int model, int *node, bool withRows = false);
    QModelIndex indexFor(int model, int node) const;
    int pickList(QQmlListProperty<Pl::TreeNode> *list, QString *label);

    // Bookkeeping and checks.
    void registerNode(int id, Pl::TreeNode *node);
    void registerMadeChildren(int parent, qsizetype row, qsizetype count);
    Pl::TreeNode *real(int id) const { return id < 0 ? nullptr : m_real.at(id); }
    QString name(int id) const;
    QString describe(int node) const;
    QString describeForest() const;
    void log(const QString &operation);
    void expect(bool condition, const QString &problem);
    DisposalRuleWatch watchDisposalRule() const;
    void afterOperation();
    void changeSelection();
    void sampleTrees();
    qsizetype attachedRows() const;
    int depthBelow(int node) const;
    void verify(const QList<int> *touched = nullptr);
    void collectSubtree(int node, QList<int> *nodes) const;
    void deleteEverything();

    ChoiceSource &m_choices;
    Limits m_limits;
    ReferenceTree m_reference;
    QList<Pl::TreeNode *> m_real;
    QHash<const Pl::TreeNode *, int> m_ids;
    QList<int> m_alive;
    std::vector<ModelSlot> m_models;
    QObject m_context;
    RoleSignalWatch m_roleSignals;
    std::unique_ptr<SlotEditWatch> m_slotEdits;
    QStringList m_log;
    QString m_failure;
    qint64 m_checks = 0;
    SoakTally m_tally;
    bool m_trace = false;
    int m_fullCheckInterval = 1;
    ModelPool m_ownPool;
    ModelPool *m_pool = nullptr;
    int m_sinceFullCheck = 0;
    std::function<void(int, Pl::TreeModel *)> m_modelHook;
};

#endif // PLSOAK_SOAKWORLD_H
