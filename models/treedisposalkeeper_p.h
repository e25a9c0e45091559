// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PL_TREEDISPOSALKEEPER_P_H
#define PL_TREEDISPOSALKEEPER_P_H

//
//  W A R N I N G
//  -------------
//
// This file is not part of the PLModels API. It exists purely as an
// implementation detail. This header file may change from version to
// version without notice, or even be removed.
//

#include "plmodels_export.h"

#include <QtCore/qlist.h>

namespace Pl {

class TreeNode;

/*
    Asked, for the calling thread, before the nodes that a removal disposes
    of are handed to their deferred deletion: a library above this one that
    can bring a removal back (the editing library's undo stacks) keeps the
    nodes it needs alive and disposes of them itself, with dispose(), once
    it no longer can. With no keeper installed a disposal costs one look at
    a per-thread pointer.

    keep() is called in the middle of an edit, before the removal's end
    notification: the keeper only takes note there. The keeper also learns
    which removals are those of nodes being destroyed, which nothing can
    bring back.
*/
class PLMODELS_EXPORT TreeDisposalKeeper
{
public:
    static TreeDisposalKeeper *current();
    static void setCurrent(TreeDisposalKeeper *keeper);

    // Whether the keeper takes node over, detached and alive, in place of
    // its disposal.
    virtual bool keep(TreeNode *node) = 0;

    // node, standing in a list, is being destroyed: it leaves the list
    // between these two calls, announced as a removal when its tree hangs
    // under a model. Nothing can keep it.
    virtual void nodeLeavingAsItDies(const TreeNode *node) = 0;
    virtual void nodeLeftAsItDied(const TreeNode *node) = 0;

    // The deferred deletion that a removal would have given nodes; no
    // keeper is asked.
    static void dispose(const QList<TreeNode *> &nodes);

protected:
    TreeDisposalKeeper() = default;
    ~TreeDisposalKeeper() = default;
    Q_DISABLE_COPY_MOVE(TreeDisposalKeeper)
};

} // namespace Pl

#endif // PL_TREEDISPOSALKEEPER_P_H
