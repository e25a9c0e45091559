// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PL_TREEUNDOREGISTRY_P_H
#define PL_TREEUNDOREGISTRY_P_H

//
//  W A R N I N G
//  -------------
//
// This file is not part of the PLModels API. It exists purely as an
// implementation detail. This header file may change from version to
// version without notice, or even be removed.
//

#include "treeundostack.h"

#include <treedisposalkeeper_p.h>

#include <QtCore/qlist.h>
#include <QtCore/qpointer.h>

namespace Pl {

class TreeModel;
class TreeUndoStackPrivate;

/*
    The undo stacks of one thread. It is the thread's disposal keeper while
    a stack exists, so that the nodes a recorded removal disposes of stay
    alive for the stack that can bring them back; the save functions find
    the stacks of a model here to mark them clean.
*/
class TreeUndoRegistry final : public TreeDisposalKeeper
{
public:
    static void add(TreeUndoStackPrivate *stack);
    static void remove(TreeUndoStackPrivate *stack);
    static QList<TreeUndoStack *> stacksOf(const TreeModel *model);
    // Marks the stacks of model clean: its tree has been saved whole.
    static void markSaved(const TreeModel *model);

    // The stacks of a model as a save found them when it took the tree, to
    // be marked clean when the save succeeds if nothing was recorded,
    // undone or redone in between.
    struct SaveMark
    {
        QPointer<TreeUndoStack> stack;
        quint64 revision = 0;
    };
    static QList<SaveMark> saveMarks(const TreeModel *model);
    static void markSaved(const QList<SaveMark> &marks);

    bool keep(TreeNode *node) override;
    void nodeLeavingAsItDies(const TreeNode *node) override;
    void nodeLeftAsItDied(const TreeNode *node) override;

private:
    TreeUndoRegistry() = default;
    ~TreeUndoRegistry() = default;

    QList<TreeUndoStackPrivate *> m_stacks;
};

} // namespace Pl

#endif // PL_TREEUNDOREGISTRY_P_H
