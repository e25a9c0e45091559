// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PL_TREESTRUCTUREWATCH_P_H
#define PL_TREESTRUCTUREWATCH_P_H

//
//  W A R N I N G
//  -------------
//
// This file is not part of the PLModels API. It exists purely as an
// implementation detail. This header file may change from version to
// version without notice, or even be removed.
//

#include "plmodels_export.h"
#include "treethreadstate_p.h"

#include <QtCore/qglobal.h>

namespace Pl {

class TreeNode;

/*
    Told of every change of a child list, whichever operation makes it and
    whether the tree hangs under a model or not: a detached tree announces
    nothing else. A library above this one installs a watch for a thread
    (the editing library's TreeInfo does, for the nodes it follows); with
    none installed, a change costs one look at a per-thread pointer.

    The calls come in the middle of an edit, while the lists may be half
    changed and a model may be announcing: a watch only takes note there.
    editFinished() comes once the edit's lists are whole again and no
    announcement of the edit is open, so a watch may tell others there.
*/
class PLMODELS_EXPORT TreeStructureWatch
{
public:
    // The watch of the calling thread, or null.
    static TreeStructureWatch *current();
    static void setCurrent(TreeStructureWatch *watch);

    // Rows came into the child list of parent at row, or left it there: the
    // rows from row on may have changed.
    virtual void rowsChanged(const TreeNode *parent, qsizetype row) = 0;
    // node came into a child list or left one; the nodes below it went along.
    virtual void nodeMoved(const TreeNode *node) = 0;
    // node is being destroyed: it leaves its list and lets go of its
    // children, with the calls above, between these two calls. Nothing of it
    // may be read after the second. The edit that destroys it finishes after
    // the second; edits that finish between the two are part of it.
    virtual void nodeDestroying(const TreeNode *node) = 0;
    virtual void nodeDestroyed(const TreeNode *node) = 0;
    virtual void editFinished() = 0;

    // The watch of the calling thread for the core's own edits, read
    // inline from the thread's record. Only the core may call it: another
    // library would read a record of its own.
    static TreeStructureWatch *currentInCore() { return TreeThreadState::current().structureWatch; }

    // Ends an edit for the thread's watch, if any, when it goes out of
    // scope; for the core's own edits.
    class Edit
    {
    public:
        Edit() = default;
        ~Edit()
        {
            if (TreeStructureWatch *watch = currentInCore())
                watch->editFinished();
        }
        Q_DISABLE_COPY_MOVE(Edit)
    };

protected:
    TreeStructureWatch() = default;
    ~TreeStructureWatch() = default;
    Q_DISABLE_COPY_MOVE(TreeStructureWatch)
};

} // namespace Pl

#endif // PL_TREESTRUCTUREWATCH_P_H
