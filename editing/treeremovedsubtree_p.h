// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PL_TREEREMOVEDSUBTREE_P_H
#define PL_TREEREMOVEDSUBTREE_P_H

//
//  W A R N I N G
//  -------------
//
// This file is not part of the PLModelsEditing API. It exists purely as an
// implementation detail. This header file may change from version to
// version without notice, or even be removed.
//

namespace Pl {

class TreeNode;

/*
    The deletion of a removed node takes along its QObject descendants, and
    so the nodes of its subtree that it owns. A node of the subtree that
    belongs elsewhere (one moved in from another part of the tree, one that
    QML made under another owner) would stay behind, alive, detached and
    seen by no view. bindToTop() gives each such node its tree parent as
    QObject parent, top-down, so that the whole subtree goes with its top.

        removed top T         T(A(B) C)        owners: T > A, G > B, G > C
          A  owned by T: goes with it already
          B  owned by G: handed to A, goes with A
          C  owned by G: handed to T

    A node that no QObject owns and the JavaScript engine does not own
    either is left alone, with the nodes it owns: C++ code created it
    without a parent and keeps it in its own way, maybe on the stack or in a
    smart pointer.

    When the top is itself owned, through its QObject parents, by a node of
    its subtree, handing that node to its tree parent would make a loop of
    QObject parents: the top is first handed to the owner of the topmost
    such node, which lies outside the subtree.
*/
class TreeRemovedSubtree
{
public:
    static void bindToTop(TreeNode *top);

private:
    TreeRemovedSubtree() = delete;
};

} // namespace Pl

#endif // PL_TREEREMOVEDSUBTREE_P_H
