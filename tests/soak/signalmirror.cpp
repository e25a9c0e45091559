// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "signalmirror.h"
#include "nodedirectory.h"
#include "referencetree.h"

#include <treemodel.h>

// Keeps a copy of a model's tree, changed by the model's signals, and compares it with a reference
// tree on request. Each about-to handler checks what is announced and appends a Pending; the
// matching done handler takes that entry back and only then changes m_children and m_values, the
// two hashes that hold the copy. The first fault stays in m_error, and from then on insertions,
// removals and moves are no longer applied, so verify() answers with that fault. Rows already in
// the model are copied at construction.
SignalMirror::SignalMirror(Pl::TreeModel *model, int rootId, const NodeDirectory &directory)
    : m_model(model)
    , m_rootId(rootId)
    , m_directory(&directory)
{
    // The root needs its entry before any row exists, because the handlers take a parent without
    // an entry in m_children for one the view does not show. It gets no entry in m_values.
    m_children.insert(model->rootNode(), {});
    using M = QAbstractItemModel;
    connect(model, &M::rowsAboutToBeInserted, this, &SignalMirror::aboutToInsert);
    connect(model, &M::rowsInserted, this, &SignalMirror::inserted);
    connect(model, &M::rowsAboutToBeRemoved, this, &SignalMirror::aboutToRemove);
    connect(model, &M::rowsRemoved, this, &SignalMirror::removed);
    connect(model, &M::rowsAboutToBeMoved, this, &SignalMirror::aboutToMove);
    connect(model, &M::rowsMoved, this, &SignalMirror::moved);
    connect(model, &M::dataChanged, this, &SignalMirror::changed);
    // The mirror has no way to follow a reset or a layout change row by row, so either one counts
    // as a fault.
    connect(model, &M::modelAboutToBeReset, this, [this] { fail(QStringLiteral("model reset")); });
    connect(model, &M::layoutAboutToBeChanged, this, [this] { fail(QStringLiteral("layout change")); });

    // A view that attaches to a filled model starts from what it reads.
    const int rows = model->rowCount();
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = model->index(row, 0);
        m_children[model->rootNode()].append(nodeOf(index));
        copySubtree(nodeOf(index), index);
    }
}

const QList<int> &SignalMirror::cachedRoles()
{
    // A value's position in an m_values entry is its role's position here, so copySubtree(),
    // changed() and compare() all go through this list in the same order.
    static const QList<int> roles = {-1, 0, 1, 2, 3, 4, 5, 10};
    return roles;
}

SignalMirror::Node SignalMirror::nodeOf(const QModelIndex &index) const
{
    // An invalid index stands for the root, as a parent index does in Qt's item models. An index
    // of another model gives nullptr instead.
    if (!index.isValid())
        return m_model->rootNode();
    return index.model() == m_model ? m_model->node(index) : nullptr;
}

QString SignalMirror::nameOf(Node node) const
{
    // A negative id means that the directory has no number for the node, which can happen for a
    // node that has just come in.
    const int id = m_directory->idOf(node);
    return id >= 0 ? QStringLiteral("n%1").arg(id) : QStringLiteral("an unnumbered node");
}

void SignalMirror::fail(const QString &message)
{
    // Only the first message is kept: later ones may just follow from a copy that stopped being
    // updated.
    if (m_error.isEmpty())
        m_error = QStringLiteral("notifications: ") + message;
}

// The rows first ... last under parent, as the mirror has them, are the
// rows the model has there now.
bool SignalMirror::rowsMatch(Node parent, const QModelIndex &parentIndex, int first, int last)
{
    const QList<Node> rows = m_children.value(parent);
    // Checked before the loop so that rows.at() stays in range: with 3 rows, a last of 2 passes
    // and 3 fails.
    if (!m_children.contains(parent) || first < 0 || last < first || last >= rows.size()) {
        fail(QStringLiteral("rows %1..%2 announced under %3, which has %4 rows in the view")
                 .arg(first).arg(last).arg(nameOf(parent)).arg(rows.size()));
        return false;
    }
    for (int row = first; row <= last; ++row) {
        const Node actual = nodeOf(m_model->index(row, 0, parentIndex));
        if (actual != rows.at(row)) {
            fail(QStringLiteral("row %1 under %2 announced as %3, the model has %4 there")
                     .arg(row).arg(nameOf(parent), nameOf(rows.at(row)), nameOf(actual)));
            return false;
        }
    }
    return true;
}

bool SignalMirror::takePending(Node parent, int first, int last, Node destination, int row)
{
    if (m_pending.isEmpty()) {
        fail(QStringLiteral("a done notification without its about-to notification"));
        return false;
    }
    // The newest entry is the one to match, so a change nested within another must be finished
    // before the outer one. The entry is taken off even when it does not match.
    const Pending pending = m_pending.takeLast();
    if (pending.parent != parent || pending.first != first || pending.last != last
        || pending.destination != destination || pending.row != row) {
        fail(QStringLiteral("a done notification that differs from its about-to notification"));
        return false;
    }
    return true;
}

