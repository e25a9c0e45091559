// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PL_TREEEDITING_H
#define PL_TREEEDITING_H

#include "plmodelsediting_export.h"

#include <QtCore/qabstractitemmodel.h>
#include <QtCore/qlist.h>

namespace Pl {

// Static calls that edit and query trees of nodes, without state of their own. The QML singleton
// forwards to them and turns a model into its root node first, so it reaches only the node
// overloads of insert and move.
class TreeModel;
class TreeNode;

class PLMODELSEDITING_EXPORT TreeEditing
{
public:
    static bool insert(TreeNode *node, TreeNode *parent, qsizetype row = -1);
    // A literal nullptr as second argument is ambiguous between this and the node overload; cast
    // it to one type.
    static bool insert(TreeNode *node, TreeModel *model, qsizetype row = -1);
    static bool detach(TreeNode *node);
    static bool remove(TreeNode *node);
    // The row is where the node ends, unlike a beginMoveRows() destination: in A, B, C, moving A
    // to row 2 gives B, C, A.
    static bool move(TreeNode *node, TreeNode *parent, qsizetype row = -1);
    static bool move(TreeNode *node, TreeModel *model, qsizetype row = -1);

    static qsizetype row(const TreeNode *node);
    static int depth(const TreeNode *node);
    static TreeNode *childAt(const TreeNode *parent, qsizetype row);
    static TreeNode *nodeAt(const QModelIndex &index);
    static QModelIndex indexOf(const TreeNode *node);
    static QList<TreeNode *> descendants(const TreeNode *node);

    static bool isRootNode(const TreeNode *node);

private:
    TreeEditing() = delete;
};

} // namespace Pl

#endif // PL_TREEEDITING_H
