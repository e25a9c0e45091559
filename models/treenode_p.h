#ifndef PL_TREENODE_P_H
#define PL_TREENODE_P_H

//
//  W A R N I N G
//  -------------
//
// This file is not part of the PLModels API. It exists purely as an
// implementation detail. This header file may change from version to
// version without notice, or even be removed.
//

#include "roledatastore_p.h"
#include "treenode.h"

namespace Pl {

class TreeModel;

class PLMODELS_EXPORT TreeNodePrivate
{
public:
    explicit TreeNodePrivate(TreeNode *q);
    virtual ~TreeNodePrivate();

    // Only the record of a model's root node answers true.
    virtual bool isRootRecord() const;

    static TreeNodePrivate *get(TreeNode *node) { return node->d_func(); }
    static const TreeNodePrivate *get(const TreeNode *node) { return node->d_func(); }

    // Where a node stands: the model its tree hangs under (null when
    // detached) and the index that designates it there.
    struct Location
    {
        TreeModel *model = nullptr;
        QModelIndex index;
    };
    Location locate() const;

    TreeNode *topmostNode() const;
    qsizetype rowInParent() const;
    bool isRootNode() const;
    bool canAdopt(const TreeNode *node) const;

    // The four editing steps; every public operation, the model's row
    // operations and the QML list callbacks go through them.
    bool insert(const QList<TreeNode *> &nodes, qsizetype index);
    QList<TreeNode *> takeOut(qsizetype index, qsizetype count);
    bool move(qsizetype from, qsizetype count, TreeNode *destination, qsizetype to);
    void reparent(TreeNode *newParent);

    bool removeAndDispose(qsizetype index, qsizetype count);
    void leaveTree();

    void emitRoleSignal(int role, const QVariant &value);

    TreeNode *q_ptr;
    TreeNode *parent = nullptr;
    QList<TreeNode *> children;
    QQmlListProperty<TreeNode> childNodesProperty;
    RoleDataStore roleData;
    // This node's row in its parent at the last lookup; verified before use.
    mutable qsizetype rowHint = 0;

private:
    bool moveWithinParent(qsizetype from, qsizetype count, qsizetype to);
    bool moveAcrossParents(qsizetype from, qsizetype count, TreeNode *destination, qsizetype to);
    bool isMovedOrBelow(const TreeNode *node, qsizetype from, qsizetype count) const;
    void placeNodes(const QList<TreeNode *> &nodes, qsizetype row);
    void refreshRowHints(qsizetype first) const;
};

} // namespace Pl

#endif // PL_TREENODE_P_H
