// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "twinmodel.h"
#include "signalmirror.h"

#include <treemodel.h>

#include <algorithm>
#include <iterator>

// Keeps a separate copy of a tree model in step by replaying its signals. The constructor connects
// the handlers and copies the existing rows. Each "about to" handler checks the announcement,
// records it in m_pending and opens the matching begin call; the completing handler takes the
// record, changes the nodes and closes with the end call. m_nodes leads from a source node to its
// twin, and index pointers lead to twin nodes directly. Announcements that cannot be followed end
// in fail().
TwinModel::TwinModel(Pl::TreeModel *model)
    : m_model(model)
{
    using M = QAbstractItemModel;
    connect(model, &M::rowsAboutToBeInserted, this, &TwinModel::aboutToInsert);
    connect(model, &M::rowsInserted, this, &TwinModel::inserted);
    connect(model, &M::rowsAboutToBeRemoved, this, &TwinModel::aboutToRemove);
    connect(model, &M::rowsRemoved, this, &TwinModel::removed);
    connect(model, &M::rowsAboutToBeMoved, this, &TwinModel::aboutToMove);
    connect(model, &M::rowsMoved, this, &TwinModel::moved);
    connect(model, &M::dataChanged, this, &TwinModel::changed);
    // The tree model announces no resets and no layout changes; the twin
    // would have nothing to replay them with.
    connect(model, &M::modelAboutToBeReset, this, [this] { fail(QStringLiteral("model reset")); });
    connect(model, &M::layoutAboutToBeChanged, this, [this] { fail(QStringLiteral("layout change")); });

    const int rows = model->rowCount();
    for (int row = 0; row < rows; ++row)
        m_root.children.push_back(copy(model->index(row, 0), &m_root));
}

TwinModel::~TwinModel() = default;

const Pl::TreeNode *TwinModel::sourceNode(const QModelIndex &index) const
{
    const Node *node = twinOf(index);
    return node ? node->source : nullptr;
}

QModelIndex TwinModel::indexOf(const Pl::TreeNode *node) const
{
    Node *twin = m_nodes.value(node);
    return twin ? twinIndex(twin) : QModelIndex();
}

QModelIndex TwinModel::index(int row, int column, const QModelIndex &parent) const
{
    const Node *node = parent.isValid() ? twinOf(parent) : &m_root;
    if (!node || row < 0 || row >= int(node->children.size()) || column != 0)
        return {};
    // The index carries the node's address. Nodes are allocated one by one, so the address
    // survives when the vector of siblings grows or the node moves to another parent.
    return createIndex(row, 0, node->children.at(size_t(row)).get());
}

QModelIndex TwinModel::parent(const QModelIndex &child) const
{
    const Node *node = twinOf(child);
    return node && node->parent != &m_root ? twinIndex(node->parent) : QModelIndex();
}

int TwinModel::rowCount(const QModelIndex &parent) const
{
    const Node *node = parent.isValid() ? twinOf(parent) : &m_root;
    return node ? int(node->children.size()) : 0;
}

int TwinModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant TwinModel::data(const QModelIndex &index, int role) const
{
    const Node *node = twinOf(index);
    return node ? node->values.value(role) : QVariant();
}

// The twin's node for an index of the tree model; the top for the invalid index.
TwinModel::Node *TwinModel::nodeAt(const QModelIndex &sourceIndex) const
{
    if (!sourceIndex.isValid())
        return const_cast<Node *>(&m_root);
    // Gives null for a node that was not copied; the handlers test for it before they touch the
    // children.
    return m_nodes.value(m_model->node(sourceIndex));
}

TwinModel::Node *TwinModel::twinOf(const QModelIndex &twinIndex) const
{
    // An index of another model must stop here, since its internal pointer would be read as a
    // Node.
    if (!twinIndex.isValid() || twinIndex.model() != this)
        return nullptr;
    return static_cast<Node *>(twinIndex.internalPointer());
}

QModelIndex TwinModel::twinIndex(Node *node) const
{
    if (!node || node == &m_root)
        return {};
    return createIndex(rowOf(node), 0, node);
}

// Searches the siblings, because nodes store no row that edits would have to renumber. The node
// must have a parent, so the top is not allowed here.
int TwinModel::rowOf(const Node *node) const
{
    const auto &siblings = node->parent->children;
    const auto found = std::find_if(siblings.begin(), siblings.end(),
                                    [node](const std::unique_ptr<Node> &sibling) { return sibling.get() == node; });
    Q_ASSERT(found != siblings.end());
    return int(std::distance(siblings.begin(), found));
}

// Copies a row with its whole subtree and registers each node in m_nodes. The caller still has to
// place the returned node among the parent's children; until then rowOf() cannot find it.
std::unique_ptr<TwinModel::Node> TwinModel::copy(const QModelIndex &sourceIndex, Node *parent)
{
    auto node = std::make_unique<Node>();
    node->parent = parent;
    node->source = m_model->node(sourceIndex);
    readValues(node.get(), sourceIndex);
    m_nodes.insert(node->source, node.get());
    const int rows = m_model->rowCount(sourceIndex);
    for (int row = 0; row < rows; ++row)
        node->children.push_back(copy(m_model->index(row, 0, sourceIndex), node.get()));
    return node;
}

void TwinModel::readValues(Node *node, const QModelIndex &sourceIndex)
{
    // Cleared first, so that a role whose value has become invalid does not keep its old one.
    node->values.clear();
    for (int role : SignalMirror::cachedRoles()) {
        const QVariant value = sourceIndex.data(role);
        if (value.isValid())
            node->values.insert(role, value);
    }
}

