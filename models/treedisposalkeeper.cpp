// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "treedisposalkeeper_p.h"
#include "treenode.h"
#include "treenode_p.h"
#include "treenodedisposal_p.h"
#include "treethreadstate_p.h"

namespace Pl {

// The keeper is one pointer in the calling thread's TreeThreadState: setCurrent() replaces it
// without returning the earlier one, so a caller that wants to restore that reads current() first.
TreeDisposalKeeper *TreeDisposalKeeper::current()
{
    return TreeThreadState::current().disposalKeeper;
}

void TreeDisposalKeeper::setCurrent(TreeDisposalKeeper *keeper)
{
    TreeThreadState::current().disposalKeeper = keeper;
}

void TreeDisposalKeeper::dispose(const QList<TreeNode *> &nodes)
{
    TreeNodeDisposal::disposeLater(nodes);
}

} // namespace Pl
