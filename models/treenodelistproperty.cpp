// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "treenodelistproperty_p.h"
#include "treenode.h"
#include "treenode_p.h"
#include "plmodelslogging_p.h"
#include "treeeditscope_p.h"

namespace Pl {

TreeNodeListProperty::List TreeNodeListProperty::forNode(TreeNode *node)
{
    return List(node, nullptr, &append, &count, &at, &clear, &replace, &removeLast);
}

TreeNode *TreeNodeListProperty::owner(const List *list)
{
    return static_cast<TreeNode *>(TreeNode::staticMetaObject.cast(list->object));
}

// The engine hands over any object, not only nodes.
static bool isNode(const TreeNode *node)
{
    if (TreeNode::staticMetaObject.cast(node))
        return true;
    if (node)
        plNodeWarning("cannot add an object that is no TreeNode to a node list");
    else
        plNodeWarning("cannot add a null node to a node list");
    return false;
}

// A node that stands in another list moves over, so it never stands in two.
void TreeNodeListProperty::append(List *list, TreeNode *node)
{
    TreeNode *parent = owner(list);
    if (!parent || !isNode(node))
        return;
    if (node->parentNode())
        node->setParentNode(parent);
    else
        parent->insertNode(node, -1);
}

qsizetype TreeNodeListProperty::count(List *list)
{
    const TreeNode *parent = owner(list);
    return parent ? parent->childCount() : 0;
}

TreeNode *TreeNodeListProperty::at(List *list, qsizetype index)
{
    const TreeNode *parent = owner(list);
    return parent ? parent->childNode(index) : nullptr;
}

void TreeNodeListProperty::clear(List *list)
{
    if (TreeNode *parent = owner(list))
        parent->clear();
}

/*
    The node at index is disposed of and node takes its place. A node that
    stands elsewhere, in this list or another, is taken out of it first, so it
    is never in two lists and never the one deleted; the replaced node is
    found again afterwards since that can shift its row. Putting back the
    node already at index changes nothing.
*/
void TreeNodeListProperty::replace(List *list, qsizetype index, TreeNode *node)
{
    TreeNode *parent = owner(list);
    if (!parent)
        return;
    TreeNode *replaced = parent->childNode(index);
    if (!replaced) {
        plNodeWarning("cannot replace row %lld of %lld children",
                      qlonglong(index), qlonglong(parent->childCount()));
        return;
    }
    if (node == replaced || !isNode(node))
        return;
    if (const char *refusal = TreeNodePrivate::get(parent)->refusalToAdopt(node)) {
        plNodeWarning("cannot put %s", refusal);
        return;
    }
    // Slots of the notifications may destroy any of the three nodes.
    TreeEditScope keep(nullptr, parent, TreeEditScope::Signalling);
    keep.setDestination(replaced, 0);
    TreeEditScope incoming(nullptr, node, TreeEditScope::Signalling);
    if (TreeNode *former = node->parentNode())
        former->removeNode(node);
    qsizetype row = index;
    if (keep.node() && keep.destination()) {
        row = parent->indexOf(replaced);
        if (row >= 0)
            parent->removeNodes(row, 1);
    }
    if (keep.node() && incoming.node() && row >= 0 && !node->parentNode())
        parent->insertNode(node, row);
}

void TreeNodeListProperty::removeLast(List *list)
{
    TreeNode *parent = owner(list);
    if (parent)
        parent->removeNodes(parent->childCount() - 1, 1);
}

} // namespace Pl
