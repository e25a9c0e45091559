// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "treeremovedsubtree_p.h"
#include "treeediting.h"

#include <treenode.h>

#include <QtCore/qset.h>
#include <QtQml/qjsengine.h>

namespace Pl {

namespace {

using Nodes = QSet<const QObject *>;

enum class Owner { Going, Kept, Outside };

// Whom a node belongs to through its QObject parents: a node that goes with
// the top, a node that is kept, or neither.
Owner ownerOf(const QObject *node, const Nodes &going, const Nodes &kept)
{
    for (const QObject *up = node->parent(); up; up = up->parent()) {
        if (going.contains(up))
            return Owner::Going;
        if (kept.contains(up))
            return Owner::Kept;
    }
    return Owner::Outside;
}

bool ownedByNobody(TreeNode *node)
{
    return !node->parent() && QJSEngine::objectOwnership(node) != QJSEngine::JavaScriptOwnership;
}

TreeNode *nearestGoingAncestor(const TreeNode *node, const Nodes &going)
{
    TreeNode *up = node->parentNode();
    while (!going.contains(up))
        up = up->parentNode();
    return up;
}

// Takes the top out of the ownership of the nodes below it.
void freeFromSubtree(TreeNode *top, const Nodes &subtree)
{
    const QObject *topmost = nullptr;
    for (const QObject *up = top->parent(); up; up = up->parent()) {
        if (subtree.contains(up))
            topmost = up;
    }
    if (!topmost)
        return;
    QObject *owner = topmost->parent();
    // Without a QObject parent, a top that the engine owns could be collected
    // before its deletion, which hands over what stands elsewhere.
    if (!owner && QJSEngine::objectOwnership(top) == QJSEngine::JavaScriptOwnership)
        QJSEngine::setObjectOwnership(top, QJSEngine::CppOwnership);
    top->setParent(owner);
}

} // namespace

void TreeRemovedSubtree::bindToTop(TreeNode *top)
{
    Q_ASSERT(top && !top->parentNode());
    // Each node comes after its tree parent, so that its ancestors are
    // settled when it is.
    const QList<TreeNode *> below = TreeEditing::descendants(top);
    if (below.isEmpty())
        return;
    freeFromSubtree(top, Nodes(below.cbegin(), below.cend()));

    Nodes going{top};
    Nodes kept;
    going.reserve(below.size() + 1);
    for (TreeNode *node : below) {
        switch (ownerOf(node, going, kept)) {
        case Owner::Going:
            going.insert(node);
            break;
        case Owner::Kept:
            kept.insert(node);
            break;
        case Owner::Outside:
            if (ownedByNobody(node)) {
                kept.insert(node);
            } else {
                node->setParent(nearestGoingAncestor(node, going));
                going.insert(node);
            }
            break;
        }
    }
}

} // namespace Pl
