// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "treestructurewatch_p.h"
#include "treethreadstate_p.h"

namespace Pl {

TreeStructureWatch *TreeStructureWatch::current()
{
    return TreeThreadState::current().structureWatch;
}

void TreeStructureWatch::setCurrent(TreeStructureWatch *watch)
{
    TreeThreadState::current().structureWatch = watch;
}

} // namespace Pl
