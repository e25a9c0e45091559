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
#include "treenode_p.h"

namespace Pl {

class TreeModel;

// The invisible node whose children are a model's top-level rows. It is the
// one node that knows its model; every other node finds the model through it.
class TreeModelRootNode : public TreeNode
{
    Q_OBJECT

public:
    explicit TreeModelRootNode(TreeModel *model);
    ~TreeModelRootNode() override;

    TreeModel *model() const override;
};

class TreeModelRootNodePrivate : public TreeNodePrivate
{
public:
    explicit TreeModelRootNodePrivate(TreeModelRootNode *q);

    TreeModel *treeModel = nullptr;
};

} // namespace Pl

#endif // PL_TREEMODELROOTNODE_P_H
