#include "treenode.h"
#include "treenode_p.h"
#include "treenodedisposal_p.h"
#include "treenodelistproperty_p.h"
#include "treemodel.h"
#include "treemodel_p.h"

#include <QtCore/qvarlengtharray.h>

namespace Pl {

TreeNodePrivate::TreeNodePrivate(TreeNode *q)
    : q_ptr(q)
{
}

TreeNodePrivate::~TreeNodePrivate() = default;

// Through the model's own index() at each level, from the top down: a
// subclass that replaces index() keeps its say over every index.
QModelIndex TreeNodePrivate::indexTopDown() const
{
    QVarLengthArray<const TreeNode *, 32> chain;
    for (const TreeNode *node = q_ptr; !get(node)->isRootRecord(); node = get(node)->parent)
        chain.append(node);
    QModelIndex index;
    for (qsizetype level = chain.size() - 1; level >= 0; --level) {
        const qsizetype row = get(chain.at(level))->rowInParent();
        index = model->index(int(row), 0, index);
    }
    return index;
}

const TreeNode *TreeNodePrivate::topmostNode() const
{
    const TreeNode *top = q_ptr;
    while (const TreeNode *up = get(top)->parent)
        top = up;
    return top;
}

// Depth first without recursion, so that a deep chain costs no stack.
void TreeNodePrivate::setModelOverSubtree(TreeModel *newModel)
{
    QVarLengthArray<TreeNodePrivate *, 64> pending{this};
    while (!pending.isEmpty()) {
        TreeNodePrivate *record = pending.back();
        pending.pop_back();
        record->model = newModel;
        for (TreeNode *child : std::as_const(record->children))
            pending.append(get(child));
    }
}

/*
    An edit shifts the rows behind it by its own size, so a stale hint is
    looked for outward from where it points (clamped to the list), reading
    only the parent's list. Renumbering the whole list writes into every
    sibling's record, so it is left for when the searching in that list
    since its last renumbering has cost several times its length: a large
    edit followed by a walk over all rows then renumbers once, a small one
    followed by a few lookups not at all.
*/
qsizetype TreeNodePrivate::findRowInParent() const
{
    if (!parent)
        return -1;
    const TreeNodePrivate *parentRecord = get(parent);
    const QList<TreeNode *> &siblings = parentRecord->children;
    const qsizetype size = siblings.size();
    if (size == 0)
        return -1;

    constexpr qsizetype renumberingWeight = 8;
    qsizetype &spent = searchSpentIn(parentRecord);
    const TreeNode *const *rows = siblings.constData();
    const qsizetype hint = qBound(qsizetype(0), qsizetype(rowHint), size - 1);
    const qsizetype reach = qMin(size, (renumberingWeight * size - spent) / 2);
    for (qsizetype distance = 0; distance <= reach; ++distance) {
        qsizetype row = hint + distance;
        if (row >= size || rows[row] != q_ptr) {
            row = hint - distance;
            if (row < 0 || rows[row] != q_ptr)
                continue;
        }
        spent += 2 * distance;
        rowHint = int(row);
        return row;
    }
    spent = 0;
    parentRecord->refreshRowHints(0);
    if (rowHint >= 0 && rowHint < size && siblings.at(rowHint) == q_ptr)
        return rowHint;
    return -1;
}

// The searching done in a list since its last renumbering, kept for a few
// lists at once, so that lookups alternating between stale lists renumber
// each of them in time. A list not among them starts afresh in the place
// of the one that has waited longest.
qsizetype &TreeNodePrivate::searchSpentIn(const TreeNodePrivate *list)
{
    struct Budget
    {
        const TreeNodePrivate *list = nullptr;
        qsizetype spent = 0;
    };
    constexpr int lists = 8;
    thread_local Budget budgets[lists];
    thread_local int next = 0;
    for (Budget &budget : budgets) {
        if (budget.list == list)
            return budget.spent;
    }
    Budget &budget = budgets[next];
    next = (next + 1) % lists;
    budget = {list, 0};
    return budget.spent;
}

void TreeNodePrivate::refreshRowHints(qsizetype first) const
{
    for (qsizetype row = first; row < children.size(); ++row)
        get(children.at(row))->rowHint = int(row);
}

// A node this one may take into its child list, wherever the node stands now:
// not null, not a model's root node, and neither this node nor an ancestor.
bool TreeNodePrivate::canAdopt(const TreeNode *node) const
{
    if (!node || get(node)->isRootRecord())
        return false;
    for (const TreeNode *up = q_ptr; up; up = get(up)->parent) {
        if (up == node)
            return false;
    }
    return true;
}

bool TreeNodePrivate::insert(TreeNode *const *nodes, qsizetype count, qsizetype index)
{
    if (count <= 0)
        return false;

    // Each accepted node is marked with this node as its parent while the
    // list is checked, so that a node listed twice is caught as standing in
    // a list already. A node without a parent can only be an ancestor of
    // this node by being the top of its tree: this node itself, or a node
    // with children above a detached tree (an attached tree's top is its
    // model's root node). Only that last case needs the climb.
    const TreeNode *top = nullptr;
    qsizetype marked = 0;
    for (; marked < count; ++marked) {
        TreeNode *node = nodes[marked];
        if (!node || get(node)->parent || node == q_ptr || get(node)->isRootRecord())
            break;
        if (!model && !get(node)->children.isEmpty()) {
            if (!top)
                top = topmostNode();
            if (node == top)
                break;
        }
        get(node)->parent = q_ptr;
    }
    for (qsizetype i = 0; i < marked; ++i)
        get(nodes[i])->parent = nullptr;
    if (marked != count)
        return false;

    const Location location = locate();
    const qsizetype row = rowForIndex(index);
    if (location.model)
        location.model->beginInsertRows(location.index, int(row), int(row + count - 1));
    placeNodes(nodes, count, row);
    if (location.model)
        location.model->endInsertRows();
    return true;
}

// The append convention: an index outside the list means its end.
qsizetype TreeNodePrivate::rowForIndex(qsizetype index) const
{
    return (index >= 0 && index < children.size()) ? index : children.size();
}

// Takes count children from row from out of the list and clears their parent
// pointers; announcing it is the caller's business. The block keeps its
// model, so that a move within one model touches no node below it.
QList<TreeNode *> TreeNodePrivate::cutBlock(qsizetype from, qsizetype count)
{
    const QList<TreeNode *> block = children.mid(from, count);
    children.remove(from, count);
    for (TreeNode *node : block)
        get(node)->parent = nullptr;
    return block;
}

// Puts nodes into the child list at row, in their order, with this node as
// parent; those that come from another model's tree, or from none, now
// belong to this node's.
void TreeNodePrivate::placeNodes(TreeNode *const *nodes, qsizetype count, qsizetype row)
{
    children.insert(row, count, nullptr);
    std::copy(nodes, nodes + count, children.begin() + row);
    for (qsizetype i = 0; i < count; ++i) {
        TreeNodePrivate *record = get(nodes[i]);
        record->parent = q_ptr;
        record->rowHint = int(row + i);
        if (record->model != model)
            record->setModelOverSubtree(model);
    }
}

/*
    A negative count takes out every row from index to the end, and exactly
    those rows are announced. Ranges that leave the list take out nothing.
*/
QList<TreeNode *> TreeNodePrivate::takeOut(qsizetype index, qsizetype count)
{
    const qsizetype size = children.size();
    if (index < 0 || index > size)
        return {};
    if (count < 0)
        count = size - index;
    if (count == 0 || count > size - index)
        return {};

    const Location location = locate();
    if (location.model)
        location.model->beginRemoveRows(location.index, int(index), int(index + count - 1));
    const QList<TreeNode *> taken = cutBlock(index, count);
    if (location.model) {
        for (TreeNode *node : taken)
            get(node)->setModelOverSubtree(nullptr);
        location.model->endRemoveRows();
    }
    return taken;
}

bool TreeNodePrivate::removeAndDispose(qsizetype index, qsizetype count)
{
    const QList<TreeNode *> taken = takeOut(index, count);
    TreeNodeDisposal::disposeLater(taken);
    return !taken.isEmpty();
}

bool TreeNodePrivate::move(qsizetype from, qsizetype count, TreeNode *destination, qsizetype to)
{
    if (!destination || from < 0 || count <= 0 || count > children.size() - from)
        return false;
    if (isMovedOrBelow(destination, from, count))
        return false;
    if (destination == q_ptr)
        return moveWithinParent(from, count, to);
    return moveAcrossParents(from, count, destination, to);
}

// Whether node is one of the children at rows from ... from + count - 1 of
// this node, or lies below one of them.
bool TreeNodePrivate::isMovedOrBelow(const TreeNode *node, qsizetype from, qsizetype count) const
{
    for (const TreeNode *up = node; up; up = get(up)->parent) {
        if (get(up)->parent == q_ptr) {
            const qsizetype row = get(up)->rowInParent();
            return row >= from && row < from + count;
        }
    }
    return false;
}

/*
    Follows the item-model convention: to counts rows before the move, so a
    block moved down ends at rows to - count ... to - 1, and any to from
    from to from + count leaves the order as it is. An attached model refuses
    such a move; without a model there is simply nothing to do.
*/
bool TreeNodePrivate::moveWithinParent(qsizetype from, qsizetype count, qsizetype to)
{
    const qsizetype announced = rowForIndex(to);
    const Location location = locate();
    if (announced >= from && announced <= from + count)
        return !location.model;

    if (location.model
        && !location.model->beginMoveRows(location.index, int(from), int(from + count - 1),
                                          location.index, int(announced))) {
        return false;
    }
    const qsizetype row = announced > from ? announced - count : announced;
    placeNodes(cutBlock(from, count), row);
    if (location.model)
        location.model->endMoveRows();
    return true;
}

/*
    Within one model the move is one move notification. Between trees of
    different models, or with a detached side, each model hears only about
    its own rows: a removal from the source, an insertion into the
    destination.
*/
bool TreeNodePrivate::moveAcrossParents(qsizetype from, qsizetype count, TreeNode *destination,
                                        qsizetype to)
{
    TreeNodePrivate *target = get(destination);
    const qsizetype row = target->rowForIndex(to);
    const Location source = locate();
    const Location sink = target->locate();

    if (source.model && source.model == sink.model) {
        if (!source.model->beginMoveRows(source.index, int(from), int(from + count - 1),
                                         sink.index, int(row))) {
            return false;
        }
        target->placeNodes(cutBlock(from, count), row);
        source.model->endMoveRows();
        return true;
    }

    const QList<TreeNode *> moving = takeOut(from, count);
    const Location landing = target->locate();
    if (landing.model)
        landing.model->beginInsertRows(landing.index, int(row), int(row + count - 1));
    target->placeNodes(moving, row);
    if (landing.model)
        landing.model->endInsertRows();
    return true;
}

void TreeNodePrivate::reparent(TreeNode *newParent)
{
    if (!parent) {
        if (newParent)
            get(newParent)->insert(&q_ptr, 1, -1);
        return;
    }
    const qsizetype row = rowInParent();
    if (!newParent)
        get(parent)->takeOut(row, 1);
    else
        get(parent)->move(row, 1, newParent, -1);
}

/*
    A node destroyed while it stands in a tree leaves its parent's list
    (announced when the tree hangs under a model) and lets go of its
    children, so that no pointer to it survives. The row leaves before the
    children are let go: views still walk the subtree while the removal is
    announced.
*/
void TreeNodePrivate::leaveTree()
{
    if (parent) {
        const qsizetype row = rowInParent();
        if (row >= 0)
            get(parent)->takeOut(row, 1);
        parent = nullptr;
    }
    for (TreeNode *child : std::as_const(children)) {
        TreeNodePrivate *record = get(child);
        record->parent = nullptr;
        if (record->model)
            record->setModelOverSubtree(nullptr);
    }
    children.clear();
}

// The role list of a dataChanged() for one role. The standard roles' lists
// are made once and shared, so that a change of such a value allocates none.
QList<int> TreeNodePrivate::singleRole(int role)
{
    static const QList<int> standardRoles[] = {
        {Qt::DisplayRole}, {Qt::DecorationRole}, {Qt::EditRole},
        {Qt::ToolTipRole}, {Qt::StatusTipRole}, {Qt::WhatsThisRole},
    };
    if (role >= Qt::DisplayRole && role <= Qt::WhatsThisRole)
        return standardRoles[role];
    return {role};
}

void TreeNodePrivate::emitRoleSignal(int role, const QVariant &value)
{
    TreeNode *q = q_ptr;
    switch (role) {
    case Qt::DisplayRole:
        Q_EMIT q->displayDataChanged(value);
        break;
    case Qt::DecorationRole:
        Q_EMIT q->decorationDataChanged(value);
        break;
    case Qt::EditRole:
        Q_EMIT q->editDataChanged(value);
        break;
    case Qt::ToolTipRole:
        Q_EMIT q->toolTipDataChanged(value);
        break;
    case Qt::StatusTipRole:
        Q_EMIT q->statusTipDataChanged(value);
        break;
    case Qt::WhatsThisRole:
        Q_EMIT q->whatsThisDataChanged(value);
        break;
    default:
        break;
    }
}

/*!
    \class Pl::TreeNode
    \inmodule PLModels
    \brief The TreeNode class is one row of a TreeModel: a value per item role,
    a parent node and an ordered list of child nodes.

    A node that stands in a tree under a TreeModel's root node is \e attached:
    every change of its values or of its child list reaches the model as the
    matching item-model notification. A node whose tree hangs under no model is
    \e detached; it works the same way and notifies no model.

    Tree links never own anything: a node lives by its QObject parent or by
    whoever created it. Only removeNodes() disposes of the nodes it takes out
    (with deleteLater()); removeNode(), clear() and setParentNode() with a null
    parent only detach. A node that is destroyed while it stands in a tree
    leaves its parent's child list first, announced to an attached model, and
    its children lose their parent node.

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
    value is written for the role through the model:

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
    Null entries and objects that are no TreeNode are ignored. The property
    has no change signal.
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
    d_record->leaveTree();
    delete d_record;
}

/*!
    Returns the model whose tree this node stands in, or null when the node is
    detached. A model's root node answers with its model.
*/
TreeModel *TreeNode::model() const
{
    return d_record->model;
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
    const QList<TreeNode *> &children = d_record->children;
    return (index >= 0 && index < children.size()) ? children.at(index) : nullptr;
}

/*!
    Returns the child nodes in row order.
*/
QList<TreeNode *> TreeNode::childNodes() const
{
    return d_record->children;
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
*/
QVariant TreeNode::data(int role) const
{
    if (const QVariant *stored = d_record->roleData().find(role))
        return *stored;
    if (role < Qt::UserRole)
        return {};
    const TreeModel *treeModel = d_record->model;
    if (!treeModel)
        return {};
    return property(treeModel->roleNames().value(role).constData());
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
        if (location.model)
            Q_EMIT location.model->dataChanged(location.index, location.index,
                                             TreeNodePrivate::singleRole(role));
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
*/
QList<TreeNode *> TreeNode::insertNodes(qsizetype index, qsizetype count)
{
    QList<TreeNode *> made;
    if (count <= 0)
        return made;
    made.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        made.append(new TreeNode(this));
    d_record->insert(made, index);
    return made;
}

/*!
    Detaches the child \a node without deleting it and returns the row it
    had, or -1 when \a node is no child of this node.
*/
qsizetype TreeNode::removeNode(TreeNode *node)
{
    const qsizetype row = indexOf(node);
    if (row >= 0)
        d_record->takeOut(row, 1);
    return row;
}

/*!
    Takes \a count children out from row \a index and deletes them later
    (deleteLater()). A negative \a count takes out every child from \a index
    on. A range that leaves the child list removes nothing.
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
    d_record->takeOut(0, -1);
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
