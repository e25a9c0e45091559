// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLBENCH_JSONWORKLOADS_H
#define PLBENCH_JSONWORKLOADS_H

#include "memoryreport.h"
#include "sizes.h"
#include "workload.h"

#include <QtCore/qlist.h>

namespace Pl {
class TreeModel;
}

// A plan of sizes.treeViewTop tasks with sizes.treeViewChildren subtasks
// each, two roles set on every node (a title and a priority), as a user's
// plan is saved and opened: built with insertNodes() and setData(), written
// to a JSON file and read from it, with the synchronous classes and with the
// asynchronous ones under a running event loop.
QList<Workload> jsonWorkloads(const Sizes &sizes);

// The plan read from its file against the plan built, for the memory
// report: what each keeps per node.
QList<MemoryReport::ExtraRow> jsonMemoryRows(const Sizes &sizes);

// The plan above, built in model.
qsizetype buildJsonPlan(Pl::TreeModel *model, const Sizes &sizes);

// The plan's JSON file, written once per process.
QString jsonPlanFile(const Sizes &sizes);

#endif // PLBENCH_JSONWORKLOADS_H
