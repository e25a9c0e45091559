// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLBENCH_WORKLOADSUITE_H
#define PLBENCH_WORKLOADSUITE_H

#include "sizes.h"
#include "workload.h"

#include <QtCore/qlist.h>

// The workloads that compare the two models, in the order they are reported.
QList<Workload> workloadSuite(const Sizes &sizes);

// The workloads of the regression gate, each with its key: the same tasks on
// trees small enough for callgrind, larger than its simulated caches; or,
// for a warm-up run, on trees of a few dozen nodes.
QList<Workload> gateSuite(bool warmUp = false);

class QmlTreeDocument;
// The declared tree of the QML workloads, about sizes.qmlNodes nodes.
QmlTreeDocument qmlTreeDocument(const Sizes &sizes);

#endif // PLBENCH_WORKLOADSUITE_H
