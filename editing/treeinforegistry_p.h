// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PL_TREEINFOREGISTRY_P_H
#define PL_TREEINFOREGISTRY_P_H

//
//  W A R N I N G
//  -------------
//
// This file is not part of the PLModelsEditing API. It exists purely as an
// implementation detail. This header file may change from version to
// version without notice, or even be removed.
//

#include <treestructurewatch_p.h>

#include <QtCore/qhash.h>
#include <QtCore/qlist.h>

namespace Pl {

class TreeInfo;
class TreeNode;

/*
    The infos of one thread's nodes, and the watch through which the core
    tells them of every change of a child list. A change reaches only the
    infos it can touch: the info of the parent whose list changed, the infos
    of that parent's children from the changed row on, and the infos at or
    below the nodes that moved. The core's notes are taken during the edit;
    the infos announce their new values when the edit finishes.

    The infos of a parent's children are listed by row, so that a change at
    a row finds the first of them behind it by a binary search. A list keeps
    the rows of its first entries exact; the entries from `firstStale` on
    wait for the edit to finish to be read and ordered anew. Every change at
    a row marks the entries at or behind it, so an entry before `firstStale`
    stands before every entry behind it:

        P
        ├─ a   row 0   listed 0     exact
        ├─ b   row 1   listed 1     exact   <- an insertion at row 2
        ├─ x   row 2   (new)
        └─ c   row 3   listed 2     stale from here on
*/
class TreeInfoRegistry final : public TreeStructureWatch
{
public:
    // The calling thread's registry, made on the first request.
    static TreeInfoRegistry *forThread();
    // The calling thread's registry, or null.
    static TreeInfoRegistry *existing();

    TreeInfo *find(const TreeNode *node) const
    {
        const auto found = m_nodes.constFind(node);
        return found != m_nodes.cend() ? found->info : nullptr;
    }
    void add(TreeInfo *info);
    void remove(TreeInfo *info);

    void rowsChanged(const TreeNode *parent, qsizetype row) override;
    void nodeMoved(const TreeNode *node) override;
    void nodeDestroying(const TreeNode *node) override;
    void nodeDestroyed(const TreeNode *node) override;
    void editFinished() override;

    TreeInfoRegistry();
    ~TreeInfoRegistry();
    Q_DISABLE_COPY_MOVE(TreeInfoRegistry)

private:
    struct Siblings
    {
        QList<TreeInfo *> infos;
        qsizetype firstStale = 0;
    };
    // What is known of a node: its info, and the infos of its children. A
    // node has an entry while it has either.
    struct Entry
    {
        TreeInfo *info = nullptr;
        Siblings children;
        bool isEmpty() const { return !info && children.infos.isEmpty(); }
    };
    using Entries = QHash<const TreeNode *, Entry>;

    void markPending(TreeInfo *info, quint8 changes);
    void markStaleFrom(const TreeNode *parent, Siblings &siblings, qsizetype row);
    void eraseIfEmpty(Entries::iterator entry);
    void list(TreeInfo *info);
    void unlist(TreeInfo *info);
    void reorder(const TreeNode *parent);
    void followMoved(const TreeNode *node);
    void markInfosBelow(const TreeNode *node);
    bool flushOnce();

    // One lookup per change finds both the parent's info and its children's.
    Entries m_nodes;
    qsizetype m_infoCount = 0;
    QList<const TreeNode *> m_staleParents;
    QList<const TreeNode *> m_moved;
    QList<TreeInfo *> m_pending;
    // Nodes between nodeDestroying() and nodeDestroyed(): until they are
    // gone, nothing is announced, so that no slot meets a node half
    // destroyed.
    QList<const TreeNode *> m_dying;
    bool m_flushing = false;
};

} // namespace Pl

#endif // PL_TREEINFOREGISTRY_P_H
