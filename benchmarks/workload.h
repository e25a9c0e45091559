// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLBENCH_WORKLOAD_H
#define PLBENCH_WORKLOAD_H

#include "contender.h"
#include "sizes.h"

#include <QtCore/qlist.h>
#include <QtCore/qstring.h>

#include <functional>

// One measured task. run() prepares its own model, times only the task itself
// and tears down afterwards; it may leave a short note on what it saw.
struct Workload
{
    struct Trial
    {
        qint64 nanoseconds = 0;
        QString note;
    };

    QString name;
    QString size;
    // The short name the regression gate knows it by; empty outside the gate.
    QString key;
    // What the per-unit figures count (nodes, calls, blocks) and how many.
    QString unit;
    double units = 1;
    // Workloads of one series differ only in seriesX, against which the
    // growth of the cost per unit is fitted.
    QString series;
    double seriesX = 0;
    // Only TreeModel can run it (a QML declaration): no ratio.
    bool treeOnly = false;
    std::function<Trial(Contender::Kind)> run;
};

// The shapes the build workloads make, also measured for memory: level i
// gives every node of the level above fanOuts[i] children.
struct TreeShape
{
    QString name;
    QList<int> fanOuts;

    qsizetype nodeCount() const;
    QString size() const;
};
QList<TreeShape> buildShapes(const Sizes &sizes);

// A count with thousands separators, as the tables print it.
QString countText(qint64 count);

#endif // PLBENCH_WORKLOAD_H
