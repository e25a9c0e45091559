// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLBENCH_TREEVIEWWORKLOAD_H
#define PLBENCH_TREEVIEWWORKLOAD_H

#include "sizes.h"
#include "workload.h"

// One row inserted (or removed) at a time under a fully expanded Qt Quick
// TreeView, each edit followed by the frame that shows it.
Workload treeViewEditWorkload(bool insert, const Sizes &sizes);

#endif // PLBENCH_TREEVIEWWORKLOAD_H
