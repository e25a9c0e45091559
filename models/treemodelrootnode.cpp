#include "treemodelrootnode_p.h"
#include "treemodel.h"

namespace Pl {

TreeModelRootNodePrivate::TreeModelRootNodePrivate(TreeModelRootNode *q)
    : TreeNodePrivate(q)
{
    rowHint = rootRecordHint;
}

TreeModelRootNode::TreeModelRootNode(TreeModel *model)
    : TreeNode(model, new TreeModelRootNodePrivate(this))
{
    static_cast<TreeModelRootNodePrivate *>(d_func())->treeModel = model;
}

TreeModelRootNode::~TreeModelRootNode() = default;

TreeModel *TreeModelRootNode::model() const
{
    return static_cast<const TreeModelRootNodePrivate *>(d_func())->treeModel;
}

} // namespace Pl
