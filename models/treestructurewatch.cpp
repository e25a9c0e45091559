// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "treestructurewatch_p.h"
#include "plmodelstls_p.h"

namespace Pl {

static PL_FAST_THREAD_LOCAL TreeStructureWatch *threadWatch = nullptr;

TreeStructureWatch *TreeStructureWatch::current()
{
    return threadWatch;
}

void TreeStructureWatch::setCurrent(TreeStructureWatch *watch)
{
    threadWatch = watch;
}

TreeStructureWatch::Edit::~Edit()
{
    if (threadWatch)
        threadWatch->editFinished();
}

} // namespace Pl
