// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers
#include "treenode_p.h"
#include "treenodedisposal_p.h"
#include "treedisposalkeeper_p.h"
#include "treenodehandover_p.h"
#include "treemodel.h"
#include "treemodel_p.h"
#include "treeeditscope_p.h"
#include "treestructurewatch_p.h"
#include "plmodelslogging_p.h"

#include <QtCore/qthread.h>
#include <QtCore/qvarlengtharray.h>

#include <algorithm>

// The structural edits of a node's child list: insert, take-out, move and
// re-parent, their checks and their announcements to an attached model.
// Each announced edit is the same sequence, written out in each as Qt's own
// models write it: open a scope, send the begin notification, change the
// lists only if the scope says the nodes survived its slots, finish the
// announcement, and send the end notification if the model survived.

namespace Pl {

// The custom roles' properties of a node are followed while it stands in a
// model's tree, by that model's resolver; without custom roles it has
// nothing to do.
static RolePropertyResolver *followingResolver(TreeModel *model)
{
    RolePropertyResolver *resolver = model ? &model->d_func()->roleProperties : nullptr;
    return resolver && resolver->hasCustomRoles() ? resolver : nullptr;
}

// A leaf without role properties to follow, the node most often inserted,
// takes no walk.
void TreeNodePrivate::setLinkOverSubtree(TreeModelLink *newLink)
{
    TreeModelLink *oldLink = link;
    RolePropertyResolver *leaving = followingResolver(model());
    RolePropertyResolver *entering = followingResolver(newLink ? newLink->model() : nullptr);
    qsizetype nodes = 0;
    if (children.isEmpty() && !leaving && !entering) {
        link = newLink;
        nodes = 1;
    } else {
        forEachInSubtree([&](TreeNodePrivate *record) {
            Q_ASSERT(record->link == oldLink);
            if (leaving)
                leaving->detach(record->q_ptr);
            record->link = newLink;
            if (entering)
                entering->attach(record->q_ptr);
            ++nodes;
        });
    }
    if (newLink)
        newLink->hold(nodes);
    TreeModelLink::release(oldLink, nodes);
}

bool TreeNodePrivate::isAncestor(const TreeNode *node) const
{
    for (const TreeNode *up = parent; up; up = get(up)->parent) {
        if (up == node)
            return true;
    }
    return false;
}

// Why this node cannot take node into its list by an insert, or null.
const char *TreeNodePrivate::refusalToInsert(const TreeNode *node) const
{
    if (node && get(node)->parent)
        return "a node that stands in a child list; move it instead";
    if (const char *refusal = refusalToAdopt(node))
        return refusal;
    if (get(node)->isDying() || isDying())
        return "a node that is being destroyed, nor into one";
    // A QObject child lives in its parent's thread: the nodes that
    // insertNodes(index, count) makes need no look at their threads.
    if (node->parent() != q_ptr && node->thread() != q_ptr->thread())
        return "a node of another thread";
    return nullptr;
}

static bool refusedWhileAnnouncing(const TreeModel *model)
{
    if (!model || !TreeEditScope::isAnnouncing(model))
        return false;
    plNodeWarning("cannot change the tree while its model announces a change");
    return true;
}

bool TreeNodePrivate::insert(TreeNode *const *nodes, qsizetype count, qsizetype index)
{
    const TreeStructureWatch::Edit edit;
    if (count <= 0)
        return false;

    // Each accepted node is marked with this node as its parent while the
    // list is checked, so that a node listed twice is caught as standing in
    // a list already.
    const char *refusal = nullptr;
    qsizetype marked = 0;
    for (; marked < count; ++marked) {
        TreeNode *node = nodes[marked];
        refusal = refusalToInsert(node);
        if (refusal)
            break;
        get(node)->parent = q_ptr;
    }
    for (qsizetype i = 0; i < marked; ++i)
        get(nodes[i])->parent = nullptr;
    if (refusal) {
        plNodeWarning("cannot insert %s; nothing is inserted", refusal);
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
    Q_ASSERT(from >= 0 && count >= 0 && count <= children.size() - from);
    const QList<TreeNode *> block = children.mid(from, count);
    children.remove(from, count);
    for (TreeNode *node : block)
        get(node)->parent = nullptr;
    TreeEditScope::rowsTaken(q_ptr, from, count);
    if (TreeStructureWatch *watch = TreeStructureWatch::currentInCore()) {
        watch->rowsChanged(q_ptr, from);
        for (TreeNode *node : block)
            watch->nodeMoved(node);
    }
    return block;
}

// Puts nodes into the child list at row, in their order, with this node as
// parent; those that come from another model's tree, or from none, now
// belong to this node's. Detached leaves, the nodes most often inserted,
// enter a model's tree with one hold on its link for all of them, unless
// the model follows role properties.
void TreeNodePrivate::placeNodes(TreeNode *const *nodes, qsizetype count, qsizetype row)
{
    Q_ASSERT(count >= 0 && row >= 0 && row <= children.size());
    // Nodes come here from no list: an insert has cleared the marks of its
    // check, a move has cut them out.
    Q_ASSERT(std::none_of(nodes, nodes + count, [](const TreeNode *node) { return get(node)->parent; }));
    children.insert(row, nodes, count);
    TreeEditScope::rowsPlaced(q_ptr, row, count);
    const bool following = followingResolver(model()) != nullptr;
    qsizetype leavesEntered = 0;
    for (qsizetype i = 0; i < count; ++i) {
        TreeNodePrivate *record = get(nodes[i]);
        record->parent = q_ptr;
        if (Q_UNLIKELY(record->rowHint == disposedRecordHint))
            TreeNodeHandOver::keepMarkAside(nodes[i]);
        record->rowHint = int(row + i);
        if (record->link != link) {
            if (!record->link && !following && record->children.isEmpty()) {
                record->link = link;
                ++leavesEntered;
            } else {
                record->setLinkOverSubtree(link);
            }
        }
        if (!nodes[i]->parent())
            holdEngineOwnership(nodes[i]);
    }
    if (leavesEntered)
        link->hold(leavesEntered);
    if (TreeStructureWatch *watch = TreeStructureWatch::currentInCore()) {
        watch->rowsChanged(q_ptr, row);
        for (qsizetype i = 0; i < count; ++i)
            watch->nodeMoved(nodes[i]);
    }
}

/*
    A negative count takes out every row from index to the end, and exactly
    those rows are announced. Ranges that leave the list take out nothing.
    The taken nodes meet their fate before the end notification, so that its
    slots may do with them what they like.
*/
bool TreeNodePrivate::takeOut(qsizetype index, qsizetype count, Fate fate)
{
    const TreeStructureWatch::Edit edit;
    const qsizetype size = children.size();
    if (count < 0 && index >= 0 && index <= size)
        count = size - index;
    if (index < 0 || count < 0 || count > size - index) {
        plNodeWarning("cannot remove %lld rows from row %lld of %lld children",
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
            get(node)->setLinkOverSubtree(nullptr);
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
        TreeDisposalKeeper *keeper = TreeThreadState::current().disposalKeeper;
        if (!keeper) {
            TreeNodeDisposal::disposeLater(taken);
            return;
        }
        // A kept node lives on detached, as a node that a removal only
        // detaches: its keeper holds it, the engine's reference goes.
        QList<TreeNode *> disposed;
        disposed.reserve(taken.size());
        for (TreeNode *node : taken) {
            if (keeper->keep(node))
                releaseEngineOwnership(node);
            else
                disposed.append(node);
        }
        TreeNodeDisposal::disposeLater(disposed);
        return;
    }
    for (TreeNode *node : taken)
        releaseEngineOwnership(node);
}

bool TreeNodePrivate::move(qsizetype from, qsizetype count, TreeNode *destination, qsizetype to)
{
    const TreeStructureWatch::Edit edit;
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
    else if (get(destination)->isDying())
        refusal = "cannot move nodes into a node that is being destroyed";
    if (refusal) {
        plNodeWarning("%s", refusal);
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
        moveInto(cutBlock(from, count), destination, row, q_ptr, from);
        return true;
    }
    // Slots of the removal's notifications may destroy the nodes on their way,
    // or the destination, or put them somewhere else; rows they take out of
    // the destination or put into it above the row move the row with them, so
    // that the nodes still land before the node that followed it.
    QList<TreeNode *> moving;
    qsizetype movedFrom = from;
    // The slots of the removal may destroy the source parent.
    TreeNode *movedOutOf = nullptr;
    TreeEditScope flight(nullptr, destination, TreeEditScope::Signalling);
    flight.setDestination(destination, row);
    {
        TreeEditScope out(source.model, q_ptr, TreeEditScope::Announcing);
        out.setBlock(from, count);
        source.model->beginRemoveRows(source.index, int(from), int(from + count - 1));
        if (out.node()) {
            movedFrom = out.first();
            moving = cutBlock(out.first(), out.count());
            for (TreeNode *node : std::as_const(moving))
                get(node)->setLinkOverSubtree(nullptr);
        }
        out.finishAnnouncing();
        flight.setIncoming(moving.data(), moving.size());
        if (TreeModel *model = out.model())
            model->endRemoveRows();
        movedOutOf = out.node();
    }
    moving.removeIf([](TreeNode *node) { return !node || get(node)->parent; });
    flight.setIncoming(nullptr, 0);
    moveInto(moving, flight.destination(), flight.row(), movedOutOf, movedFrom);
    return true;
}

// The last step of a move out of a tree: the nodes go into the destination
// as an insert. Nodes it can no longer take stay detached.
void TreeNodePrivate::moveInto(const QList<TreeNode *> &moving, TreeNode *destination,
                               qsizetype row, TreeNode *source, qsizetype from)
{
    if (moving.isEmpty())
        return;
    TreeDisposalKeeper *keeper = TreeThreadState::current().disposalKeeper;
    if (keeper)
        keeper->nodesMovingIn(source, from);
    const bool inserted = destination && get(destination)->insert(moving, row);
    if (keeper && keeper == TreeThreadState::current().disposalKeeper)
        keeper->nodesMovedIn();
    if (!inserted) {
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

} // namespace Pl
