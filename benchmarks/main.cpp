// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "benchmarkrunner.h"
#include "indexhashprobe.h"
#include "jsonworkloads.h"
#include "memoryreport.h"
#include "qmltreedocument.h"
#include "sizes.h"
#include "workloadsuite.h"

#include <QtCore/qcommandlineparser.h>
#include <QtCore/qtextstream.h>
#include <QtGui/qguiapplication.h>

// Runs one of three jobs over the same scaled sizes: the memory report, the index hash probe or
// the timed workloads. The first two return as soon as they are done, so --repeat, --only,
// --except, --callgrind and --trials have no effect on them, and --memory wins when it is given
// together with --index-hash. The timed path joins two lists of workloads, filters them by name
// and hands what is left to BenchmarkRunner with the options read from the command line.
int main(int argc, char *argv[])
{
    // The TreeView workloads render offscreen unless a platform is chosen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform plugin while this object is constructed, so the variable has to be set
    // above it. A variable that exists but is empty counts as not chosen.
    QGuiApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Runs Pl::TreeModel and QStandardItemModel on the same workloads and prints the "
        "medians and their ratio TreeModel / QStandardItemModel (below 1 is faster)."));
    parser.addHelpOption();
    const QCommandLineOption repeat(QStringLiteral("repeat"),
                                    QStringLiteral("Repetitions per workload (default 7)."),
                                    QStringLiteral("count"), QStringLiteral("7"));
    const QCommandLineOption scale(QStringLiteral("scale"),
                                   QStringLiteral("Scales every size (default 1)."),
                                   QStringLiteral("factor"), QStringLiteral("1"));
    const QCommandLineOption only(QStringLiteral("only"),
                                  QStringLiteral("Runs the workloads whose name holds text."),
                                  QStringLiteral("text"));
    const QCommandLineOption except(QStringLiteral("except"),
                                    QStringLiteral("Leaves out the workloads whose name holds text."),
                                    QStringLiteral("text"));
    const QCommandLineOption callgrind(
        QStringLiteral("callgrind"),
        QStringLiteral("Runs each workload once per model, for valgrind --tool=callgrind "
                       "--collect-atstart=no; each run is dumped under its own label."));
    const QCommandLineOption trials(QStringLiteral("trials"),
                                    QStringLiteral("Prints every repetition's figures under its row."));
    const QCommandLineOption memory(QStringLiteral("memory"),
                                    QStringLiteral("Reports heap and resident memory per node."));
    const QCommandLineOption indexHash(
        QStringLiteral("index-hash"),
        QStringLiteral("Reports how QModelIndex hashes of each model spread over QHash buckets."));
    parser.addOptions({repeat, scale, only, except, callgrind, trials, memory, indexHash});
    // For --help and for an option it does not know, process() prints its text and ends the
    // program, so the code below runs with known options alone.
    parser.process(application);

    const Sizes sizes = Sizes().scaled(parser.value(scale).toDouble());
    if (parser.isSet(memory)) {
        MemoryReport().run(buildShapes(sizes), qmlTreeDocument(sizes), sizes.qmlTasks, jsonMemoryRows(sizes));
        return 0;
    }

    if (parser.isSet(indexHash)) {
        IndexHashProbe().run(sizes);
        return 0;
    }

    QList<Workload> workloads = workloadSuite(sizes);
    workloads.append(jsonWorkloads(sizes));
    // The two filters run one after the other, so a workload whose name holds both texts is
    // dropped: --only data --except custom keeps the names with "data" that lack "custom". Case is
    // ignored, and the text is sought in the name, not in the key.
    if (parser.isSet(only)) {
        const QString text = parser.value(only);
        workloads.removeIf([&text](const Workload &workload) {
            return !workload.name.contains(text, Qt::CaseInsensitive);
        });
    }
    if (parser.isSet(except)) {
        const QString text = parser.value(except);
        workloads.removeIf([&text](const Workload &workload) {
            return workload.name.contains(text, Qt::CaseInsensitive);
        });
    }
    BenchmarkRunner::Options options;
    // toInt() answers 0 for text that is no number, and max() lifts that, zero and negative counts
    // to one repetition: --repeat 0 and --repeat x both run once.
    options.repetitions = std::max(1, parser.value(repeat).toInt());
    options.single = parser.isSet(callgrind);
    options.trials = parser.isSet(trials);
    BenchmarkRunner(options).run(workloads);
    return 0;
}
