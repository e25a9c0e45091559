// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "benchmarkrunner.h"
#include "stopwatch.h"

#include <QtCore/qmap.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#if defined(__GLIBC__)
#include <malloc.h>
#elif defined(__APPLE__)
#include <malloc/malloc.h>
#endif

// Times workloads on both contenders and prints the figures as Markdown tables on standard output.
// run() hands each workload to measure(), which gathers costs per unit and ratios over the
// repetitions, reduces them with median() and has printRow() print the row at once. The results
// are kept until the end, so that printGrowth() can fit a log-log slope per series and
// printNotes() can list what the trials remarked. Each result only points to its workload, so the
// caller's list must stay unchanged until run() returns.
static double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    // The list was passed by value, so sorting leaves the caller's figures in the order of the
    // repetitions.
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    // Five values give the one at index 2; four give the mean of those at indexes 1 and 2.
    return values.size() % 2 ? values.at(middle) : (values.at(middle - 1) + values.at(middle)) / 2;
}

// Microseconds start at 10 µs, not at 1 µs, so short costs keep their digits: 9500 prints as 9500
// ns, 12345 as 12.3 µs.
static QString perUnit(double nanoseconds, const QString &unit)
{
    if (nanoseconds >= 1e6)
        return QStringLiteral("%1 ms/%2").arg(nanoseconds / 1e6, 0, 'f', 2).arg(unit);
    if (nanoseconds >= 1e4)
        return QStringLiteral("%1 µs/%2").arg(nanoseconds / 1e3, 0, 'f', 1).arg(unit);
    return QStringLiteral("%1 ns/%2").arg(nanoseconds, 0, 'f', nanoseconds < 100 ? 1 : 0).arg(unit);
}

// Slope of log(cost) against log(x): 0 is constant, 1 linear, 2 quadratic.
static double growthExponent(const QList<double> &xs, const QList<double> &costs)
{
    const qsizetype n = xs.size();
    double sumX = 0, sumY = 0, sumXY = 0, sumXX = 0;
    for (qsizetype i = 0; i < n; ++i) {
        // x has no floor as the cost below has, so each seriesX must be above zero.
        const double x = std::log(xs.at(i));
        // The floor keeps a cost of zero from becoming minus infinity, which would spoil all the
        // sums.
        const double y = std::log(std::max(costs.at(i), 1e-9));
        sumX += x;
        sumY += y;
        sumXY += x * y;
        sumXX += x * x;
    }
    // Least squares needs at least two different x values. A single point, or equal x values,
    // leaves no spread, and the slope is given as 0 instead of dividing by zero. Sizes 10 and 100
    // with costs 5 and 50 give 1.
    const double spread = n * sumXX - sumX * sumX;
    return spread > 0 ? (n * sumXY - sumX * sumY) / spread : 0;
}

/*
    Every run starts from a heap that holds none of the free memory earlier
    runs left: otherwise whether a build finds its blocks in the allocator's
    free lists or takes fresh pages from the kernel depends on how the other
    model's last run happened to free its own (glibc merges and hands back
    memory only on some frees), and one model's build can be twice as slow
    after the other model ran as after itself.
*/
static Workload::Trial runFromTrimmedHeap(const Workload &workload, Contender::Kind kind)
{
#if defined(__GLIBC__)
    malloc_trim(0);
#elif defined(__APPLE__)
    malloc_zone_pressure_relief(nullptr, 0);
#endif
    return workload.run(kind);
}

BenchmarkRunner::BenchmarkRunner(const Options &options)
    : m_options(options)
    , m_out(stdout)
{
}

void BenchmarkRunner::run(const QList<Workload> &workloads)
{
    m_out << "| workload | size | TreeModel | QStandardItemModel | ratio | range |\n"
          << "|---|---|--:|--:|--:|--:|\n";
    // Without the flush the header would sit in the stream's buffer while the first workload runs.
    m_out.flush();
    QList<Result> results;
    for (const Workload &workload : workloads)
        results.append(measure(workload));
    printGrowth(results);
    printNotes(results);
}

