// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

// The long soak of a filtering and sorting proxy in front of the tree
// models, TreeFilterModel by default or, for comparison, Qt's
// QSortFilterProxyModel with recursive filtering, sorted and filtered alike.
//
//   treefiltersoak [--operations N] [--seed S] [--models M] [--nodes N]
//                  [--qsortfilterproxymodel] [--tester-only] [--trace]

#include "filtersoak.h"

#include <QtCore/qcommandlineparser.h>
#include <QtCore/qcoreapplication.h>
#include <QtCore/qdatetime.h>

#include <cstdio>

// Turns the command line into the settings of one filter soak, runs it and reports the outcome.
// Options are declared first, because process() must know them before any value can be read; it
// also ends the program itself for --help or an unknown option. The settings are then printed, the
// soak runs to its end or to its failure, and the result becomes both the closing lines and the
// exit code.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Randomized soak of a filtering and sorting tree proxy."));
    parser.addHelpOption();
    const QCommandLineOption operations(QStringLiteral("operations"), QStringLiteral("Operations to run."),
                                        QStringLiteral("count"), QStringLiteral("100000"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Seed (default: the clock)."),
                                  QStringLiteral("seed"));
    const QCommandLineOption models(QStringLiteral("models"), QStringLiteral("Most models alive at once."),
                                    QStringLiteral("count"), QStringLiteral("3"));
    const QCommandLineOption nodes(QStringLiteral("nodes"), QStringLiteral("Nodes a forest grows to."),
                                   QStringLiteral("count"), QStringLiteral("60"));
    const QCommandLineOption qt(QStringLiteral("qsortfilterproxymodel"),
                                QStringLiteral("Soak Qt's QSortFilterProxyModel instead of TreeFilterModel."));
    const QCommandLineOption testerOnly(QStringLiteral("tester-only"),
                                        QStringLiteral("Read the proxies without comparing them with the reference."));
    const QCommandLineOption trace(QStringLiteral("trace"), QStringLiteral("Print every operation as it runs."));
    parser.addOptions({operations, seed, models, nodes, qt, testerOnly, trace});
    parser.process(app);

    FilterSoak soak;
    // Without --seed each start runs a different sequence, taken from the clock in milliseconds.
    // The seed printed below is what allows such a run to be repeated.
    soak.seed = parser.isSet(seed) ? parser.value(seed).toULongLong() : quint64(QDateTime::currentMSecsSinceEpoch());
    soak.operations = parser.value(operations).toLongLong();
    // Text that is no number converts to 0, so the lower bounds also catch typing errors:
    // "--models x" runs with 1 model and "--nodes 0" with 2 nodes.
    soak.limits.models = qMax(1, parser.value(models).toInt());
    soak.limits.nodes = qMax(2, parser.value(nodes).toInt());
    soak.proxy = parser.isSet(qt) ? FilterWatch::Proxy::QSortFilterProxyModel : FilterWatch::Proxy::TreeFilterModel;
    soak.trace = parser.isSet(trace);
    soak.compare = !parser.isSet(testerOnly);
    std::printf("filter soak of %s: seed %llu, %lld operations, up to %d models and %d nodes\n",
                parser.isSet(qt) ? "QSortFilterProxyModel" : "TreeFilterModel", qulonglong(soak.seed),
                qlonglong(soak.operations), soak.limits.models, soak.limits.nodes);
    // Redirected output is buffered, and an abort during the run would lose the line that holds
    // the seed, so it is flushed first.
    std::fflush(stdout);
    const FilterSoak::Result result = soak.run();
    std::printf("filter soak: %s after %lld operations, %lld checks\n", result.passed ? "passed" : "FAILED",
                qlonglong(result.operations), qlonglong(result.checks));
    if (!result.passed)
        std::printf("%s\n", qPrintable(result.failure));
    // Scripts can rely on the exit code: 0 for a pass, 1 for a failure.
    return result.passed ? 0 : 1;
}