void SignalMirror::aboutToInsert(const QModelIndex &parent, int first, int last)
{
    // There are no rows to compare yet, so only the position is checked. First may equal the row
    // count, which appends: with 3 rows, 3 passes and 4 fails.
    const Node node = nodeOf(parent);
    if (!m_children.contains(node))
        fail(QStringLiteral("insertion under a parent the view does not show (%1)").arg(nameOf(node)));
    else if (first < 0 || last < first || first > m_children.value(node).size())
        fail(QStringLiteral("insertion of rows %1..%2 under %3").arg(first).arg(last).arg(nameOf(node)));
    // Appended even after a fault, so that the done notification still finds its partner.
    // Insertions and removals have no destination and use nullptr and -1 in both halves.
    m_pending.append({node, first, last, nullptr, -1});
}

void SignalMirror::inserted(const QModelIndex &parent, int first, int last)
{
    const Node node = nodeOf(parent);
    // takePending() stands first so that the entry is taken off even when an earlier fault keeps
    // the rows from being copied.
    if (!takePending(node, first, last, nullptr, -1) || !m_error.isEmpty())
        return;
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = m_model->index(row, 0, parent);
        const Node child = nodeOf(index);
        // A node that already has values is in the mirror somewhere, so it cannot come in again
        // without a removal first.
        if (!child || m_values.contains(child)) {
            fail(QStringLiteral("inserted row %1 under %2 is no new row").arg(row).arg(nameOf(node)));
            return;
        }
        // Looked up anew each time: copying the subtree adds to the hash.
        m_children[node].insert(row, child);
        copySubtree(child, index);
    }
}

void SignalMirror::copySubtree(Node node, const QModelIndex &index)
{
    QList<QVariant> values;
    for (int role : cachedRoles())
        values.append(index.data(role));
    m_values.insert(node, values);
    // Collected in a local list and stored after the loop, since the recursion inserts into the
    // same hash and could invalidate a reference into it.
    QList<Node> rows;
    const int count = m_model->rowCount(index);
    for (int row = 0; row < count; ++row) {
        const QModelIndex childIndex = m_model->index(row, 0, index);
        const Node child = nodeOf(childIndex);
        rows.append(child);
        copySubtree(child, childIndex);
    }
    m_children.insert(node, rows);
}

void SignalMirror::forgetSubtree(Node node)
{
    // Walks the mirror's own lists, not the model, which no longer has these rows. The list is
    // taken out before the recursion changes the hash.
    const QList<Node> rows = m_children.take(node);
    m_values.remove(node);
    for (Node child : rows)
        forgetSubtree(child);
}

void SignalMirror::aboutToRemove(const QModelIndex &parent, int first, int last)
{
    const Node node = nodeOf(parent);
    rowsMatch(node, parent, first, last);
    m_pending.append({node, first, last, nullptr, -1});
}

void SignalMirror::removed(const QModelIndex &parent, int first, int last)
{
    const Node node = nodeOf(parent);
    if (!takePending(node, first, last, nullptr, -1) || !m_error.isEmpty())
        return;
    // Copied before the rows are cut out, because forgetSubtree() still needs the nodes. For rows
    // 2..4 this takes 3 nodes from position 2.
    const QList<Node> gone = m_children.value(node).mid(first, last - first + 1);
    m_children[node].remove(first, last - first + 1);
    for (Node child : gone)
        forgetSubtree(child);
}

void SignalMirror::aboutToMove(const QModelIndex &source, int first, int last,
                               const QModelIndex &destination, int row)
{
    const Node from = nodeOf(source);
    const Node to = nodeOf(destination);
    if (rowsMatch(from, source, first, last)) {
        // The row may equal the destination's row count, which moves the block to the end.
        if (!m_children.contains(to) || row < 0 || row > m_children.value(to).size())
            fail(QStringLiteral("move to row %1 of %2").arg(row).arg(nameOf(to)));
    }
    m_pending.append({from, first, last, to, row});
}

// Item-model convention: the destination row counts rows before the move.
void SignalMirror::moved(const QModelIndex &source, int first, int last,
                         const QModelIndex &destination, int row)
{
    Q_UNUSED(source);
    Q_UNUSED(destination);
    if (m_pending.isEmpty()) {
        fail(QStringLiteral("a done move without its about-to notification"));
        return;
    }
    // The parents are named as they were when the move was announced.
    const Pending pending = m_pending.last();
    // The parents passed are the entry's own, so only first, last and row can differ here.
    if (!takePending(pending.parent, first, last, pending.destination, row) || !m_error.isEmpty())
        return;
    const int count = last - first + 1;
    const QList<Node> block = m_children.value(pending.parent).mid(first, count);
    m_children[pending.parent].remove(first, count);
    // Taking the block out shifts the later rows of the same parent up. Moving rows 0..1 of A B C
    // D to row 4 leaves C D, and 4 - 2 = 2 gives C D A B. The nodes' own entries in the hashes
    // stay as they are, being keyed by node.
    const int at = (pending.parent == pending.destination && row > first) ? row - count : row;
    QList<Node> &rows = m_children[pending.destination];
    for (int i = 0; i < count; ++i)
        rows.insert(at + i, block.at(i));
}