BenchmarkRunner::Result BenchmarkRunner::measure(const Workload &workload)
{
    using Kind = Contender::Kind;
    const int repetitions = m_options.single ? 1 : m_options.repetitions;
    // Warm-up runs, one per contender, whose trials are dropped, so that first-use costs do not
    // land on the first counted repetition.
    if (!m_options.single) {
        runFromTrimmedHeap(workload, Kind::Tree);
        if (!workload.treeOnly)
            runFromTrimmedHeap(workload, Kind::Standard);
    }

    Result result;
    result.workload = &workload;
    QList<double> tree, standard, ratios;
    QStringList trialLines;
    const int turns = workload.treeOnly ? 1 : 2;
    for (int repetition = 0; repetition < repetitions; ++repetition) {
        // Tree goes first in repetitions 0, 2, 4 and so on, and second in the others. A tree-only
        // workload has a single turn, so there Tree must always be first.
        const bool treeFirst = workload.treeOnly || repetition % 2 == 0;
        Workload::Trial trials[2];
        for (int turn = 0; turn < turns; ++turn) {
            // With treeFirst, turn 0 is Tree and turn 1 Standard; without it the comparison flips
            // both.
            const Kind kind = (turn == 0) == treeFirst ? Kind::Tree : Kind::Standard;
            // Slot 0 is Tree's and slot 1 Standard's whichever ran first, so the code after the
            // loop need not know the order.
            Workload::Trial &trial = trials[kind == Kind::Tree ? 0 : 1];
            trial = runFromTrimmedHeap(workload, kind);
            if (m_options.single)
                Stopwatch::dump(workload.name + QLatin1Char(' ') + workload.size + QStringLiteral(" | ")
                                + Contender::name(kind));
        }
        tree.append(trials[0].nanoseconds / workload.units);
        standard.append(trials[1].nanoseconds / workload.units);
        // Both times come from the same repetition, so a slow spell of the machine tends to hit
        // both sides. 300 ns against 200 ns gives 1.5, above 1 meaning that TreeModel was slower.
        // The floor of 1 prevents a division by zero.
        ratios.append(double(trials[0].nanoseconds) / std::max<qint64>(1, trials[1].nanoseconds));
        // The lines are collected, not printed, because the table row they follow needs the
        // medians of all repetitions.
        if (m_options.trials && !workload.treeOnly) {
            trialLines.append(QStringLiteral("    %1 first: TreeModel %2, QStandardItemModel %3, ratio %4")
                                  .arg(QLatin1String(treeFirst ? "TreeModel" : "QStandardItemModel"),
                                       perUnit(tree.last(), workload.unit),
                                       perUnit(standard.last(), workload.unit))
                                  .arg(ratios.last(), 0, 'f', 2));
        }
        // Each repetition overwrites the notes, so those of the last one are reported.
        result.treeNote = trials[0].note;
        result.standardNote = trials[1].note;
    }
    result.treeMedian = median(tree);
    result.standardMedian = median(standard);
    printRow(result, ratios);
    for (const QString &line : std::as_const(trialLines))
        m_out << line << '\n';
    m_out.flush();
    return result;
}

void BenchmarkRunner::printRow(const Result &result, const QList<double> &ratios)
{
    const Workload &workload = *result.workload;
    if (workload.treeOnly) {
        m_out << "| " << workload.name << " | " << workload.size << " | "
              << perUnit(result.treeMedian, workload.unit) << " | — | — | — |\n";
        m_out.flush();
        return;
    }
    // Both iterators are dereferenced below, so at least one repetition must have run.
    const auto [low, high] = std::minmax_element(ratios.cbegin(), ratios.cend());
    m_out << "| " << workload.name << " | " << workload.size << " | "
          << perUnit(result.treeMedian, workload.unit) << " | "
          << perUnit(result.standardMedian, workload.unit) << " | "
          << QString::number(median(ratios), 'f', 2) << " | "
          << QString::number(*low, 'f', 2) << "–" << QString::number(*high, 'f', 2) << " |\n";
    m_out.flush();
}

void BenchmarkRunner::printGrowth(const QList<Result> &results)
{
    // The map sorts the series by name, while the results within a series keep the order in which
    // they ran. The pointers refer to elements of the results list, which must not change
    // meanwhile.
    QMap<QString, QList<const Result *>> series;
    for (const Result &result : results) {
        if (!result.workload->series.isEmpty())
            series[result.workload->series].append(&result);
    }
    if (series.isEmpty())
        return;
    m_out << "\n| growth of the cost per call | sizes | TreeModel exponent | QStandardItemModel exponent |\n"
          << "|---|---|--:|--:|\n";
    for (auto it = series.cbegin(); it != series.cend(); ++it) {
        QList<double> xs, tree, standard;
        QStringList sizes;
        for (const Result *result : it.value()) {
            xs.append(result->workload->seriesX);
            tree.append(result->treeMedian);
            standard.append(result->standardMedian);
            sizes.append(QString::number(result->workload->seriesX));
        }
        m_out << "| " << it.key() << " | " << sizes.join(QStringLiteral(", ")) << " | "
              << QString::number(growthExponent(xs, tree), 'f', 2) << " | "
              << QString::number(growthExponent(xs, standard), 'f', 2) << " |\n";
    }
    m_out.flush();
}

void BenchmarkRunner::printNotes(const QList<Result> &results)
{
    bool first = true;
    for (const Result &result : results) {
        if (result.treeNote.isEmpty() && result.standardNote.isEmpty())
            continue;
        // The blank line ends the table above, so that Markdown starts a list; it is written only
        // before the first note.
        if (first)
            m_out << '\n';
        first = false;
        m_out << "- " << result.workload->name << " " << result.workload->size << ": TreeModel "
              << result.treeNote;
        if (!result.workload->treeOnly)
            m_out << "; QStandardItemModel " << result.standardNote;
        m_out << "\n";
    }
    m_out.flush();
}
