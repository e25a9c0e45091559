#include "treenode.h"
#include "treenode_p.h"
#include "treenodedisposal_p.h"
#include "treenodehandover_p.h"
#include "treenodelistproperty_p.h"
#include "treemodel.h"
#include "treemodel_p.h"
#include "treeeditscope_p.h"
#include "plmodelslogging_p.h"
#include "plmodelstls_p.h"

#include <QtCore/qpointer.h>
#include <QtCore/qthread.h>
#include <QtCore/qvarlengtharray.h>
#include <QtQml/qjsengine.h>

#include <vector>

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
// The custom roles' properties of a node are followed while it stands in a
// model's tree, by that model's resolver; without custom roles it has
// nothing to do.
static RolePropertyResolver *followingResolver(TreeModel *model)
{
    RolePropertyResolver *resolver = model ? &model->d_func()->roleProperties : nullptr;
    return resolver && resolver->hasCustomRoles() ? resolver : nullptr;
}

void TreeNodePrivate::setModelOverSubtree(TreeModel *newModel)
{
    RolePropertyResolver *leaving = followingResolver(model);
    RolePropertyResolver *entering = followingResolver(newModel);
    QVarLengthArray<TreeNodePrivate *, 64> pending{this};
    while (!pending.isEmpty()) {
        TreeNodePrivate *record = pending.back();
        pending.pop_back();
        if (leaving)
            leaving->detach(record->q_ptr);
        record->model = newModel;
        if (entering)
            entering->attach(record->q_ptr);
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

// Why this node cannot take node into its list, or null when it can; the
// climb to the top of a detached tree is the caller's.
const char *TreeNodePrivate::refusalToInsert(const TreeNode *node) const
{
    if (!node)
        return "cannot insert a null node";
    if (get(node)->parent)
        return "cannot insert a node that stands in a child list; move it instead";
    if (get(node)->isRootRecord())
        return "cannot insert a model's root node";
    if (node == q_ptr)
        return "cannot insert a node into itself or below itself";
    if (node->thread() != q_ptr->thread())
        return "cannot insert a node of another thread";
    return nullptr;
}

static bool refusedWhileAnnouncing(const TreeModel *model)
{
    if (!model || !TreeEditScope::isAnnouncing(model))
        return false;
    qCWarning(lcPlModels, "Pl::TreeNode: cannot change the tree while its model announces a change");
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
    const char *refusal = nullptr;
    qsizetype marked = 0;
    for (; marked < count; ++marked) {
        TreeNode *node = nodes[marked];
        refusal = refusalToInsert(node);
        if (!refusal && !model && !get(node)->children.isEmpty()) {
            if (!top)
                top = topmostNode();
            if (node == top)
                refusal = "cannot insert a node into itself or below itself";
        }
        if (refusal)
            break;
        get(node)->parent = q_ptr;
    }
    for (qsizetype i = 0; i < marked; ++i)
        get(nodes[i])->parent = nullptr;
    if (refusal) {
        qCWarning(lcPlModels, "Pl::TreeNode: %s; nothing is inserted", refusal);
        return false;
    }

    const Location location = locate();
    const qsizetype row = rowForIndex(index);
    if (!location.model) {
        placeNodes(nodes, count, row);
        return true;
    }
    if (refusedWhileAnnouncing(location.model))
        return false;

    // The slots of the begin notification may destroy this node or the
    // nodes on their way in, or put those somewhere else.
    QVarLengthArray<TreeNode *, 8> incoming(nodes, nodes + count);
    TreeEditScope scope(location.model, q_ptr, TreeEditScope::Announcing);
    scope.setDestination(q_ptr, row);
    scope.setIncoming(incoming.data(), count);
    location.model->beginInsertRows(location.index, int(row), int(row + count - 1));
    if (scope.node()) {
        const auto gone = [](TreeNode *node) { return !node || get(node)->parent; };
        incoming.erase(std::remove_if(incoming.begin(), incoming.end(), gone), incoming.end());
        scope.setIncoming(nullptr, 0);
        placeNodes(incoming.constData(), incoming.size(), qMin(scope.row(), children.size()));
    }
    scope.finishAnnouncing();
    if (TreeModel *model = scope.model())
        model->endInsertRows();
    return true;
}

// The append convention: an index outside the list means its end.
qsizetype TreeNodePrivate::rowForIndex(qsizetype index) const
{
    return (index >= 0 && index < children.size()) ? index : children.size();
}

// Takes count children from row from out of the list and clears their parent
// pointers; announcing it is the caller's business. The block keeps its
// model, so that a move within one model touches no node below it. Edits in
// progress that put nodes into this list follow the rows, here and in
// placeNodes(), whoever changes the list.
QList<TreeNode *> TreeNodePrivate::cutBlock(qsizetype from, qsizetype count)
{
    const QList<TreeNode *> block = children.mid(from, count);
    children.remove(from, count);
    for (TreeNode *node : block)
        get(node)->parent = nullptr;
    TreeEditScope::rowsTaken(q_ptr, from, count);
    return block;
}

// Puts nodes into the child list at row, in their order, with this node as
// parent; those that come from another model's tree, or from none, now
// belong to this node's.
void TreeNodePrivate::placeNodes(TreeNode *const *nodes, qsizetype count, qsizetype row)
{
    children.insert(row, count, nullptr);
    std::copy(nodes, nodes + count, children.begin() + row);
    TreeEditScope::rowsPlaced(q_ptr, row, count);
    for (qsizetype i = 0; i < count; ++i) {
        TreeNodePrivate *record = get(nodes[i]);
        record->parent = q_ptr;
        if (Q_UNLIKELY(record->rowHint == disposedRecordHint))
            TreeNodeHandOver::keepMarkAside(nodes[i]);
        record->rowHint = int(row + i);
        if (record->model != model)
            record->setModelOverSubtree(model);
        holdEngineOwnership(nodes[i]);
    }
}

/*
    The JavaScript engine deletes an object it owns that has no QObject
    parent once no script refers to it, tree or no tree. So while such a node
    stands in a tree, the tree refers to it, through a value held for it;
    when it leaves the tree detached, that reference goes, and the node is
    collected again once nothing else refers to it. Its ownership stays as it
    is, so that QML can still destroy() it.
*/
using EngineReferences = QHash<const TreeNode *, QJSValue>;
// Made for a thread when its first such node enters a tree.
static PL_FAST_THREAD_LOCAL EngineReferences *engineReferences = nullptr;

void TreeNodePrivate::holdEngineOwnership(TreeNode *node)
{
    if (node->parent() || QJSEngine::objectOwnership(node) != QJSEngine::JavaScriptOwnership)
        return;
    QJSEngine *engine = qjsEngine(node);
    if (!engine)
        return;
    if (!engineReferences) {
        // Forgotten again when the thread ends.
        static thread_local struct Owner
        {
            EngineReferences references;
            Owner() { engineReferences = &references; }
            ~Owner() { engineReferences = nullptr; }
        } owner;
    }
    if (!engineReferences->contains(node))
        engineReferences->insert(node, engine->newQObject(node));
}

void TreeNodePrivate::releaseEngineOwnership(TreeNode *node)
{
    if (engineReferences && !engineReferences->isEmpty())
        engineReferences->remove(node);
}

/*
    A negative count takes out every row from index to the end, and exactly
    those rows are announced. Ranges that leave the list take out nothing.
    The taken nodes meet their fate before the end notification, so that its
    slots may do with them what they like.
*/
bool TreeNodePrivate::takeOut(qsizetype index, qsizetype count, Fate fate)
{
    const qsizetype size = children.size();
    if (count < 0 && index >= 0 && index <= size)
        count = size - index;
    if (index < 0 || count < 0 || count > size - index) {
        qCWarning(lcPlModels, "Pl::TreeNode: cannot remove %lld rows from row %lld of %lld children",
                  qlonglong(count), qlonglong(index), qlonglong(size));
        return false;
    }
    if (count == 0)
        return false;

    const Location location = locate();
    if (!location.model) {
        settle(cutBlock(index, count), fate);
        return true;
    }
    if (refusedWhileAnnouncing(location.model))
        return false;

    TreeEditScope scope(location.model, q_ptr, TreeEditScope::Announcing);
    scope.setBlock(index, count);
    location.model->beginRemoveRows(location.index, int(index), int(index + count - 1));
    if (scope.node()) {
        const QList<TreeNode *> taken = cutBlock(scope.first(), scope.count());
        for (TreeNode *node : taken)
            get(node)->setModelOverSubtree(nullptr);
        settle(taken, fate);
    }
    scope.finishAnnouncing();
    if (TreeModel *model = scope.model())
        model->endRemoveRows();
    return true;
}

void TreeNodePrivate::settle(const QList<TreeNode *> &taken, Fate fate)
{
    if (fate == Fate::Dispose) {
        TreeNodeDisposal::disposeLater(taken);
        return;
    }
    for (TreeNode *node : taken)
        releaseEngineOwnership(node);
}

bool TreeNodePrivate::move(qsizetype from, qsizetype count, TreeNode *destination, qsizetype to)
{
    if (count == 0)
        return false;
    const char *refusal = nullptr;
    if (!destination)
        refusal = "cannot move nodes to a null parent";
    else if (from < 0 || count < 0 || count > children.size() - from)
        refusal = "cannot move rows outside the child list";
    else if (isMovedOrBelow(destination, from, count))
        refusal = "cannot move nodes into themselves or below themselves";
    else if (destination->thread() != q_ptr->thread())
        refusal = "cannot move nodes to a parent of another thread";
    if (refusal) {
        qCWarning(lcPlModels, "Pl::TreeNode: %s", refusal);
        return false;
    }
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
    if (!location.model) {
        placeNodes(cutBlock(from, count), announced > from ? announced - count : announced);
        return true;
    }
    return moveWithinModel(location, from, count, q_ptr, location, announced);
}

/*
    One move notification. Nodes destroyed by the slots of the begin
    notification have left the lists unannounced, and the scope has followed
    the rows; whatever is left of the block is moved.
*/
bool TreeNodePrivate::moveWithinModel(const Location &source, qsizetype from, qsizetype count,
                                      TreeNode *destination, const Location &sink, qsizetype row)
{
    if (refusedWhileAnnouncing(source.model))
        return false;
    TreeEditScope scope(source.model, q_ptr, TreeEditScope::Announcing);
    scope.setBlock(from, count);
    scope.setDestination(destination, row);
    if (!source.model->beginMoveRows(source.index, int(from), int(from + count - 1), sink.index,
                                     int(row))) {
        return false;
    }
    if (scope.node() && scope.destination()) {
        // Cutting the block moves the scope's row when it lies below it.
        const QList<TreeNode *> block = cutBlock(scope.first(), scope.count());
        TreeNodePrivate *target = get(scope.destination());
        target->placeNodes(block, qBound(qsizetype(0), scope.row(), target->children.size()));
    }
    scope.finishAnnouncing();
    if (TreeModel *model = scope.model())
        model->endMoveRows();
    return true;
}

/*
    Within one model the move is one move notification. Between trees of
    different models, or with a detached side, each model hears only about
    its own rows: a removal from the source, then an insertion into the
    destination, each announced whole, so that no slot of one model runs
    inside the other's announcement.
*/
bool TreeNodePrivate::moveAcrossParents(qsizetype from, qsizetype count, TreeNode *destination,
                                        qsizetype to)
{
    TreeNodePrivate *target = get(destination);
    const qsizetype row = target->rowForIndex(to);
    const Location source = locate();
    const Location sink = target->locate();

    if (source.model && source.model == sink.model)
        return moveWithinModel(source, from, count, destination, sink, row);
    if (refusedWhileAnnouncing(source.model) || refusedWhileAnnouncing(sink.model))
        return false;
    if (!source.model) {
        moveInto(cutBlock(from, count), destination, row);
        return true;
    }
    // Slots of the removal's notifications may destroy the nodes on their way,
    // or the destination, or put them somewhere else; rows they take out of
    // the destination or put into it above the row move the row with them, so
    // that the nodes still land before the node that followed it.
    QList<TreeNode *> moving;
    TreeEditScope flight(nullptr, destination, TreeEditScope::Signalling);
    flight.setDestination(destination, row);
    {
        TreeEditScope out(source.model, q_ptr, TreeEditScope::Announcing);
        out.setBlock(from, count);
        source.model->beginRemoveRows(source.index, int(from), int(from + count - 1));
        if (out.node()) {
            moving = cutBlock(out.first(), out.count());
            for (TreeNode *node : std::as_const(moving))
                get(node)->setModelOverSubtree(nullptr);
        }
        out.finishAnnouncing();
        flight.setIncoming(moving.data(), moving.size());
        if (TreeModel *model = out.model())
            model->endRemoveRows();
    }
    moving.removeIf([](TreeNode *node) { return !node || get(node)->parent; });
    flight.setIncoming(nullptr, 0);
    moveInto(moving, flight.destination(), flight.row());
    return true;
}

// The last step of a move out of a tree: the nodes go into the destination
// as an insert. Nodes it can no longer take stay detached.
void TreeNodePrivate::moveInto(const QList<TreeNode *> &moving, TreeNode *destination,
                               qsizetype row)
{
    if (moving.isEmpty())
        return;
    if (!destination || !get(destination)->insert(moving, row)) {
        for (TreeNode *node : moving)
            releaseEngineOwnership(node);
    }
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
        get(parent)->takeOut(row, 1, Fate::Detach);
    else
        get(parent)->move(row, 1, newParent, -1);
}

/*
    A node destroyed while it stands in a tree leaves its parent's list
    (announced when the tree hangs under a model) and lets go of its
    children, so that no pointer to it survives. The row leaves before the
    children are let go: views still walk the subtree while the removal is
    announced. The node leaves its QObject parent first, so that slots of the
    announcement may delete that parent.

    While the model announces another change, the node leaves its list
    unannounced: Qt gives no way to announce a change inside another.
*/
void TreeNodePrivate::leaveTree()
{
    TreeEditScope::nodeDestroyed(q_ptr);
    releaseEngineOwnership(q_ptr);
    if (parent) {
        const qsizetype row = rowInParent();
        if (row < 0) {
            parent = nullptr;
        } else if (model && TreeEditScope::isAnnouncing(model)) {
            unlinkSilently(row);
        } else {
            if (model && q_ptr->parent() == parent)
                q_ptr->setParent(nullptr);
            get(parent)->takeOut(row, 1, Fate::Detach);
        }
        parent = nullptr;
    }
    for (TreeNode *child : std::as_const(children)) {
        TreeNodePrivate *record = get(child);
        record->parent = nullptr;
        if (record->model)
            record->setModelOverSubtree(nullptr);
        releaseEngineOwnership(child);
    }
    children.clear();
}

void TreeNodePrivate::unlinkSilently(qsizetype row)
{
    get(parent)->children.remove(row);
    TreeEditScope::rowVanished(parent, row);
    parent = nullptr;
}

/*
    Qt destroys QObject children from their parent's destructor, so a long
    chain of nodes that are each other's QObject children would be destroyed
    by as many nested destructors. Far enough down the chain, the nodes are
    destroyed one after the other instead: the first deep destructor takes
    its node children from their QObject parent and deletes them in a loop,
    and every node destroyed meanwhile hands its node children to that loop.
*/
using DestructionQueue = std::vector<QPointer<TreeNode>>;
// Set while a deep destructor deletes the nodes below it in a loop.
static PL_FAST_THREAD_LOCAL DestructionQueue *destructionQueue = nullptr;

void TreeNodePrivate::destroyDeepDescendants(TreeNode *node)
{
    constexpr int deepLevel = 256;

    const auto enqueueNodeChildren = [node](DestructionQueue &into) {
        const QObjectList objects = node->children();
        for (QObject *object : objects) {
            if (auto *child = qobject_cast<TreeNode *>(object)) {
                child->setParent(nullptr);
                into.emplace_back(child);
            }
        }
    };
    if (node->children().isEmpty())
        return;
    if (destructionQueue) {
        enqueueNodeChildren(*destructionQueue);
        return;
    }
    int level = 0;
    for (const QObject *up = node->parent(); up && level < deepLevel; up = up->parent())
        ++level;
    if (level < deepLevel)
        return;

    DestructionQueue local;
    destructionQueue = &local;
    enqueueNodeChildren(local);
    while (!local.empty()) {
        TreeNode *next = local.back().data();
        local.pop_back();
        delete next;
    }
    destructionQueue = nullptr;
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
    TreeNodePrivate::destroyDeepDescendants(this);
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

QVariant TreeNodePrivate::unstoredData(int role) const
{
    if (role < Qt::UserRole || !model)
        return {};
    return model->d_func()->roleProperties.read(q_ptr, role);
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
            Q_EMIT location.model->dataChanged(location.index, location.index,
                                             TreeNodePrivate::singleRole(role));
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
        qCWarning(lcPlModels, "Pl::TreeNode: cannot remove a node that is no child");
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
