// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "treemodelrootnode_p.h"
#include "treemodel.h"
#include "treenode_p.h"

namespace Pl {

TreeModelRootNode::TreeModelRootNode(TreeModel *model)
    : TreeNode(model, new TreeNodePrivate(this))
{
    TreeNodePrivate *record = d_func();
    record->rowHint = TreeNodePrivate::rootRecordHint;
    record->model = model;
}

TreeModelRootNode::~TreeModelRootNode() = default;

} // namespace Pl
