// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "modelwatch.h"
#include "nodedirectory.h"
#include "referencetree.h"
#include "signalmirror.h"
#include "variantcompare.h"

#include <treemodel.h>
#include <treenode.h>

#include <QtCore/qregularexpression.h>
#include <QtTest/qabstractitemmodeltester.h>

#include <algorithm>

using Tester = QAbstractItemModelTester;

// Holds one model against the reference tree by several routes: reading it directly, through an
// identity and a filter proxy, through the signal mirror, through persistent indexes and through
// the client bench. attach() binds the watch to a new model, rebind() to a new reference on the
// same model. track() and departed() set what the persistent indexes should do, and
// settleFilterProxy() has to run between a step that moved rows and verify(). The checks stop at
// the first difference and return its description, or an empty text.
ModelWatch::ModelWatch(Pl::TreeModel *model, int modelId, int rootId, const NodeDirectory &directory)
{
    m_filterProxy.setFilterRegularExpression(QRegularExpression(QStringLiteral("^$|a")));
    attach(model, modelId, rootId, directory);
    new Tester(&m_identityProxy, Tester::FailureReportingMode::Fatal, &m_identityProxy);
}

ModelWatch::~ModelWatch() = default;

// The mirror and the client bench are made anew for each model, while the two proxies stay and
// only change their source. The tester that the constructor puts on the identity proxy therefore
// serves later models too.
void ModelWatch::attach(Pl::TreeModel *model, int modelId, int rootId, const NodeDirectory &directory)
{
    m_model = model;
    m_modelId = modelId;
    m_rootId = rootId;
    m_directory = &directory;
    m_mirror = std::make_unique<SignalMirror>(model, rootId, directory);
    m_trackers.clear();
    m_moved = false;
    // The model owns this tester, so it goes when the model is deleted. Attaching twice to the
    // same model would leave two testers on it.
    new Tester(model, Tester::FailureReportingMode::Fatal, model);
    m_clients = std::make_unique<ClientBench>(model, directory);
    m_unselected.clear();
    m_filterProxy.setSourceModel(model);
    // The slot only sets a flag, since filtering again here would happen in the middle of the
    // model's notification. With the proxy as context the connection ends with either object, so
    // the captured this is not used after the watch is gone.
    QObject::connect(model, &QAbstractItemModel::rowsMoved, &m_filterProxy, [this] { m_moved = true; });
    m_identityProxy.setSourceModel(model);
}

bool ModelWatch::rebind(int modelId, int rootId, const NodeDirectory &directory)
{
    // The mirror can refuse, so it is asked before anything else changes; after a refusal the
    // watch's own fields still describe the old binding.
    if (!m_mirror->rebind(rootId, directory))
        return false;
    m_modelId = modelId;
    m_rootId = rootId;
    m_directory = &directory;
    m_trackers.clear();
    m_clients->restart();
    m_unselected.clear();
    return true;
}

// Has to agree with the pattern set in the constructor: an empty text or one with a lower-case a
// passes. "cat" and a value that is not set are shown, "dog" and "A" are hidden.
bool ModelWatch::passesFilter(const QVariant &display)
{
    const QString text = display.toString();
    return text.isEmpty() || text.contains(QLatin1Char('a'));
}

const QList<int> &ModelWatch::probedRoles()
{
    static const QList<int> roles = {-1, 0, 1, 2, 3, 4, 5, 10, 256, 257, 258, 259, 260};
    return roles;
}

void ModelWatch::track(int node, const QModelIndex &index, bool onProxy)
{
    // A tracker on the proxy holds the proxy's own index, so it tests how the proxy updates its
    // persistent indexes and not just how the model does.
    const QModelIndex held = onProxy ? m_identityProxy.mapFromSource(index) : index;
    m_trackers.append({QPersistentModelIndex(held), node, true, onProxy});
}

void ModelWatch::departed(int node)
{
    // A node may have several trackers, so the loop runs to the end. They stay in the list, now
    // expected to be invalid, until a check has seen them and dropInvalidTrackers() takes them
    // out. Nodes below this one need their own call.
    for (Tracker &tracker : m_trackers) {
        if (tracker.node == node)
            tracker.expectValid = false;
    }
    if (m_clients->departed(node))
        m_unselected.append(node);
}

// A node appears once for each of its trackers and again if the clients have it selected, so the
// list can hold duplicates.
QList<int> ModelWatch::trackedNodes() const
{
    QList<int> nodes;
    for (const Tracker &tracker : m_trackers)
        nodes.append(tracker.node);
    return nodes + m_clients->selected();
}

QList<int> ModelWatch::dropInvalidTrackers()
{
    // Taking the list and leaving it empty reports each deselected node to one caller only.
    QList<int> dropped = std::exchange(m_unselected, {});
    // Runs backwards because removeAt() shifts the later entries down: removing entry 1 of three
    // puts entry 2 in its place, and a forward loop would step over it.
    for (qsizetype i = m_trackers.size() - 1; i >= 0; --i) {
        if (!m_trackers.at(i).expectValid) {
            dropped.append(m_trackers.at(i).node);
            m_trackers.removeAt(i);
        }
    }
    return dropped;
}

