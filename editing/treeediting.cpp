// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "treeediting.h"
#include "editinglogging_p.h"
#include "treeremovedsubtree_p.h"

#include <treemodel.h>
#include <treenode.h>
#include <treenode_p.h>

#include <QtCore/qabstractproxymodel.h>
#include <QtCore/qpointer.h>

namespace Pl {

/*!
    \class Pl::TreeEditing
    \inmodule PLModelsEditing
    \inheaderfile PLModels/TreeEditing
    \brief The TreeEditing class edits and searches trees of TreeNode objects
    node by node.

    Each editing function is one call of a node operation of PLModels, so it
    sends an attached model exactly the row notifications of that operation,
    and it answers whether it changed anything. What the library refuses (a
    node that would become its own ancestor, a model's root node as a row, a
    node that stands in a list already handed to insert()) it refuses too.

    Rows given to insert() and move() are the rows the node has afterwards;
    any row outside the parent's child list means the end.

    The same functions serve QML as the singleton \c TreeEditing of the
    module Pelorin.Models.Editing.

    \sa TreeInfo, TreeJsonReader, TreeJsonWriter
*/

// Whether node may go under parent is the library's rule: the edits ask
// the node operations, which refuse with a warning, and read their answer.
// Only the nulls that no operation can be called on are refused here.
static bool bothGiven(const char *operation, const TreeNode *parent, const TreeNode *node)
{
    if (node && parent)
        return true;
    qCWarning(lcPlModelsEditing, "TreeEditing::%s: refused a null node or parent", operation);
    return false;
}

/*!
    Inserts the detached \a node into \a parent's children at \a row (the end
    by default) and answers whether it was inserted. A node that stands in a
    child list is refused: move() it instead.
*/
bool TreeEditing::insert(TreeNode *node, TreeNode *parent, qsizetype row)
{
    if (!bothGiven("insert", parent, node))
        return false;
    const bool standing = node->parentNode();
    // A slot of the insertion may delete the node at once.
    const QPointer<TreeNode> guard(node);
    parent->insertNode(node, row);
    return !standing && (!guard || guard->parentNode() == parent);
}

/*!
    \overload
    Inserts \a node as a top-level row of \a model at \a row.
*/
bool TreeEditing::insert(TreeNode *node, TreeModel *model, qsizetype row)
{
    return insert(node, model ? model->rootNode() : nullptr, row);
}

/*!
    Takes \a node out of its parent's children without deleting it and
    answers whether it stood in a child list. The node keeps its children and
    values and can be inserted again anywhere.
*/
bool TreeEditing::detach(TreeNode *node)
{
    if (!node) {
        qCWarning(lcPlModelsEditing, "TreeEditing::detach: refused a null node");
        return false;
    }
    TreeNode *parent = node->parentNode();
    if (!parent)
        return false;
    return parent->removeNode(node) >= 0;
}

/*!
    Takes \a node out of its parent's children and deletes it later, with
    its whole subtree, and answers whether it stood in a child list.

    Unlike TreeNode::removeNodes(), which deletes the nodes it takes out
    with their QObject children, remove() disposes of every node of the
    subtree, whichever its QObject parent: a node moved into the subtree
    from elsewhere, or made by QML under another owner, goes too, rather
    than staying alive, detached and seen by no view. Each such node gets
    its tree parent as QObject parent at once, and the nodes go when control
    returns to the event loop. A node that stands in another tree by then
    survives, as after removeNodes(). So does a node that no QObject and not
    the JavaScript engine owns: the code that created it without a parent
    deletes it.
*/
bool TreeEditing::remove(TreeNode *node)
{
    if (!node) {
        qCWarning(lcPlModelsEditing, "TreeEditing::remove: refused a null node");
        return false;
    }
    TreeNode *parent = node->parentNode();
    if (!parent)
        return false;
    // A rowsRemoved() slot may delete the node at once, or put it back.
    const QPointer<TreeNode> guard(node);
    parent->removeNodes(parent->indexOf(node), 1);
    if (!guard)
        return true;
    if (guard->parentNode())
        return false;
    TreeRemovedSubtree::bindToTop(node);
    return true;
}

/*!
    Moves \a node under \a parent so that it ends at \a row (the end by
    default), and answers whether it moved. Within one model this is one
    move notification, between models a removal and an insertion. A detached
    node is inserted. A move that leaves the node where it is answers false;
    a null \a parent and a \a parent at or below \a node are refused.
*/
bool TreeEditing::move(TreeNode *node, TreeNode *parent, qsizetype row)
{
    if (!bothGiven("move", parent, node))
        return false;
    TreeNode *from = node->parentNode();
    if (!from)
        return insert(node, parent, row);
    const qsizetype current = from->indexOf(node);
    Q_ASSERT(current >= 0);
    bool moved = false;
    if (from == parent) {
        const qsizetype last = parent->childCount() - 1;
        const qsizetype target = (row < 0 || row > last) ? last : row;
        if (target == current)
            return false;
        // The library counts a destination below the node before the move.
        moved = parent->moveNode(current, target > current ? target + 1 : target);
    } else {
        moved = from->moveNodes(current, 1, parent, row);
    }
    return moved;
}

/*!
    \overload
    Moves \a node to the top-level rows of \a model, at \a row.
*/
bool TreeEditing::move(TreeNode *node, TreeModel *model, qsizetype row)
{
    return move(node, model ? model->rootNode() : nullptr, row);
}

/*!
    Returns the row of \a node among its parent's children, or -1 for a
    node that stands in no child list.
*/
qsizetype TreeEditing::row(const TreeNode *node)
{
    const TreeNode *parent = node ? node->parentNode() : nullptr;
    return parent ? parent->indexOf(const_cast<TreeNode *>(node)) : -1;
}

/*!
    Returns the depth of \a node as a view shows it: 0 for a top-level row
    of a model, and for the topmost node of a detached tree, one more for
    each level below. A model's root node, which is no row, answers -1, as
    does a null node.
*/
int TreeEditing::depth(const TreeNode *node)
{
    if (!node)
        return -1;
    int depth = 0;
    const TreeNode *top = node;
    while (const TreeNode *up = top->parentNode()) {
        top = up;
        ++depth;
    }
    return TreeNodePrivate::get(top)->isRootRecord() ? depth - 1 : depth;
}

/*!
    Returns \a parent's child at \a row, or null when \a row is out of range.
*/
TreeNode *TreeEditing::childAt(const TreeNode *parent, qsizetype row)
{
    if (!parent) {
        qCWarning(lcPlModelsEditing, "TreeEditing::childAt: refused a null parent");
        return nullptr;
    }
    return parent->childNode(row);
}

/*!
    Returns the node that \a index designates, or null. An index of a proxy
    model in front of a TreeModel (QSortFilterProxyModel and other
    QAbstractProxyModel subclasses, chained or not) is mapped to the source
    first.
*/
TreeNode *TreeEditing::nodeAt(const QModelIndex &index)
{
    QModelIndex source = index;
    while (const auto *proxy = qobject_cast<const QAbstractProxyModel *>(source.model()))
        source = proxy->mapToSource(source);
    const auto *model = qobject_cast<const TreeModel *>(source.model());
    return model ? model->node(source) : nullptr;
}

/*!
    Returns the index of \a node in its model, or an invalid index for a
    detached node and for a model's root node.
*/
QModelIndex TreeEditing::indexOf(const TreeNode *node)
{
    return node ? node->modelIndex() : QModelIndex();
}

/*!
    Returns the nodes below \a node in the order a fully expanded view shows
    them: each node followed by its own descendants.
*/
QList<TreeNode *> TreeEditing::descendants(const TreeNode *node)
{
    QList<TreeNode *> found;
    if (!node) {
        qCWarning(lcPlModelsEditing, "TreeEditing::descendants: refused a null node");
        return found;
    }
    // Walked with a list of pending nodes rather than recursion, so that a
    // deep tree cannot exhaust the stack.
    const QList<TreeNode *> top = node->childNodes();
    QList<TreeNode *> pending(top.crbegin(), top.crend());
    while (!pending.isEmpty()) {
        TreeNode *next = pending.takeLast();
        found.append(next);
        const QList<TreeNode *> children = next->childNodes();
        for (auto it = children.crbegin(); it != children.crend(); ++it)
            pending.append(*it);
    }
    return found;
}

/*!
    Returns whether \a node is a model's invisible root node.
*/
bool TreeEditing::isRootNode(const TreeNode *node)
{
    // Known by its record, which stays a root node's while its model is
    // destroyed.
    return node && TreeNodePrivate::get(node)->isRootRecord();
}

} // namespace Pl
