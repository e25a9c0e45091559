// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

// The long soak: as many random operations as asked for, each checked against
// the reference tree, with the rate and the number of checks at the end.
//
//   treesoak [--operations N] [--seed S] [--round-length L] [--models M]
//            [--nodes N] [--trace]

#include "clientbench.h"
#include "soakrun.h"

#include <QtCore/qcommandlineparser.h>
#include <QtCore/qcoreapplication.h>
#include <QtCore/qdatetime.h>

#include <cstdio>

// Reads the options into the settings of a run made of rounds, runs it and prints its statistics.
// The parser supplies defaults for options left out, except the seed, which then comes from the
// clock. After the run the same object is asked for its tally and its summary, so it has to
// outlive run(). Both reports are printed whether the run passed or failed, and the exit code
// carries the verdict.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Randomized soak of the PLModels tree model."));
    parser.addHelpOption();
    const QCommandLineOption operations(QStringLiteral("operations"), QStringLiteral("Operations to run."),
                                        QStringLiteral("count"), QStringLiteral("1000000"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Seed of the first round (default: the clock)."),
                                  QStringLiteral("seed"));
    const QCommandLineOption roundLength(QStringLiteral("round-length"), QStringLiteral("Operations per round."),
                                         QStringLiteral("count"), QStringLiteral("10000"));
    const QCommandLineOption models(QStringLiteral("models"), QStringLiteral("Most models alive at once."),
                                    QStringLiteral("count"), QStringLiteral("3"));
    const QCommandLineOption nodes(QStringLiteral("nodes"), QStringLiteral("Nodes a forest grows to."),
                                   QStringLiteral("count"), QStringLiteral("300"));
    const QCommandLineOption trace(QStringLiteral("trace"), QStringLiteral("Print every operation as it runs."));
    parser.addOptions({operations, seed, roundLength, models, nodes, trace});
    parser.process(app);

    SoakRun::Settings settings;
    // The clock stands in only when the option is absent; an explicit "--seed 0" is kept as 0.
    settings.seed = parser.isSet(seed) ? parser.value(seed).toULongLong()
                                       : quint64(QDateTime::currentMSecsSinceEpoch());
    settings.operations = parser.value(operations).toLongLong();
    // At least one operation per round: "--round-length 0", or text that is no number and so
    // converts to 0, becomes 1.
    settings.roundLength = qMax<qint64>(1, parser.value(roundLength).toLongLong());
    settings.limits.models = qMax(1, parser.value(models).toInt());
    settings.limits.nodes = qMax(2, parser.value(nodes).toInt());
    settings.trace = parser.isSet(trace);

    std::printf("soak: seed %llu, %lld operations, rounds of %lld, up to %d models and %d nodes\n",
                qulonglong(settings.seed), qlonglong(settings.operations), qlonglong(settings.roundLength),
                settings.limits.models, settings.limits.nodes);
    // Flushed before the run so that the seed is on record even if the process aborts halfway with
    // buffered output.
    std::fflush(stdout);
    SoakRun run(settings);
    const bool passed = run.run();
    std::printf("%s\n", qPrintable(run.tally().report(SoakWorld::operationNames())));
    // The names come from ClientBench and the figures from the tally, so this report depends on
    // both following the same client order.
    std::printf("clients, each on the tree model and on its twin:\n%s\n",
                qPrintable(run.tally().clientReport(ClientBench::clientNames())));
    std::printf("soak: %s: %s\n", passed ? "passed" : "FAILED", qPrintable(run.summary()));
    // 0 for a pass and 1 for a failure, for use in scripts.
    return passed ? 0 : 1;
}
