// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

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
#include "treenodechildlist_p.h"
#include "treethreadstate_p.h"
#include "treemodel_p.h"
#include "treenode.h"

#include <QtCore/qvarlengtharray.h>

namespace Pl {

class TreeModel;

// What parent() reads of a node is the first word of its record: a record is
// allocated right after its node, so on a freshly built tree it tends to
// share a cache line with the node's own pointer to the record. The role
// values follow, for data().
struct TreeNodeUpLink
{
    TreeNode *parent = nullptr;
};

// The record is a role store rather than having one, so that the row hint
// fills the four bytes behind the store's last word.
class PLMODELS_EXPORT TreeNodePrivate : public TreeNodeUpLink, private RoleDataStore
{
public:
    explicit TreeNodePrivate(TreeNode *q);
    ~TreeNodePrivate();

    // A model's root node stands in no child list, so its row hint is free
    // to mark it.
    static constexpr int rootRecordHint = -2;
    bool isRootRecord() const { return rowHint == rootRecordHint; }
    // Nor does a node taken out for disposal, until it enters a list again.
    static constexpr int disposedRecordHint = -3;
    // Nor a node that is being destroyed, once it has left its list and a
    // structure watch announces it: slots that run from then on may not put
    // it into a list, nor nodes into its own.
    static constexpr int dyingRecordHint = -4;
    bool isDying() const { return rowHint == dyingRecordHint; }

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
        TreeModel *model = this->model();
        return {model, model ? indexIn(model) : QModelIndex()};
    }

    // The model whose tree this node stands in, a root node's own model.
    TreeModel *model() const { return link ? link->model() : nullptr; }

    // Where no subclass of the model can have replaced index(), the index is
    // made straight from this node's row.
    QModelIndex modelIndex() const
    {
        const TreeModel *model = this->model();
        return model ? indexIn(model) : QModelIndex();
    }
    // The same for a caller that knows the model, which must be this node's.
    QModelIndex indexIn(const TreeModel *model) const
    {
        Q_ASSERT(model && model == this->model());
        if (isRootRecord())
            return {};
        if (!TreeModelPrivate::hasStockIndexing(model))
            return indexTopDown();
        const qsizetype row = rowInParent();
        return row >= 0 ? model->createIndex(int(row), 0, q_ptr) : QModelIndex();
    }

    // The subtree under this node, this node included, now belongs to the
    // model of newLink (null: to no model). Every node of a tree holds its
    // tree's link, so this runs only when a subtree enters or leaves a model.
    void setLinkOverSubtree(TreeModelLink *newLink);

    // Calls visit(record) for this node and every node below it, each
    // before its children; depth first without recursion, so that a deep
    // chain costs no stack.
    template<typename Visit>
    void forEachInSubtree(Visit visit)
    {
        // Most subtrees that enter or leave a model are single nodes.
        if (children.isEmpty()) {
            visit(this);
            return;
        }
        QVarLengthArray<TreeNodePrivate *, 64> pending{this};
        while (!pending.isEmpty()) {
            TreeNodePrivate *record = pending.back();
            pending.pop_back();
            visit(record);
            for (TreeNode *child : std::as_const(record->children))
                pending.append(get(child));
        }
    }

    // The row hint is trusted only after it has been checked against the
    // parent's list.
    qsizetype rowInParent() const
    {
        if (parent) {
            const TreeNodeChildList &siblings = get(parent)->children;
            if (size_t(rowHint) < size_t(siblings.size()) && siblings.at(rowHint) == q_ptr)
                return rowHint;
        }
        return findRowInParent();
    }

    /*
        Why this node cannot take node under it, wherever node stands now,
        or null when it can: node is a node, no model's root node, and
        neither this node nor one of its ancestors. It is the one rule of
        every edit that puts a node under another (a move of a block asks it
        in the block's form, isMovedOrBelow()). A leaf is nobody's ancestor,
        and a node that stands in no list is an ancestor only as the top of
        this tree, which in an attached tree is the model's root node: only
        the other cases climb. Inline, since every inserted node asks it.
    */
    const char *refusalToAdopt(const TreeNode *node) const
    {
        if (!node)
            return "a null node";
        const TreeNodePrivate *record = get(node);
        if (record->isRootRecord())
            return "a model's root node";
        if (node == q_ptr)
            return "a node into itself or below itself";
        if (record->children.isEmpty() || (!record->parent && model()))
            return nullptr;
        return isAncestor(node) ? "a node into itself or below itself" : nullptr;
    }

