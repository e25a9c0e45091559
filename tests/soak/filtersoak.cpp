// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "filtersoak.h"

#include "randomchoices.h"
#include "soakreport.h"

#include <cstdio>

// Drives a world of random operations and checks its proxies after each one, until the count is
// reached or something fails. World and watch draw from one generator, so the seed fixes the
// choices of both and the replay line can repeat them. check() lets the watch change a proxy and
// then verifies; a failure gathers the last operations and proxy changes. The proxies are dropped
// before the world is torn down, so that none is left on a model that goes.
FilterSoak::Result FilterSoak::run() const
{
    Result result;
    RandomChoices choices(seed);
    // The proxies under test here are the filter's; the soak's own clients
    // would multiply the cost of each step.
    SoakWorld::Limits worldLimits = limits;
    worldLimits.clients = false;
    // The editing library loads Qt GUI, whose presence makes Qt's model
    // tester check the kind of every decoration.
    worldLimits.decorations = false;
    SoakWorld world(choices, worldLimits);
    world.setTrace(trace);
    FilterWatch watch(choices, proxy);
    watch.watch(world);
    watch.setComparing(compare);
    const QString replay = QStringLiteral("treefiltersoak --seed %1 --operations %2 --models %3 --nodes %4%5")
            .arg(seed)
            .arg(operations)
            .arg(limits.models)
            .arg(limits.nodes)
            .arg(proxy == FilterWatch::Proxy::QSortFilterProxyModel ? QStringLiteral(" --qsortfilterproxymodel")
                                                                     : QString())
            + (compare ? QString() : QStringLiteral(" --tester-only"));
    SoakReport::arm(&world, replay);
    QStringList changes;
    const auto check = [&]() -> bool {
        const QString change = watch.step(world);
        if (!change.isEmpty()) {
            changes.append(QStringLiteral("after operation %1: %2").arg(result.operations).arg(change));
            if (trace)
                std::printf("%s\n", qPrintable(changes.last()));
        }
        result.failure = watch.verify(world, &result.checks);
        return result.failure.isEmpty();
    };
    bool passed = world.populate() && check();
    while (passed && result.operations < operations) {
        // A failed step counts as an operation but is not followed by check(), which leaves
        // result.failure empty for the world's message below.
        passed = world.step();
        ++result.operations;
        passed = passed && check();
    }
    if (!passed) {
        if (result.failure.isEmpty())
            result.failure = world.failure();
        const QStringList &log = world.operations();
        // With 30 entries mid() starts at 18 and gives the last 12; with 5 it starts at 0 and
        // gives them all.
        result.failure += QStringLiteral("\nlast operations:\n  ")
                + log.mid(std::max<qsizetype>(0, log.size() - 12)).join(QStringLiteral("\n  "))
                + QStringLiteral("\nproxy changes:\n  ")
                + changes.mid(std::max<qsizetype>(0, changes.size() - 6)).join(QStringLiteral("\n  "))
                + QStringLiteral("\nreplay: ") + replay;
    }
    watch.clear();
    world.setModelHook({});
    passed = passed && world.tearDown();
    SoakReport::disarm();
    // Reached with an empty failure when only the teardown failed.
    if (!passed && result.failure.isEmpty())
        result.failure = world.failure();
    result.passed = passed;
    return result;
}
