// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLSOAK_MODELWATCH_H
#define PLSOAK_MODELWATCH_H

#include "clientbench.h"

#include <QtCore/qidentityproxymodel.h>
#include <QtCore/qlist.h>
#include <QtCore/qabstractitemmodel.h>
#include <QtCore/qsortfilterproxymodel.h>

#include <memory>

namespace Pl {
class TreeModel;
class TreeNode;
}
class ClientBench;
class NodeDirectory;
class ReferenceTree;
class SignalMirror;

// Everything that watches one model of a soak: Qt's model tester (fatal on
// any violation) on the model and on an identity proxy, a filtering proxy,
// a mirror built from the notifications alone, persistent indexes on
// chosen nodes, and the clients of Qt and KDE with their twin (see
// ClientBench). verify() reads all of them back through the public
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
    // The nodes held by trackers and the selected ones.
    QList<int> trackedNodes() const;
    int trackerCount() const { return int(m_trackers.size()); }
    // Drops the trackers that are invalid by now and answers their nodes,
    // with the selected nodes that left the model.
    QList<int> dropInvalidTrackers();

    // The nodes selected for the clients that follow a selection; each is
    // watched like a tracked one, until it leaves the model.
    bool isSelected(int node) const { return m_clients->selected().contains(node); }
    qsizetype selectedCount() const { return m_clients->selected().size(); }
    void setSelected(int node, bool selected) { m_clients->setSelected(node, selected); }
    // Lets go of the clients and the twin before the model is deleted (some
    // clients cannot outlive their source); attach() makes new ones.
    void detachClients() { m_clients.reset(); }
    // The client faults met since the last call, which the soak goes on after.
    QList<ClientBench::Failure> takeClientFailures() { return m_clients->takeFailures(); }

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
    std::unique_ptr<ClientBench> m_clients;
    QList<int> m_unselected;
    bool m_moved = false;
};

#endif // PLSOAK_MODELWATCH_H
