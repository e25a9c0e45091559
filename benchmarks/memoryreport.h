// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLBENCH_MEMORYREPORT_H
#define PLBENCH_MEMORYREPORT_H

#include "contender.h"
#include "qmltreedocument.h"
#include "workload.h"
#include "workloadsuite.h"

#include <QtCore/qtextstream.h>

#include <functional>

// Heap bytes and blocks per node that each model keeps after a build, the
// allocations the build made, and the growth of the resident set. Each build
// runs in a child process of its own, so that one model's peak does not hide
// the other's.
class MemoryReport
{
public:
    MemoryReport();

    // A tree that the program measures besides: prepare() runs uncounted,
    // build() makes the tree and answers its number of nodes.
    struct ExtraRow
    {
        QString name;
        qsizetype nodes = 0;
        std::function<void()> prepare;
        std::function<qsizetype()> build;
    };

    void run(const QList<TreeShape> &shapes, const QmlTreeDocument &document, int qmlTasks,
             const QList<ExtraRow> &extraRows = {});

private:
    struct Figures
    {
        double bytesPerNode = 0;
        double blocksPerNode = 0;
        double allocationsPerNode = 0;
        double peakGrowthMiB = 0;
        double residentPerNode = 0;
    };

    template<typename Task>
    static Figures inChild(Task task);
    static Figures measureBuild(Contender::Kind kind, const TreeShape &shape,
                                Contender::BuildStyle style);
    static Figures measureQml(const QmlTreeDocument &document);
    static Figures measureQmlTasks(int count, bool withProperties);
    void printExtraRows(const QList<ExtraRow> &rows);
    void printQmlRow(const QString &name, qsizetype nodes, const Figures &figures);
    template<typename Task>
    static Figures counting(Task task);

    QTextStream m_out;
};

#endif // PLBENCH_MEMORYREPORT_H
