// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PL_TREEMODELROOTNODE_P_H
#define PL_TREEMODELROOTNODE_P_H

//
//  W A R N I N G
//  -------------
//
// This file is not part of the PLModels API. It exists purely as an
// implementation detail. This header file may change from version to
// version without notice, or even be removed.
//

#include "treenode.h"

namespace Pl {

class TreeModel;

// The invisible node whose children are a model's top-level rows. Its record
// holds the model, as every record of its tree does, and is marked as a
// root's, since the root node stands in no child list.
class TreeModelRootNode : public TreeNode
{
    Q_OBJECT

public:
    explicit TreeModelRootNode(TreeModel *model);
    ~TreeModelRootNode() override;
};

} // namespace Pl

#endif // PL_TREEMODELROOTNODE_P_H
