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
#include "treemodel_p.h"
#include "treenode.h"

#include <atomic>

namespace Pl {

class TreeModel;

class PLMODELS_EXPORT TreeNodePrivate
{
public:
    explicit TreeNodePrivate(TreeNode *q);
    ~TreeNodePrivate();

    // A model's root node stands in no child list, so its row hint is free
    // to mark its record, which is a TreeModelRootNodePrivate.
    static constexpr qsizetype rootRecordHint = -2;
    bool isRootRecord() const { return rowHint == rootRecordHint; }
    // Deletes a record of either kind; the records have no virtual destructor.
    static void destroy(TreeNodePrivate *record);

    static TreeNodePrivate *get(TreeNode *node) { return node->d_func(); }
    static const TreeNodePrivate *get(const TreeNode *node) { return node->d_func(); }

    // Where a node stands: the model its tree hangs under (null when
    // detached) and the index that designates it there.
    struct Location
    {
        TreeModel *model = nullptr;
        QModelIndex index;
    };
    Location locate() const
    {
        Location location;
        const TreeNode *top = topmostNode();
        location.model = top->model();
        if (location.model && top != q_ptr)
            location.index = indexIn(location.model, top);
        return location;
    }

    QModelIndex modelIndex() const
    {
        const TreeNode *top = topmostNode();
        if (top == q_ptr)
            return {};
        TreeModel *model = top->model();
        return model ? indexIn(model, top) : QModelIndex();
    }

    // The index of this node in model, whose tree has top as its root node.
    // Where no subclass of the model can have replaced index(), it is made
    // straight from this node's row.
    QModelIndex indexIn(TreeModel *model, const TreeNode *top) const
    {
        if (!TreeModelPrivate::hasStockIndexing(model))
            return indexTopDown(model, top);
        const qsizetype row = rowInParent();
        return row >= 0 ? model->createIndex(int(row), 0, q_ptr) : QModelIndex();
    }

    TreeNode *topmostNode() const
    {
        const TreeNode *top = q_ptr;
        while (TreeNode *up = get(top)->parent)
            top = up;
        return const_cast<TreeNode *>(top);
    }

    // The row hint is trusted only after it has been checked against the
    // parent's list.
    qsizetype rowInParent() const
    {
        if (parent) {
            const QList<TreeNode *> &siblings = get(parent)->children;
            if (size_t(rowHint) < size_t(siblings.size()) && siblings.at(rowHint) == q_ptr)
                return rowHint;
        }
        return findRowInParent();
    }
    bool canAdopt(const TreeNode *node) const;

    // The four editing steps; every public operation, the model's row
    // operations and the QML list callbacks go through them.
    bool insert(TreeNode *const *nodes, qsizetype count, qsizetype index);
    bool insert(const QList<TreeNode *> &nodes, qsizetype index)
    {
        return insert(nodes.constData(), nodes.size(), index);
    }
    QList<TreeNode *> takeOut(qsizetype index, qsizetype count);
    bool move(qsizetype from, qsizetype count, TreeNode *destination, qsizetype to);
    void reparent(TreeNode *newParent);

    bool removeAndDispose(qsizetype index, qsizetype count);
    void leaveTree();

    // The subtrees under nodes, the nodes included, leave the tree of model
    // from and enter that of model to (either may be null).
    static void changeModelOverSubtrees(TreeNode *const *nodes, qsizetype count, TreeModel *from,
                                        TreeModel *to);

    // Counts the changes of any node's parent link and of any root node's
    // model, in every tree: what was found out about where a node stands
    // holds while the count stays the same.
    static std::atomic<quint64> shapeGeneration;
    static void shapeChanged() { shapeGeneration.fetch_add(1, std::memory_order_relaxed); }

    static QList<int> singleRole(int role);
    void emitRoleSignal(int role, const QVariant &value);

    // What parent(), data() and a row lookup read comes first, so that it
    // shares cache lines with the node object allocated just before.
    TreeNode *parent = nullptr;
    RoleDataStore roleData;
    // This node's row in its parent at the last lookup; verified before use.
    mutable qsizetype rowHint = 0;
    TreeNode *q_ptr;
    QList<TreeNode *> children;

private:
    bool moveWithinParent(qsizetype from, qsizetype count, qsizetype to);
    bool moveAcrossParents(qsizetype from, qsizetype count, TreeNode *destination, qsizetype to);
    bool isMovedOrBelow(const TreeNode *node, qsizetype from, qsizetype count) const;
    qsizetype rowForIndex(qsizetype index) const;
    QList<TreeNode *> cutBlock(qsizetype from, qsizetype count);
    void placeNodes(TreeNode *const *nodes, qsizetype count, qsizetype row);
    void placeNodes(const QList<TreeNode *> &nodes, qsizetype row)
    {
        placeNodes(nodes.constData(), nodes.size(), row);
    }
    qsizetype findRowInParent() const;
    QModelIndex indexTopDown(TreeModel *model, const TreeNode *top) const;
    void refreshRowHints(qsizetype first) const;
};

} // namespace Pl

#endif // PL_TREENODE_P_H