// Takes a subtree out of m_nodes and has to run while its nodes still exist. The source pointer
// serves as a key and is not followed.
void TwinModel::forget(const Node *node)
{
    m_nodes.remove(node->source);
    for (const auto &child : node->children)
        forget(child.get());
}

void TwinModel::fail(const QString &message)
{
    // Keeps the first message, as later ones may just follow from it: a refused aboutToInsert()
    // records nothing, so inserted() can then find no record and fail as well.
    if (m_error.isEmpty())
        m_error = QStringLiteral("twin: ") + message;
}

void TwinModel::aboutToInsert(const QModelIndex &parent, int first, int last)
{
    Node *node = nodeAt(parent);
    // first may equal the number of children, which appends: with 3 children, 3 is accepted and 4
    // is not.
    if (!node || first < 0 || first > int(node->children.size()) || last < first)
        return fail(QStringLiteral("an insertion under a parent it does not hold"));
    m_pending.append({node, first, last, nullptr, -1});
    beginInsertRows(twinIndex(node), first, last);
}

void TwinModel::inserted(const QModelIndex &parent, int first, int last)
{
    if (m_pending.isEmpty())
        return fail(QStringLiteral("rowsInserted() without rowsAboutToBeInserted()"));
    // The latest record is taken, so nested announcements would be completed from the inside out.
    const Pending pending = m_pending.takeLast();
    std::vector<std::unique_ptr<Node>> rows;
    // The new rows can be read only now; at the time of aboutToInsert() the source did not have
    // them yet.
    for (int row = first; row <= last; ++row)
        rows.push_back(copy(m_model->index(row, 0, parent), pending.parent));
    auto &children = pending.parent->children;
    children.insert(children.begin() + pending.first, std::make_move_iterator(rows.begin()),
                    std::make_move_iterator(rows.end()));
    endInsertRows();
}

void TwinModel::aboutToRemove(const QModelIndex &parent, int first, int last)
{
    Node *node = nodeAt(parent);
    if (!node || first < 0 || last >= int(node->children.size()) || last < first)
        return fail(QStringLiteral("a removal of rows it does not hold"));
    m_pending.append({node, first, last, nullptr, -1});
    beginRemoveRows(twinIndex(node), first, last);
}

void TwinModel::removed()
{
    if (m_pending.isEmpty())
        return fail(QStringLiteral("rowsRemoved() without rowsAboutToBeRemoved()"));
    const Pending pending = m_pending.takeLast();
    auto &children = pending.parent->children;
    const auto begin = children.begin() + pending.first;
    // last is inclusive, hence the + 1: first 1 and last 2 erase two children.
    const auto end = children.begin() + pending.last + 1;
    for (auto it = begin; it != end; ++it)
        forget(it->get());
    children.erase(begin, end);
    endRemoveRows();
}

void TwinModel::aboutToMove(const QModelIndex &source, int first, int last,
                            const QModelIndex &destination, int row)
{
    Node *from = nodeAt(source);
    Node *to = nodeAt(destination);
    if (!from || !to || first < 0 || last >= int(from->children.size()) || last < first)
        return fail(QStringLiteral("a move of rows it does not hold"));
    // beginMoveRows() refuses moves that change nothing or go into the moved rows themselves. The
    // record is added only after it accepts, so that moved() does not call endMoveRows() without a
    // begin.
    if (!beginMoveRows(twinIndex(from), first, last, twinIndex(to), row))
        return fail(QStringLiteral("beginMoveRows() refused a move the tree model announced"));
    m_pending.append({from, first, last, to, row});
}

void TwinModel::moved()
{
    if (m_pending.isEmpty())
        return fail(QStringLiteral("rowsMoved() without rowsAboutToBeMoved()"));
    const Pending pending = m_pending.takeLast();
    auto &from = pending.parent->children;
    std::vector<std::unique_ptr<Node>> rows(std::make_move_iterator(from.begin() + pending.first),
                                            std::make_move_iterator(from.begin() + pending.last + 1));
    from.erase(from.begin() + pending.first, from.begin() + pending.last + 1);
    int row = pending.row;
    // The destination row counts the siblings as they were before the move. Moving rows 1 to 2 in
    // front of row 5 under the same parent erases two rows first, so they go in at 3.
    if (pending.destination == pending.parent && row > pending.last)
        row -= pending.last - pending.first + 1;
    // Only the parent link changes; the entries in m_nodes stay correct because the nodes keep
    // their addresses.
    for (auto &node : rows)
        node->parent = pending.destination;
    auto &to = pending.destination->children;
    to.insert(to.begin() + row, std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    endMoveRows();
}

void TwinModel::changed(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles)
{
    Node *parent = nodeAt(topLeft.parent());
    if (!parent || topLeft.parent() != bottomRight.parent() || bottomRight.row() >= int(parent->children.size()))
        return fail(QStringLiteral("dataChanged() for rows it does not hold"));
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        const QModelIndex sourceIndex = m_model->index(row, 0, topLeft.parent());
        Node *node = parent->children.at(size_t(row)).get();
        // Equal row numbers are not enough: a different source node here shows that the two trees
        // have drifted apart.
        if (node->source != m_model->node(sourceIndex))
            return fail(QStringLiteral("dataChanged() for a row that holds another node"));
        // Rereads every cached role, whichever roles the signal names.
        readValues(node, sourceIndex);
    }
    // Sent after all rows are updated, since a listener may read any of them straight away.
    Q_EMIT dataChanged(twinIndex(parent->children.at(size_t(topLeft.row())).get()),
                       twinIndex(parent->children.at(size_t(bottomRight.row())).get()), roles);
}
