// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "disposalrulewatch.h"
#include "nodedirectory.h"

#include <treenode.h>

using Pl::TreeNode;

// Takes a snapshot of the living nodes before an operation and looks afterwards for nodes that
// died without leave. The constructor records ids, owners and the verdict in mayGo while the nodes
// can still be read; verify() works from that record and from the QPointers, which turn null when
// their node is deleted. An instance therefore has to be made before the operation and asked after
// it.
DisposalRuleWatch::DisposalRuleWatch(const QList<TreeNode *> &disposed, const QList<TreeNode *> &nodes,
                                     const NodeDirectory &directory)
{
    if (disposed.isEmpty())
        return;
    m_watched.reserve(nodes.size());
    for (TreeNode *node : nodes) {
        Watched watched;
        watched.node = node;
        watched.id = directory.idOf(node);
        watched.disposedOf = disposed.contains(node);
        const TreeNode *top = node;
        while (top->parentNode())
            top = top->parentNode();
        // A node may go if it stands in the subtree of a disposed node, itself included, or if its
        // tree is in no model and a disposed node owns the top.
        watched.mayGo = isBelowOneOf(node, disposed) || (!top->model() && isOwnedByOneOf(top, disposed));
        for (QObject *owner = node->parent(); owner; owner = owner->parent()) {
            if (auto *ownerNode = qobject_cast<TreeNode *>(owner))
                watched.owners.append(directory.idOf(ownerNode));
        }
        m_watched.append(watched);
    }
}

bool DisposalRuleWatch::isBelowOneOf(const TreeNode *node, const QList<TreeNode *> &tops)
{
    for (const TreeNode *up = node; up; up = up->parentNode()) {
        if (tops.contains(up))
            return true;
    }
    return false;
}

bool DisposalRuleWatch::isOwnedByOneOf(const QObject *object, const QList<TreeNode *> &owners)
{
    for (const QObject *up = object->parent(); up; up = up->parent()) {
        for (const TreeNode *owner : owners) {
            if (owner == up)
                return true;
        }
    }
    return false;
}

const DisposalRuleWatch::Watched *DisposalRuleWatch::find(int id) const
{
    for (const Watched &watched : m_watched) {
        if (watched.id == id)
            return &watched;
    }
    return nullptr;
}

QString DisposalRuleWatch::verify() const
{
    for (const Watched &watched : m_watched) {
        if (watched.node || watched.mayGo)
            continue;
        // The dead owners next to the node took it along; the farthest of
        // them is where the deletion began.
        const Watched *first = nullptr;
        // With owners 7, 4 and 1, nearest first, where 7 and 4 are dead and 1 lives, first ends at
        // 4. An owner that was not watched ends the chain as a living one does.
        for (int owner : watched.owners) {
            const Watched *ownerWatched = find(owner);
            if (!ownerWatched || ownerWatched->node)
                break;
            first = ownerWatched;
        }
        if (first && first->disposedOf) {
            return QStringLiteral("the disposal of n%1 destroyed n%2, which stood outside the trees it takes along")
                .arg(first->id).arg(watched.id);
        }
    }
    return {};
}