void SignalMirror::changed(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                           const QList<int> &roles)
{
    // Stricter than Qt's signal, which allows a range: both corners must be the same index.
    if (!topLeft.isValid() || topLeft != bottomRight || topLeft.model() != m_model) {
        fail(QStringLiteral("dataChanged() with indexes that name no single row of the model"));
        return;
    }
    const Node node = nodeOf(topLeft);
    if (!m_values.contains(node)) {
        fail(QStringLiteral("dataChanged() for %1, which the view does not show").arg(nameOf(node)));
        return;
    }
    QList<QVariant> &values = m_values[node];
    const QList<int> &cached = cachedRoles();
    for (qsizetype i = 0; i < cached.size(); ++i) {
        // An empty role list means that any role may have changed, so all cached ones are read
        // again.
        if (roles.isEmpty() || roles.contains(cached.at(i)))
            values[i] = topLeft.data(cached.at(i));
    }
}

QString SignalMirror::verify(const ReferenceTree &reference) const
{
    if (!m_error.isEmpty())
        return m_error;
    if (!m_pending.isEmpty())
        return QStringLiteral("notifications: an about-to notification without its done notification");
    int count = 0;
    const QString problem = compare(reference, m_rootId, &count);
    if (!problem.isEmpty())
        return problem;
    // compare() walks the reference and so misses entries left over in the hashes; the counts find
    // them. Three nodes need 3 entries in m_values and 4 in m_children, which also holds the root.
    if (count != m_values.size() || count + 1 != m_children.size())
        return QStringLiteral("notifications: the view holds rows that the model no longer has");
    return {};
}

bool SignalMirror::rebind(int rootId, const NodeDirectory &directory)
{
    // Only a mirror without a fault, an open notification or a row may change over. The
    // connections stay, as the model is the same.
    if (!m_error.isEmpty() || !m_pending.isEmpty() || !m_values.isEmpty() || m_children.size() != 1
        || !m_children.value(m_model->rootNode()).isEmpty()) {
        return false;
    }
    m_rootId = rootId;
    m_directory = &directory;
    return true;
}

QString SignalMirror::verifyRowsUnder(const ReferenceTree &reference, const QList<int> &nodes) const
{
    if (!m_error.isEmpty())
        return m_error;
    if (!m_pending.isEmpty())
        return QStringLiteral("notifications: an about-to notification without its done notification");
    // compare() needs a counter, but the total is not used: leftover rows elsewhere go unnoticed
    // here.
    int count = 0;
    for (int node : nodes) {
        const QString problem = compare(reference, node, &count, false);
        if (!problem.isEmpty())
            return problem;
    }
    return {};
}

QString SignalMirror::compare(const ReferenceTree &reference, int node, int *count, bool deep) const
{
    const QList<Node> rows = m_children.value(m_directory->nodeOf(node));
    const QList<int> &expected = reference.children(node);
    // The sizes are compared first, which keeps expected.at() in range in the loop.
    bool same = rows.size() == expected.size();
    for (qsizetype row = 0; same && row < rows.size(); ++row)
        same = rows.at(row) == m_directory->nodeOf(expected.at(row));
    if (!same) {
        QStringList shown;
        for (Node row : rows)
            shown.append(nameOf(row));
        QStringList wanted;
        for (int child : expected)
            wanted.append(QStringLiteral("n%1").arg(child));
        return QStringLiteral("notifications: the view's rows under n%1 are (%2), the model's (%3)")
            .arg(node).arg(shown.join(QLatin1Char(' ')), wanted.join(QLatin1Char(' ')));
    }
    const QList<int> &cached = cachedRoles();
    for (int child : expected) {
        ++*count;
        const QList<QVariant> values = m_values.value(m_directory->nodeOf(child));
        for (qsizetype i = 0; i < cached.size(); ++i) {
            const QVariant expected = reference.data(child, cached.at(i));
            // QVariant can find an int 1 and a double 1.0 equal, so the types are compared as
            // well.
            if (values.value(i) != expected || values.value(i).metaType() != expected.metaType()) {
                return QStringLiteral("notifications: the view shows a stale value of role %1 of n%2")
                    .arg(cached.at(i)).arg(child);
            }
        }
        if (!deep)
            continue;
        const QString problem = compare(reference, child, count);
        if (!problem.isEmpty())
            return problem;
    }
    return {};
}