    // The four editing steps; every public operation, the model's row
    // operations and the QML list callbacks go through them.
    bool insert(TreeNode *const *nodes, qsizetype count, qsizetype index);
    bool insert(const QList<TreeNode *> &nodes, qsizetype index)
    {
        return insert(nodes.constData(), nodes.size(), index);
    }
    // What becomes of the nodes that a take-out takes out.
    enum class Fate { Detach, Dispose };
    bool takeOut(qsizetype index, qsizetype count, Fate fate);
    bool move(qsizetype from, qsizetype count, TreeNode *destination, qsizetype to);
    void reparent(TreeNode *newParent);

    bool removeAndDispose(qsizetype index, qsizetype count)
    {
        return takeOut(index, count, Fate::Dispose);
    }
    void leaveTree();
    static void destroyDeepDescendants(TreeNode *node);

    // The model's dataChanged() for the index of location and one role.
    static void emitDataChanged(const Location &location, int role);
    void emitRoleSignal(int role, const QVariant &value);

    RoleDataStore &roleData() { return *this; }
    const RoleDataStore &roleData() const { return *this; }

    // What TreeNode::data() answers; the model's data() answers the same
    // without the call into the node. A stored value is read inline.
    QVariant data(int role) const
    {
        if (const QVariant *stored = roleData().find(role))
            return *stored;
        return unstoredData(model(), role);
    }
    // The same for a caller that knows the model, which must be this node's.
    QVariant dataIn(const TreeModel *model, int role) const
    {
        Q_ASSERT(model == this->model());
        if (const QVariant *stored = roleData().find(role))
            return *stored;
        return unstoredData(model, role);
    }
    QVariant unstoredData(const TreeModel *model, int role) const;

    // This node's row in its parent at the last lookup; verified before use.
    mutable int rowHint = 0;
    // The link to the model whose tree this node stands in (a root node's to
    // its own model); null while the node is detached.
    TreeModelLink *link = nullptr;
    TreeNode *q_ptr;
    TreeNodeChildList children;

private:
    bool isAncestor(const TreeNode *node) const;
    const char *refusalToInsert(const TreeNode *node) const;
    void settle(const QList<TreeNode *> &taken, Fate fate);
    // For a node without a QObject parent, which the engine may own.
    static void holdEngineOwnership(TreeNode *node);
    // A node leaving a tree, or dying, looks its engine reference up only
    // while the thread holds some.
    static void releaseEngineOwnership(TreeNode *node)
    {
        if (Q_UNLIKELY(TreeThreadState::current().engineReferences))
            dropEngineReference(node);
    }
    static void dropEngineReference(TreeNode *node);
    void unlinkSilently(qsizetype row);
    bool moveWithinParent(qsizetype from, qsizetype count, qsizetype to);
    bool moveAcrossParents(qsizetype from, qsizetype count, TreeNode *destination, qsizetype to);
    bool moveWithinModel(const Location &source, qsizetype from, qsizetype count,
                         TreeNode *destination, const Location &sink, qsizetype row);
    static void moveInto(const QList<TreeNode *> &moving, TreeNode *destination, qsizetype row,
                         TreeNode *source, qsizetype from);
    bool isMovedOrBelow(const TreeNode *node, qsizetype from, qsizetype count) const;
    qsizetype rowForIndex(qsizetype index) const;
    QList<TreeNode *> cutBlock(qsizetype from, qsizetype count);
    void placeNodes(TreeNode *const *nodes, qsizetype count, qsizetype row);
    void placeNodes(const QList<TreeNode *> &nodes, qsizetype row)
    {
        placeNodes(nodes.constData(), nodes.size(), row);
    }
    qsizetype findRowInParent() const;
    static qsizetype &searchSpentIn(const TreeNodePrivate *list);
    QModelIndex indexTopDown() const;
    void refreshRowHints(qsizetype first) const;
};

// The layout described above, where the ABI lays out bases and tail padding
// as the Itanium C++ ABI does: nothing between the parent pointer, the role
// store and the fields, and the row hint in the store's tail padding.
#if QT_POINTER_SIZE == 8 && !defined(Q_CC_MSVC)
static_assert(sizeof(TreeNodePrivate)
                      == sizeof(TreeNodeUpLink) + sizeof(RoleDataStore) + sizeof(TreeModel *)
                              + sizeof(TreeNode *) + sizeof(TreeNodeChildList),
              "the row hint no longer fills the role store's tail padding");
#endif

} // namespace Pl

#endif // PL_TREENODE_P_H
