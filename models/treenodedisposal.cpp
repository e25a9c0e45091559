// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "treenodedisposal_p.h"
#include "treedisposalkeeper_p.h"
#include "treenode.h"
#include "treenode_p.h"
#include "treenodehandover_p.h"
#include "treeeditscope_p.h"
#include "treestructurewatch_p.h"
#include "treethreadstate_p.h"

#include <QtQml/qqml.h>

#include <vector>

namespace Pl {

TreeNodeDisposal::TreeNodeDisposal(const QList<TreeNode *> &nodes)
{
    m_nodes.reserve(nodes.size());
    for (TreeNode *node : nodes)
        m_nodes.append(node);
}

/*
    A node made by QML hands over before its deletion begins: the destructor
    of such a node declares all its QObject descendants deleted for QML
    before the node's own destructor runs. Any other node is marked and
    hands over from its destructor, whatever destroys it; a single one then
    goes the ordinary way, which costs no extra object.
*/
void TreeNodeDisposal::disposeLater(const QList<TreeNode *> &nodes)
{
    bool madeByQml = false;
    for (TreeNode *node : nodes) {
        if (qmlEngine(node))
            madeByQml = true;
        else
            TreeNodeHandOver::mark(node);
    }
    if (nodes.size() == 1 && !madeByQml)
        nodes.constFirst()->deleteLater();
    else if (!nodes.isEmpty())
        (new TreeNodeDisposal(nodes))->deleteLater();
}

// In row order, as the nodes' own deferred deletions would run; deleting
// one node can delete another that is its QObject child.
TreeNodeDisposal::~TreeNodeDisposal()
{
    for (const QPointer<TreeNode> &node : std::as_const(m_nodes)) {
        if (node) {
            TreeNodeHandOver::handOver(node);
            delete node.data();
        }
    }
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
    TreeStructureWatch *watch = TreeStructureWatch::currentInCore();
    if (watch)
        watch->nodeDestroying(q_ptr);
    // Without an edit in progress no scope can hold the node.
    if (Q_UNLIKELY(TreeThreadState::current().innermostScope))
        TreeEditScope::nodeDestroyed(q_ptr);
    releaseEngineOwnership(q_ptr);
    if (parent) {
        TreeDisposalKeeper *keeper = TreeThreadState::current().disposalKeeper;
        if (keeper)
            keeper->nodeLeavingAsItDies(q_ptr);
        const qsizetype row = rowInParent();
        TreeModel *model = this->model();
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
        // The slots of the removal may have removed the keeper.
        if (keeper && keeper == TreeThreadState::current().disposalKeeper)
            keeper->nodeLeftAsItDied(q_ptr);
        // The slots of the removal may have installed a watch.
        watch = TreeStructureWatch::currentInCore();
    }
    for (TreeNode *child : std::as_const(children)) {
        TreeNodePrivate *record = get(child);
        record->parent = nullptr;
        if (record->model())
            record->setLinkOverSubtree(nullptr);
        releaseEngineOwnership(child);
        if (watch)
            watch->nodeMoved(child);
    }
    children.clear();
    if (watch) {
        // The watch's announcements run slots; the node stands in no list
        // now, so no lookup writes its hint any more.
        if (!isRootRecord())
            rowHint = dyingRecordHint;
        watch->nodeDestroyed(q_ptr);
        watch->editFinished();
    }
}

void TreeNodePrivate::unlinkSilently(qsizetype row)
{
    get(parent)->children.remove(row);
    TreeEditScope::rowVanished(parent, row);
    if (TreeStructureWatch *watch = TreeStructureWatch::currentInCore())
        watch->rowsChanged(parent, row);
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
void TreeNodePrivate::destroyDeepDescendants(TreeNode *node)
{
    using DestructionQueue = TreeThreadState::DestructionQueue;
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
    Q_ASSERT(!node->children().isEmpty());
    DestructionQueue *&destructionQueue = TreeThreadState::current().destructionQueue;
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

} // namespace Pl
