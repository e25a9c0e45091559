// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLBENCH_WORKLOADSUITE_H
#define PLBENCH_WORKLOADSUITE_H

#include "sizes.h"
#include "workload.h"

#include <QtCore/qlist.h>

// The workloads that compare the two models, in the order they are reported.
QList<Workload> workloadSuite(const Sizes &sizes);

// The shapes the build workloads make, also measured for memory.
struct TreeShape
{
    QString name;
    QList<int> fanOuts;

    qsizetype nodeCount() const;
    QString size() const;
};
QList<TreeShape> buildShapes(const Sizes &sizes);

QString countText(qint64 count);

class QmlTreeDocument;
// The declared tree of the QML workloads, about sizes.qmlNodes nodes.
QmlTreeDocument qmlTreeDocument(const Sizes &sizes);

#endif // PLBENCH_WORKLOADSUITE_H
