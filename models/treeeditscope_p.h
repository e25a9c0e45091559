// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PL_TREEEDITSCOPE_P_H
#define PL_TREEEDITSCOPE_P_H

//
//  W A R N I N G
//  -------------
//
// This file is not part of the PLModels API. It exists purely as an
// implementation detail. This header file may change from version to
// version without notice, or even be removed.
//

#include <QtCore/qglobal.h>

namespace Pl {

class TreeModel;
class TreeNode;

/*
    One edit of an attached tree in progress, from before the first signal it
    sends until after the last. Slots connected to those signals may destroy
    the nodes and the model that the edit works on; the scope learns of it and
    the edit asks the scope before it touches them again. An announcing scope
    also covers the model's begin and end notifications of a row change:
    structural requests on that model are refused until it finishes, and a
    node destroyed meanwhile leaves its list without a notification, which the
    scope follows in the rows it holds.

    Scopes live on the stack and are chained per thread; with no edit in
    progress the chain is empty and a node's destruction costs one look at it.
*/
class TreeEditScope
{
public:
    enum Kind { Signalling, Announcing };

    TreeEditScope(TreeModel *model, TreeNode *node, Kind kind);
    ~TreeEditScope();
    Q_DISABLE_COPY_MOVE(TreeEditScope)

    // Null once destroyed.
    TreeModel *model() const { return m_model; }
    TreeNode *node() const { return m_node; }
    TreeNode *destination() const { return m_destination; }

    // The rows first ... first + count - 1 of node() that the edit takes out.
    void setBlock(qsizetype first, qsizetype count)
    {
        m_first = first;
        m_count = count;
    }
    qsizetype first() const { return m_first; }
    qsizetype count() const { return m_count; }
    // The node and row the edit puts nodes at.
    void setDestination(TreeNode *destination, qsizetype row)
    {
        m_destination = destination;
        m_row = row;
    }
    qsizetype row() const { return m_row; }
    // Nodes on their way into the tree; destroyed ones become null.
    void setIncoming(TreeNode **nodes, qsizetype count)
    {
        m_incoming = nodes;
        m_incomingCount = count;
    }

    // Ends the announcement: from here on the model takes requests again.
    void finishAnnouncing() { m_announcing = false; }

    static bool isAnnouncing(const TreeModel *model);
    // Where a node on its way into a tree is headed; null for any other node.
    static TreeNode *destinationOf(const TreeNode *incoming);
    static void nodeDestroyed(const TreeNode *node);
    static void rowVanished(const TreeNode *parent, qsizetype row);
    // Rows row ... row + count - 1 of parent left its list, or came into it;
    // the destination rows that edits in progress hold for that list follow,
    // so that their nodes still land before the node that followed the row.
    static void rowsTaken(const TreeNode *parent, qsizetype row, qsizetype count);
    static void rowsPlaced(const TreeNode *parent, qsizetype row, qsizetype count);
    static void modelDestroyed(const TreeModel *model);

private:
    TreeModel *m_model;
    TreeNode *m_node;
    TreeNode *m_destination = nullptr;
    TreeNode **m_incoming = nullptr;
    qsizetype m_incomingCount = 0;
    qsizetype m_first = 0;
    qsizetype m_count = 0;
    qsizetype m_row = 0;
    bool m_announcing;
    TreeEditScope *m_outer;
};

} // namespace Pl

#endif // PL_TREEEDITSCOPE_P_H