/*
    Qt 6.4's QSortFilterProxyModel mishandles source moves that touch a
    parent it filters out: moving a row into such a parent makes it send
    layoutChanged() with a stale parent index, and afterwards it keeps a
    mapping for the hidden parent and applies later notifications under it to
    its own top level (wrong rows removed, dataChanged() for rows it does not
    show). So the filter proxy carries no model tester, and it filters again
    after a step that moved rows, which drops the stale mapping; its rows are
    still compared with the reference after every step. The moves themselves
    are checked by the mirror, the identity proxy and the persistent indexes.
*/
void ModelWatch::settleFilterProxy()
{
    // After a step without moves the proxy keeps its incremental state, so verify() still tests
    // how it followed the other notifications.
    if (std::exchange(m_moved, false))
        m_filterProxy.invalidate();
}

QString ModelWatch::verify(const ReferenceTree &reference, qint64 *checks) const
{
    const QString tag = QStringLiteral("model%1: ").arg(m_modelId);
    // The model is read first, so a difference reported by a later check is not simply a wrong row
    // or value in the model itself. The invalid index stands for the root node m_rootId.
    QString problem = compareModel(reference, {}, m_rootId, checks);
    if (problem.isEmpty())
        problem = compareProxy(&m_identityProxy, false, reference, {}, m_rootId, checks);
    if (problem.isEmpty())
        problem = compareProxy(&m_filterProxy, true, reference, {}, m_rootId, checks);
    if (problem.isEmpty())
        problem = m_mirror->verify(reference);
    if (problem.isEmpty())
        problem = compareTrackers(reference, checks);
    if (problem.isEmpty())
        problem = m_clients->verify(reference, m_rootId);
    return problem.isEmpty() ? problem : tag + problem;
}

// Compares only the levels around the touched nodes and leaves both proxies to verify(). A level
// that a node has left is compared only if touched also names its old parent or another node
// there.
QString ModelWatch::verifyTouched(const ReferenceTree &reference, const QList<int> &touched,
                                  qint64 *checks) const
{
    QList<int> levels;
    for (int node : touched) {
        if (!reference.isAlive(node) || reference.modelOf(node) != m_modelId)
            continue;
        // The node's own level covers its children; the parent's level covers the node's row and
        // its data.
        levels.append(node);
        if (!reference.isRoot(node))
            levels.append(reference.parent(node));
    }
    // Siblings share their parent: each level is compared once.
    std::sort(levels.begin(), levels.end());
    // unique() drops only neighbouring duplicates, hence the sort. If 7 and 8 under node 3 were
    // touched, the list 7, 3, 8, 3 becomes 3, 7, 8.
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    QString problem;
    for (int node : std::as_const(levels)) {
        const QModelIndex index = reference.isRoot(node) ? QModelIndex() : m_directory->nodeOf(node)->modelIndex();
        // Without deep the comparison stays on this level and does not descend into the rows.
        problem = compareModel(reference, index, node, checks, false);
        if (!problem.isEmpty())
            break;
    }
    if (problem.isEmpty())
        problem = m_mirror->verifyRowsUnder(reference, levels);
    if (problem.isEmpty())
        problem = compareTrackers(reference, checks);
    if (problem.isEmpty())
        problem = m_clients->verify(reference, m_rootId);
    return problem.isEmpty() ? problem : QStringLiteral("model%1: ").arg(m_modelId) + problem;
}

QString ModelWatch::compareTrackers(const ReferenceTree &reference, qint64 *checks) const
{
    for (const Tracker &tracker : m_trackers) {
        const QString problem = compareTracker(tracker, reference);
        ++*checks;
        if (!problem.isEmpty())
            return problem;
    }
    return {};
}

