// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLSOAK_QMLSOAK_H
#define PLSOAK_QMLSOAK_H

#include "nodedirectory.h"
#include "randomchoices.h"
#include "referencetree.h"
#include "soaktally.h"

#include <QtCore/qhash.h>
#include <QtCore/qstringlist.h>
#include <QtQml/qqmlengine.h>

#include <memory>

namespace Pl {
class TreeModel;
class TreeNode;
}
class ModelWatch;

// The soak from QML: a tree declared in a QML document, edited at random
// through the document's JavaScript (list pushes, indexed writes, list
// assignments and truncations, moveNode(), property writes, nodes made from
// a component and destroy()), each edit checked against the reference tree
// and watched like the C++ soak's models.
class QmlSoak : public NodeDirectory
{
public:
    explicit QmlSoak(quint64 seed);
    ~QmlSoak() override;

    bool start(const QString &document);
    bool step();
    bool tearDown();

    QString failure() const { return m_failure; }
    const QStringList &operations() const { return m_log; }
    qint64 checks() const { return m_checks; }
    // The client faults counted apart (see ClientBench).
    const SoakTally &tally() const { return m_tally; }

    int idOf(const Pl::TreeNode *node) const override { return m_ids.value(node, -1); }
    Pl::TreeNode *nodeOf(int id) const override;

private:
    void registerNode(int id, Pl::TreeNode *node);
    void numberDeclaredTree(int parent);
    QVariant call(const char *function, const QVariantList &arguments);
    QVariant objectValue(int id) const;
    QString name(int id) const;
    void log(const QString &operation);
    void expect(bool condition, const QString &problem);
    void expectWarning(const QString &ending);
    void afterOperation();

    int pickNode();
    int pickNonRoot();
    int pickArgument(int target);
    int pickTarget(QVariant *value);

    void opAppend();
    void opReplace();
    void opAssign();
    void opShorten();
    void opRead();
    void opMove();
    void opWrite();
    void opMake();
    void opDestroy();
    void opDeferredDeletions();
    void opSetRoles();

    RandomChoices m_choices;
    QQmlEngine m_engine;
    std::unique_ptr<QObject> m_document;
    Pl::TreeModel *m_model = nullptr;
    ReferenceTree m_reference;
    std::unique_ptr<ModelWatch> m_watch;
    int m_modelId = -1;
    QList<Pl::TreeNode *> m_real;
    QHash<const Pl::TreeNode *, int> m_ids;
    QList<int> m_alive;
    QList<int> m_madeByScript;
    QObject m_context;
    QString m_expectedWarning;
    QStringList m_log;
    QString m_failure;
    qint64 m_checks = 0;
    SoakTally m_tally;
};

#endif // PLSOAK_QMLSOAK_H
