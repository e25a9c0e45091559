#include "treenodelistproperty_p.h"
#include "treenode.h"
#include "treenode_p.h"

namespace Pl {

TreeNodeListProperty::List TreeNodeListProperty::forNode(TreeNode *node)
{
    return List(node, nullptr, &append, &count, &at, &clear, &replace, &removeLast);
}

TreeNode *TreeNodeListProperty::owner(const List *list)
{
    return static_cast<TreeNode *>(TreeNode::staticMetaObject.cast(list->object));
}

// A node that stands in another list moves over, so it never stands in two.
// The engine's push() hands over any object, not only nodes.
void TreeNodeListProperty::append(List *list, TreeNode *node)
{
    TreeNode *parent = owner(list);
    if (!parent || !TreeNode::staticMetaObject.cast(node))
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
    if (!replaced || node == replaced || !TreeNode::staticMetaObject.cast(node)
        || !TreeNodePrivate::get(parent)->canAdopt(node))
        return;
    if (TreeNode *former = node->parentNode())
        former->removeNode(node);
    const qsizetype row = parent->indexOf(replaced);
    parent->removeNodes(row, 1);
    parent->insertNode(node, row);
}

void TreeNodeListProperty::removeLast(List *list)
{
    TreeNode *parent = owner(list);
    if (parent && parent->childCount() > 0)
        parent->removeNodes(parent->childCount() - 1, 1);
}

} // namespace Pl