QString ModelWatch::compareModel(const ReferenceTree &reference, const QModelIndex &parent,
                                 int node, qint64 *checks, bool deep) const
{
    const QList<int> &expected = reference.children(node);
    const int rows = m_model->rowCount(parent);
    // Equal counts are what make expected.at(row) valid in the loop below.
    if (rows != expected.size())
        return QStringLiteral("rowCount() under n%1 is %2, expected %3").arg(node).arg(rows).arg(expected.size());
    if (m_model->hasChildren(parent) != (rows > 0) || m_model->columnCount(parent) != 1)
        return QStringLiteral("hasChildren() or columnCount() under n%1 is wrong").arg(node);
    // With three rows this asks for (3, 0), (0, 1) and (-1, 0), one step outside the level on
    // three sides.
    if (m_model->index(rows, 0, parent).isValid() || m_model->index(0, 1, parent).isValid()
        || m_model->index(-1, 0, parent).isValid()) {
        return QStringLiteral("index() outside the rows under n%1 is valid").arg(node);
    }
    for (int row = 0; row < rows; ++row) {
        const int child = expected.at(row);
        const QModelIndex index = m_model->index(row, 0, parent);
        ++*checks;
        if (!index.isValid() || index.row() != row || index.column() != 0 || index.model() != m_model)
            return QStringLiteral("index(%1, 0) under n%2 is not that row").arg(row).arg(node);
        if (m_model->node(index) != m_directory->nodeOf(child)) {
            return QStringLiteral("row %1 under n%2 is n%3, expected n%4")
                .arg(row).arg(node).arg(m_directory->idOf(m_model->node(index))).arg(child);
        }
        if (m_model->parent(index) != parent)
            return QStringLiteral("parent() of n%1 is wrong").arg(child);
        for (int role : probedRoles()) {
            const QVariant actual = m_model->data(index, role);
            const QVariant wanted = reference.data(child, role);
            if (!sameValue(actual, wanted)) {
                return QStringLiteral("data(n%1, role %2) is %3, expected %4")
                    .arg(child).arg(role).arg(describeValue(actual), describeValue(wanted));
            }
        }
        const QString problem = deep ? compareModel(reference, index, child, checks) : QString();
        if (!problem.isEmpty())
            return problem;
    }
    return {};
}

QString ModelWatch::compareProxy(const QAbstractProxyModel *proxy, bool filtered,
                                 const ReferenceTree &reference, const QModelIndex &parent,
                                 int node, qint64 *checks) const
{
    const char *name = filtered ? "filter proxy" : "identity proxy";
    QList<int> expected;
    // A hidden child takes everything below it out of the comparison, because only expected rows
    // are descended into. Children showing "cat", "dog" and "" leave two rows, the third child at
    // proxy row 1.
    for (int child : reference.children(node)) {
        if (!filtered || passesFilter(reference.data(child, Qt::DisplayRole)))
            expected.append(child);
    }
    const int rows = proxy->rowCount(parent);
    if (rows != expected.size()) {
        return QStringLiteral("%1: rowCount() under n%2 is %3, expected %4")
            .arg(QLatin1String(name)).arg(node).arg(rows).arg(expected.size());
    }
    for (int row = 0; row < rows; ++row) {
        const int child = expected.at(row);
        const QModelIndex index = proxy->index(row, 0, parent);
        ++*checks;
        if (!index.isValid() || proxy->parent(index) != parent
            || m_model->node(proxy->mapToSource(index)) != m_directory->nodeOf(child)) {
            return QStringLiteral("%1: row %2 under n%3 is not n%4")
                .arg(QLatin1String(name)).arg(row).arg(node).arg(child);
        }
        if (!sameValue(proxy->data(index, Qt::DisplayRole), reference.data(child, Qt::DisplayRole)))
            return QStringLiteral("%1: stale display value of n%2").arg(QLatin1String(name)).arg(child);
        const QString problem = compareProxy(proxy, filtered, reference, index, child, checks);
        if (!problem.isEmpty())
            return problem;
    }
    return {};
}

QString ModelWatch::compareTracker(const Tracker &tracker, const ReferenceTree &reference) const
{
    const char *where = tracker.onProxy ? "on the identity proxy" : "on the model";
    // Once a node has left, an invalid index is all that is asked; the checks below need the node
    // to be in this model.
    if (!tracker.expectValid) {
        if (tracker.index.isValid()) {
            return QStringLiteral("persistent index %1 on n%2 is still valid after n%2 left the model")
                .arg(QLatin1String(where)).arg(tracker.node);
        }
        return {};
    }
    // Tells a disagreement between the tracker and the reference apart from a wrong index: the
    // tracker still expects a node that the reference places elsewhere.
    if (reference.modelOf(tracker.node) != m_modelId)
        return QStringLiteral("reference lost track of n%1").arg(tracker.node);
    // Mapping a proxy index to the source lets the same checks serve both kinds of tracker.
    const QModelIndex index = tracker.onProxy ? m_identityProxy.mapToSource(tracker.index)
                                              : QModelIndex(tracker.index);
    if (!index.isValid() || m_model->node(index) != m_directory->nodeOf(tracker.node)) {
        return QStringLiteral("persistent index %1 on n%2 no longer designates n%2 (row %3, node n%4)")
            .arg(QLatin1String(where)).arg(tracker.node).arg(index.row())
            .arg(m_directory->idOf(m_model->node(index)));
    }
    if (index.row() != reference.row(tracker.node))
        return QStringLiteral("persistent index %1 on n%2 has a stale row").arg(QLatin1String(where)).arg(tracker.node);
    const int up = reference.parent(tracker.node);
    const QModelIndex parent = m_model->parent(index);
    // A child of the root has an invalid parent index, so the root is recognised by that and not
    // by its node.
    const bool parentRight = reference.isRoot(up) ? !parent.isValid()
                                                  : m_model->node(parent) == m_directory->nodeOf(up);
    if (!parentRight)
        return QStringLiteral("persistent index %1 on n%2 has a stale parent").arg(QLatin1String(where)).arg(tracker.node);
    return {};
}
