// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "workloadsuite.h"

#include <QtCore/qcoreapplication.h>
#include <QtCore/qtextstream.h>

#include <valgrind/callgrind.h>

/*
    The regression gate's workloads, one per run, for scripts/perf-gate:

        plmodels_perfgate --list        key, operations and unit of each
        plmodels_perfgate --platform    what the counts depend on
        plmodels_perfgate KEY           runs one, for valgrind --tool=callgrind
                                        --collect-atstart=no

    The workload runs twice. The first run, on a tree of a few dozen nodes,
    pays what happens once per process (Qt's lazy set-up, the library's
    per-class tables) and is thrown away; the second is dumped under the key.
    The warm-up is small so that the measured run takes its memory from a
    heap that no earlier tree has shaped: whatever changes how a tree's
    blocks are freed then leaves the next workload's counts alone. Only the
    workloads' measured parts are collected, so neither start-up nor the
    building of the trees before a read counts.
*/
int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    const QStringList arguments = application.arguments().mid(1);
    const QList<Workload> workloads = gateSuite();
    const QString request = arguments.value(0);

    if (request == QLatin1String("--list")) {
        for (const Workload &workload : workloads)
            out << workload.key << '\t' << qint64(workload.units) << '\t' << workload.unit << '\t'
                << workload.name << ", " << workload.size << '\n';
        return 0;
    }
    if (request == QLatin1String("--platform")) {
        out << "Qt " << qVersion() << ", " << PLMODELS_PERFGATE_COMPILER << ", "
            << PLMODELS_PERFGATE_BUILD_TYPE << '\n';
        return 0;
    }
    const QList<Workload> warmUps = gateSuite(true);
    for (qsizetype i = 0; i < workloads.size(); ++i) {
        const Workload &workload = workloads.at(i);
        if (workload.key != request)
            continue;
        warmUps.at(i).run(Contender::Kind::Tree);
        CALLGRIND_ZERO_STATS;
        workload.run(Contender::Kind::Tree);
        const QByteArray label = workload.key.toUtf8();
        CALLGRIND_DUMP_STATS_AT(label.constData());
        return 0;
    }
    QTextStream(stderr) << "plmodels_perfgate: no workload '" << request << "' (--list shows them)\n";
    return 2;
}
