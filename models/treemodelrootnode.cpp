// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "treemodelrootnode_p.h"
#include "treemodel.h"
#include "treemodel_p.h"
#include "treenode_p.h"

namespace Pl {

// Ties a tree to its model: the record is marked as a root's and takes one hold on the model's
// link, which must therefore exist already. The record's destructor releases that hold.
TreeModelRootNode::TreeModelRootNode(TreeModel *model)
    : TreeNode(model, new TreeNodePrivate(this))
{
    TreeNodePrivate *record = d_func();
    record->rowHint = TreeNodePrivate::rootRecordHint;
    record->link = model->d_func()->link;
    record->link->hold(1);
}

TreeModelRootNode::~TreeModelRootNode() = default;

} // namespace Pl
