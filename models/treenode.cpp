// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "treenode.h"
#include "treenode_p.h"
#include "treenodehandover_p.h"
#include "treenodelistproperty_p.h"
#include "treemodel.h"
#include "treeeditscope_p.h"
#include "plmodelslogging_p.h"

namespace Pl {

TreeNodePrivate::TreeNodePrivate(TreeNode *q)
    : q_ptr(q)
{
    // parent() reads the first word of the record.
    Q_ASSERT(static_cast<void *>(static_cast<TreeNodeUpLink *>(this)) == static_cast<void *>(this));
}

TreeNodePrivate::~TreeNodePrivate()
{
    TreeModelLink::release(link);
}

/*!
    \class Pl::TreeNode
    \inmodule PLModels
    \inheaderfile PLModels/TreeNode
    \brief The TreeNode class is one row of a TreeModel: a value per item role,
    a parent node and an ordered list of child nodes.

    A node that stands in a tree under a TreeModel's root node is \e attached:
    every change of its values or of its child list reaches the model as the
    matching item-model notification. A node whose tree hangs under no model is
    \e detached; it works the same way and notifies no model.

    Tree links never own anything: a node lives by its QObject parent or by
    whoever created it. Only removeNodes() disposes of the nodes it takes out
    (with deleteLater()); removeNode(), clear() and setParentNode() with a
    null parent only detach. A node disposed of takes along the QObject
    descendants that stand in its subtree or in a detached tree whose top it
    owns; when it is deleted, those that stand anywhere else are handed to a
    surviving ancestor in their tree, normally their tree parent. A node that
    is destroyed while it stands in a tree leaves its parent's child list
    first, announced to an attached model, and its children lose their parent
    node.

    Requests that would break the tree, and edits of a model's tree while
    the model announces a change, are refused with a warning in the logging
    category \c pelorin.models.

    In QML the type is \c TreeNode; nodes declared inside it become its
    children, in the order of declaration.

    \sa TreeModel
*/

/*!
    \qmltype TreeNode
    \instantiates Pl::TreeNode
    \inqmlmodule Pelorin.Models
    \brief One row of a TreeModel, with its child nodes.

    Nodes declared inside a TreeNode become its children (the default
    property childNodes), in the order of declaration. A node answers each of
    its model's custom roles from its own property of the same name until a
    value is written for the role through the model; while it does, every
    change of that property (a declared property, an alias, a C++ property
    with a change signal) is announced to the model's views:

    \qml
    TreeModel {
        roles: ["done"]
        TreeNode {
            property bool done: true
            display: "Prepare"
            TreeNode { property bool done: false; display: "Sign the lease" }
        }
    }
    \endqml

    \sa TreeModel
*/

/*!
    \qmlproperty list<TreeNode> TreeNode::childNodes
    The child nodes in row order; the default property.

    Appending a node (\c push) inserts it at the end, moving it over when it
    stands in another list; replacing an entry deletes the node it replaces
    later; shortening the list (\c length) deletes the nodes cut off later;
    assigning a list detaches the former children and appends the new ones.
    Null entries and objects that are no TreeNode are ignored, with a
    warning. A node made by createObject(null) stays alive while it stands
    in a tree. The property has no change signal.
*/

/*!
    \qmlproperty int TreeNode::childCount
    The number of child nodes. The property has no change signal.
*/

/*!
    \qmlproperty var TreeNode::display
    \qmlproperty var TreeNode::decoration
    \qmlproperty var TreeNode::edit
    \qmlproperty var TreeNode::toolTip
    \qmlproperty var TreeNode::statusTip
    \qmlproperty var TreeNode::whatsThis
    The values of the standard roles, from Qt.DisplayRole to Qt.WhatsThisRole.
    Writing one announces the change to the model when the value differs.
*/

/*!
    \qmlmethod TreeNode TreeNode::parentNode()
    Returns the node in whose child list this node stands. For a top-level
    row that is the model's invisible root node, whose childNodes are the
    model's rootNodes; for a detached node it is null.
*/

/*!
    \qmlmethod TreeModel TreeNode::model()
    Returns the model whose tree this node stands in, or null.
*/

/*!
    \qmlmethod bool TreeNode::moveNode(int from, int to, int count)
    Moves \a count children (one when left out) from row \a from to row
    \a to, counted before the move as in QAbstractItemModel::moveRows(), and
    returns whether they moved. See Pl::TreeNode::moveNode().
*/

/*!
    Constructs a detached node without values or children, with the QObject
    parent \a parent.
*/
TreeNode::TreeNode(QObject *parent)
    : TreeNode(parent, new TreeNodePrivate(this))
{
}

/*!
    \internal
    Constructs a node that adopts the ready-made private record \a d.
*/
TreeNode::TreeNode(QObject *parent, TreeNodePrivate *d)
    : QObject(parent)
    , d_record(d)
{
}

/*!
    Destroys the node. If it still stands in a tree, it first leaves its
    parent's child list (announced to an attached model), and its children are
    left without a parent node. Its QObject children are destroyed with it.
*/
TreeNode::~TreeNode()
{
    TreeNodeHandOver::handOverIfMarked(this, d_record->rowHint);
    d_record->leaveTree();
    delete d_record;
    // A leaf has nothing to hand to a deep destructor's loop.
    if (!children().isEmpty())
        TreeNodePrivate::destroyDeepDescendants(this);
}

/*!
    Returns the model whose tree this node stands in, or null when the node is
    detached. A model's root node answers with its model.
*/
TreeModel *TreeNode::model() const
{
    return d_record->model();
}

/*!
    Returns the node in whose child list this node stands, or null for a
    detached node and for a model's root node.
*/
TreeNode *TreeNode::parentNode() const
{
    return d_record->parent;
}

/*!
    Moves this node to the end of \a parentNode's children, or detaches it
    when \a parentNode is null (the node is not deleted). When the node has a
    parent already, this is one move; a request that would make the node its
    own ancestor is ignored.
*/
void TreeNode::setParentNode(TreeNode *parentNode)
{
    d_record->reparent(parentNode);
}

/*!
    \property Pl::TreeNode::childCount
    \brief the number of child nodes.

    The property is read-only and has no change signal.
*/
qsizetype TreeNode::childCount() const
{
    return d_record->children.size();
}

/*!
    Returns the child at \a index, or null when \a index is out of range.
*/
TreeNode *TreeNode::childNode(qsizetype index) const
{
    const TreeNodeChildList &children = d_record->children;
    return (index >= 0 && index < children.size()) ? children.at(index) : nullptr;
}

/*!
    Returns the child nodes in row order.
*/
QList<TreeNode *> TreeNode::childNodes() const
{
    return d_record->children.toList();
}

/*!
    Returns the row of \a node among this node's children, or -1 when it is
    not a child of this node.
*/
qsizetype TreeNode::indexOf(TreeNode *node) const
{
    if (!node || TreeNodePrivate::get(node)->parent != this)
        return -1;
    return TreeNodePrivate::get(node)->rowInParent();
}

/*!
    Returns the model index that designates this node, or an invalid index for
    a detached node and for a model's root node.
*/
QModelIndex TreeNode::modelIndex() const
{
    return d_record->modelIndex();
}


/*!
    Returns the value stored for \a role. A custom role (Qt::UserRole or
    above) without a stored value is answered by this node's property named
    like the role in its model's TreeModel::roleNames(); a detached node has
    no such names. Otherwise an unset role gives an invalid QVariant.

    While the node stands in a model's tree, each emission of the change
    signal of such a property makes the model emit
    \l{QAbstractItemModel::}{dataChanged()} for this node and the role,
    unless a value is stored for the role.
*/
QVariant TreeNode::data(int role) const
{
    return d_record->data(role);
}

/*!
    Stores \a value for \a role. When the value differs from the one stored,
    an attached node's model emits \l{QAbstractItemModel::}{dataChanged()}
    for this node and \a role, and then, for the six standard roles, the node
    emits the role's change signal. A model's root node is no row: it stores
    the value and emits only its own signal. Always returns true.
*/
bool TreeNode::setData(const QVariant &value, int role)
{
    if (!d_record->roleData().store(role, value))
        return true;
    if (d_record->parent) {
        const TreeNodePrivate::Location location = d_record->locate();
        if (location.model) {
            // The slots of dataChanged() may destroy this node.
            TreeEditScope scope(location.model, this, TreeEditScope::Signalling);
            TreeNodePrivate::emitDataChanged(location, role);
            if (!scope.node())
                return true;
        }
    }
    d_record->emitRoleSignal(role, value);
    return true;
}

/*!
    \property Pl::TreeNode::display
    \brief the value of Qt::DisplayRole.
*/
QVariant TreeNode::displayData() const
{
    return data(Qt::DisplayRole);
}

/*!
    Stores \a value for Qt::DisplayRole, as setData() does.
*/
void TreeNode::setDisplayData(const QVariant &value)
{
    setData(value, Qt::DisplayRole);
}

/*!
    \property Pl::TreeNode::decoration
    \brief the value of Qt::DecorationRole.
*/
QVariant TreeNode::decorationData() const
{
    return data(Qt::DecorationRole);
}

/*!
    Stores \a value for Qt::DecorationRole, as setData() does.
*/
void TreeNode::setDecorationData(const QVariant &value)
{
    setData(value, Qt::DecorationRole);
}

/*!
    \property Pl::TreeNode::edit
    \brief the value of Qt::EditRole.
*/
QVariant TreeNode::editData() const
{
    return data(Qt::EditRole);
}

/*!
    Stores \a value for Qt::EditRole, as setData() does.
*/
void TreeNode::setEditData(const QVariant &value)
{
    setData(value, Qt::EditRole);
}

/*!
    \property Pl::TreeNode::toolTip
    \brief the value of Qt::ToolTipRole.
*/
QVariant TreeNode::toolTipData() const
{
    return data(Qt::ToolTipRole);
}

/*!
    Stores \a value for Qt::ToolTipRole, as setData() does.
*/
void TreeNode::setToolTipData(const QVariant &value)
{
    setData(value, Qt::ToolTipRole);
}

/*!
    \property Pl::TreeNode::statusTip
    \brief the value of Qt::StatusTipRole.
*/
QVariant TreeNode::statusTipData() const
{
    return data(Qt::StatusTipRole);
}

/*!
    Stores \a value for Qt::StatusTipRole, as setData() does.
*/
void TreeNode::setStatusTipData(const QVariant &value)
{
    setData(value, Qt::StatusTipRole);
}

/*!
    \property Pl::TreeNode::whatsThis
    \brief the value of Qt::WhatsThisRole.
*/
QVariant TreeNode::whatsThisData() const
{
    return data(Qt::WhatsThisRole);
}

/*!
    Stores \a value for Qt::WhatsThisRole, as setData() does.
*/
void TreeNode::setWhatsThisData(const QVariant &value)
{
    setData(value, Qt::WhatsThisRole);
}

/*!
    Inserts the detached \a node before the child at \a index; any index
    outside 0 ... childCount() - 1 appends. Null nodes, nodes that stand in a
    child list, model root nodes and this node's own ancestors are refused.
*/
void TreeNode::insertNode(TreeNode *node, qsizetype index)
{
    d_record->insert(&node, 1, index);
}

/*!
    \overload
    Inserts \a nodes, in their order, before the child at \a index, announced
    as one block. If any of them would be refused by insertNode(), none is
    inserted.
*/
void TreeNode::insertNodes(const QList<TreeNode *> &nodes, qsizetype index)
{
    d_record->insert(nodes, index);
}

/*!
    \overload
    Creates \a count new nodes, owned by this node as their QObject parent,
    inserts them before the child at \a index and returns them in row order.
    Returns an empty list when the insert is refused.
*/
QList<TreeNode *> TreeNode::insertNodes(qsizetype index, qsizetype count)
{
    QList<TreeNode *> made;
    if (count <= 0)
        return made;
    made.reserve(count);
    // The QObject child list would otherwise grow by reallocation as each
    // node is made; QObjectData, where it lives, is in Qt's public header.
    // Growing it at least twofold keeps repeated small blocks amortized.
    QObjectList &objects = d_ptr->children;
    if (objects.capacity() - objects.size() < count)
        objects.reserve(qMax(objects.size() + count, 2 * objects.size()));
    for (qsizetype i = 0; i < count; ++i)
        made.append(new TreeNode(this));
    if (!d_record->insert(made, index)) {
        qDeleteAll(made);
        made.clear();
    }
    return made;
}

/*!
    Detaches the child \a node without deleting it and returns the row it
    had, or -1 when \a node is no child of this node.
*/
qsizetype TreeNode::removeNode(TreeNode *node)
{
    const qsizetype row = indexOf(node);
    if (row < 0) {
        plNodeWarning("cannot remove a node that is no child");
        return row;
    }
    d_record->takeOut(row, 1, TreeNodePrivate::Fate::Detach);
    return row;
}

/*!
    Takes \a count children out from row \a index and deletes them later
    (deleteLater()). A negative \a count takes out every child from \a index
    on. A range that leaves the child list removes nothing.

    When a node taken out is deleted, its QObject descendants die with it
    that stand in its subtree or in a detached tree whose top node it owns.
    Those that stand in a tree anywhere else at that moment survive: each
    gets its tree parent as QObject parent, or the nearest ancestor in its
    tree that does not die with the node. A node taken out hands over in the
    same way when it is deleted otherwise before (with its QObject parent,
    for instance), unless it was made by QML: QML's own deletion of such a
    node takes all its QObject descendants along.
*/
void TreeNode::removeNodes(qsizetype index, qsizetype count)
{
    d_record->removeAndDispose(index, count);
}

/*!
    Detaches all children without deleting them.
*/
void TreeNode::clear()
{
    if (!d_record->children.isEmpty())
        d_record->takeOut(0, -1, TreeNodePrivate::Fate::Detach);
}

/*!
    Moves \a count children from row \a from to row \a to of this node's list
    and answers whether they moved. \a to counts rows before the move, as in
    QAbstractItemModel::moveRows(): moved down, the nodes end at rows
    \a to - \a count ... \a to - 1; an index outside 0 ... childCount() - 1
    moves them to the end. A move that leaves the order unchanged is refused
    by an attached model (false); a detached node answers true.
*/
bool TreeNode::moveNode(qsizetype from, qsizetype to, qsizetype count)
{
    return d_record->move(from, count, this, to);
}

/*!
    Moves \a count children from row \a from to \a destinationParent, before
    its child at \a to (any other \a to appends), and answers whether they
    moved. Ranges outside the list, a null destination and destinations at or
    below a moved node are refused. Within one model this is one move
    notification; between models the source model sees a removal and the
    destination model an insertion.
*/
bool TreeNode::moveNodes(qsizetype from, qsizetype count, TreeNode *destinationParent, qsizetype to)
{
    return d_record->move(from, count, destinationParent, to);
}

/*!
    \property Pl::TreeNode::childNodes
    \brief the child nodes, as the QML list property that declares and edits
    them.

    The list's operations are the node operations: append is insertNode()
    (or setParentNode() for a node that stands in another list), clear is
    clear(), replace and removeLast dispose of the nodes they take out, as
    removeNodes() does. The property has no change signal.
*/

// The list property is the same fixed record for every read; it is made on
// demand rather than kept in every node.
QQmlListProperty<TreeNode> TreeNode::childNodesQml() const
{
    return TreeNodeListProperty::forNode(const_cast<TreeNode *>(this));
}

/*!
    \fn void Pl::TreeNode::displayDataChanged(const QVariant &value)
    Emitted when the Qt::DisplayRole value changes to \a value, after the
    model's \l{QAbstractItemModel::}{dataChanged()}.
*/

/*!
    \fn void Pl::TreeNode::decorationDataChanged(const QVariant &value)
    Emitted when the Qt::DecorationRole value changes to \a value.
*/

/*!
    \fn void Pl::TreeNode::editDataChanged(const QVariant &value)
    Emitted when the Qt::EditRole value changes to \a value.
*/

/*!
    \fn void Pl::TreeNode::toolTipDataChanged(const QVariant &value)
    Emitted when the Qt::ToolTipRole value changes to \a value.
*/

/*!
    \fn void Pl::TreeNode::statusTipDataChanged(const QVariant &value)
    Emitted when the Qt::StatusTipRole value changes to \a value.
*/

/*!
    \fn void Pl::TreeNode::whatsThisDataChanged(const QVariant &value)
    Emitted when the Qt::WhatsThisRole value changes to \a value.
*/

/*!
    \fn Pl::TreeNodePrivate *Pl::TreeNode::d_func()
    \internal
*/

/*!
    \fn const Pl::TreeNodePrivate *Pl::TreeNode::d_func() const
    \internal
*/

} // namespace Pl
