// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PL_TREENODEHANDOVER_P_H
#define PL_TREENODEHANDOVER_P_H

//
//  W A R N I N G
//  -------------
//
// This file is not part of the PLModels API. It exists purely as an
// implementation detail. This header file may change from version to
// version without notice, or even be removed.
//

#include "treethreadstate_p.h"

#include <QtCore/qlist.h>
#include <QtCore/qvarlengtharray.h>

QT_BEGIN_NAMESPACE
class QObject;
QT_END_NAMESPACE

namespace Pl {

class TreeNode;

/*
    A node that the library disposes of takes its QObject descendants with
    it when the disposal deletes it. What the disposal is meant for are the
    trees the node owns: the subtree below it, and the detached trees whose
    top node it owns (through QObject children, of any depth, that stand in
    those trees or in none). Its QObject descendants that stand anywhere
    else, in a model's tree or in a detached tree it does not own, are
    handed over first: each gets its tree parent as QObject parent, or,
    where that parent would die with the node, the nearest ancestor that
    does not. Such descendants survive with everything they own.

        disposed P         owns T (detached) and N         P(P1)    T(U)
          P1  stands under P: disposed                     G(N(K))
          T   top of a detached tree P owns: disposed,
              and so is U below it
          N   stands under G: handed to G, K goes with it

    Only descendants all of whose ancestors belong to the node through other
    such descendants (each standing in a detached tree that another owns)
    are left without QObject parent, so that none of them is destroyed.

    The hand-over runs when the node is deleted, not when it is taken out:
    the deletion waits for the event loop, and by then the node's
    descendants may stand elsewhere. A node made by QML hands over just
    before the disposal deletes it (QML's part of its destructor declares its
    QObject descendants deleted for QML before the node's own destructor
    runs); any other node is marked and hands over from its destructor,
    whatever destroys it. The mark is the node's row hint while it stands in
    no list; a marked node put back into a list keeps its mark in a set of
    the thread's, which is looked at only while not empty.
*/
class TreeNodeHandOver
{
public:
    static void mark(TreeNode *node);
    // Called when a node whose row hint holds the mark enters a child list.
    static void keepMarkAside(const TreeNode *node);
    // Called by every node's destructor, before the node leaves its tree:
    // one look at the row hint and one at the thread's set.
    static void handOverIfMarked(TreeNode *node, int rowHint)
    {
        if (Q_UNLIKELY(rowHint == disposedHint)
            || Q_UNLIKELY(TreeThreadState::current().disposalMarksAside != nullptr)) {
            handOverIfMarkedSlowly(node);
        }
    }
    // Called by the disposal before it deletes a node; takes any mark off.
    static void handOver(TreeNode *disposed);

private:
    explicit TreeNodeHandOver(TreeNode *disposed);
    static void handOverIfMarkedSlowly(TreeNode *node);
    static bool takeMark(TreeNode *node);

    // The same as TreeNodePrivate::disposedRecordHint.
    static constexpr int disposedHint = -3;

    void findStrays();
    void handOverStrays();
    bool standsInDisposedTree(const TreeNode *node) const;
    bool diesWithDisposed(const QObject *object) const;
    TreeNode *nearestSurvivingAncestor(const TreeNode *node) const;

    TreeNode *m_disposed;
    // The top nodes of the trees disposed of: the disposed node (wherever it
    // stands) and the tops of the detached trees it owns.
    QVarLengthArray<const TreeNode *, 4> m_tops;
    // Owned nodes that stand outside those trees.
    QList<TreeNode *> m_strays;
};

} // namespace Pl

#endif // PL_TREENODEHANDOVER_P_H
