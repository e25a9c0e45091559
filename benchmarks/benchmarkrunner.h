// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLBENCH_BENCHMARKRUNNER_H
#define PLBENCH_BENCHMARKRUNNER_H

#include "workload.h"

#include <QtCore/qlist.h>
#include <QtCore/qtextstream.h>

// Runs every workload for both contenders, interleaved and alternating which
// one goes first, and prints one table row per workload: the medians per unit
// and the median of the per-repetition ratios TreeModel / QStandardItemModel
// with its range. Series get a fitted growth exponent at the end.
class BenchmarkRunner
{
public:
    struct Options
    {
        int repetitions = 7;
        // One run per contender and workload, no warm-up: for callgrind.
        bool single = false;
        // Prints every repetition's figures after its row, in the order run.
        bool trials = false;
    };

    explicit BenchmarkRunner(const Options &options);

    void run(const QList<Workload> &workloads);

private:
    struct Result
    {
        const Workload *workload = nullptr;
        double treeMedian = 0;
        double standardMedian = 0;
        QString treeNote;
        QString standardNote;
    };

    Result measure(const Workload &workload);
    void printRow(const Result &result, const QList<double> &ratios);
    void printNotes(const QList<Result> &results);
    void printGrowth(const QList<Result> &results);

    Options m_options;
    QTextStream m_out;
};

#endif // PLBENCH_BENCHMARKRUNNER_H
