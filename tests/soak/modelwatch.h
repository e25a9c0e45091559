// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLSOAK_MODELWATCH_H
#define PLSOAK_MODELWATCH_H

#include <QtCore/qidentityproxymodel.h>
#include <QtCore/qlist.h>
#include <QtCore/qabstractitemmodel.h>
#include <QtCore/qsortfilterproxymodel.h>

#include <memory>

namespace Pl {
class TreeModel;
class TreeNode;
}
class NodeDirectory;
class ReferenceTree;
class SignalMirror;

// Everything that watches one model of a soak: Qt's model tester (fatal on
// any violation) on the model and on an identity proxy, a filtering proxy,
// a mirror built from the notifications alone, and persistent indexes on
// chosen nodes. verify() reads all of them back through the public
// item-model interface and compares with the reference.
class ModelWatch
{
public:
    ModelWatch(Pl::TreeModel *model, int modelId, int rootId, const NodeDirectory &directory);
    ~ModelWatch();

    Pl::TreeModel *model() const { return m_model; }
    // Watches another model, once the one watched so far has been deleted:
    // the proxies and the identity proxy's tester are kept (making them
    // costs more than most soak operations), the rest starts afresh.
    void attach(Pl::TreeModel *model, int modelId, int rootId, const NodeDirectory &directory);
    // Watches the same, empty model as model modelId of another soak, and
    // answers whether it could: the mirror must hold no row.
    bool rebind(int modelId, int rootId, const NodeDirectory &directory);
    int modelId() const { return m_modelId; }

    // A display value passes the filter when it is empty or contains an "a".
    static bool passesFilter(const QVariant &display);
    static const QList<int> &probedRoles();

    // Holds a persistent index on node, taken on the model or on the
    // identity proxy; it must keep designating node until the node leaves the
    // model by a removal, and be invalid from then on.
    void track(int node, const QModelIndex &index, bool onProxy);
    void departed(int node);
    QList<int> trackedNodes() const;
    int trackerCount() const { return int(m_trackers.size()); }
    // Drops the trackers that are invalid by now and answers their nodes.
    QList<int> dropInvalidTrackers();

    // Called after each operation, before verify().
    void settleFilterProxy();
    QString verify(const ReferenceTree &reference, qint64 *checks) const;
    // What an operation that touched the given nodes can have changed: the
    // rows right under them and under their parents, in the model and in the
    // mirror, and the persistent indexes.
    QString verifyTouched(const ReferenceTree &reference, const QList<int> &touched, qint64 *checks) const;

private:
    struct Tracker
    {
        QPersistentModelIndex index;
        int node;
        bool expectValid;
        bool onProxy;
    };

    QString compareModel(const ReferenceTree &reference, const QModelIndex &parent, int node,
                         qint64 *checks, bool deep = true) const;
    QString compareTrackers(const ReferenceTree &reference, qint64 *checks) const;
    QString compareProxy(const QAbstractProxyModel *proxy, bool filtered,
                         const ReferenceTree &reference, const QModelIndex &parent, int node,
                         qint64 *checks) const;
    QString compareTracker(const Tracker &tracker, const ReferenceTree &reference) const;

    Pl::TreeModel *m_model = nullptr;
    int m_modelId = -1;
    int m_rootId = -1;
    const NodeDirectory *m_directory = nullptr;
    std::unique_ptr<SignalMirror> m_mirror;
    QSortFilterProxyModel m_filterProxy;
    QIdentityProxyModel m_identityProxy;
    QList<Tracker> m_trackers;
    bool m_moved = false;
};

#endif // PLSOAK_MODELWATCH_H
