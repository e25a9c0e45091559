// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "soakrun.h"
#include "randomchoices.h"
#include "clientbench.h"
#include "soakreport.h"

#include <QtCore/qelapsedtimer.h>

#include <cstdio>
#include <utility>

bool SoakRun::run()
{
    // Set by the first run() in the process, so later runs do not ask about missing clients again.
    static bool told = false;
    if (!std::exchange(told, true) && !ClientBench::missingClients().isEmpty())
        std::printf("soak: %s\n", qPrintable(ClientBench::missingClients()));
    QElapsedTimer timer;
    timer.start();
    bool passed = true;
    // runRound() adds to m_operations, which ends the loop: 5000 operations in rounds of 2000 give
    // rounds of 2000, 2000 and 1000 on three successive seeds.
    for (quint64 round = 0; passed && m_operations < m_settings.operations; ++round) {
        const qint64 length = qMin(m_settings.roundLength, m_settings.operations - m_operations);
        passed = runRound(m_settings.seed + round, length);
        ++m_rounds;
    }
    m_seconds = double(timer.nsecsElapsed()) / 1e9;
    return passed;
}

bool SoakRun::runRound(quint64 seed, qint64 length)
{
    RandomChoices choices(seed);
    SoakWorld world(choices, m_settings.limits);
    world.setTrace(m_settings.trace);
    // Armed before populate(), so a crash there is reported too. The full length is given, as the
    // failing step is not known yet.
    SoakReport::arm(&world, replayCommand(seed, length));
    bool passed = world.populate();
    qint64 done = 0;
    while (passed && done < length) {
        passed = world.step();
        // The failing step is counted as well, so the replay command printed below reaches it.
        ++done;
    }
    passed = passed && world.tearDown();
    m_operations += done;
    m_checks += world.checks();
    m_tally.merge(world.tally(), QStringLiteral("seed %1, ").arg(seed));
    if (!passed)
        SoakReport::print(world, replayCommand(seed, done), world.failure());
    // Must come before world leaves scope, or the handlers would hold a dangling pointer.
    SoakReport::disarm();
    return passed;
}

QString SoakRun::replayCommand(quint64 seed, qint64 length) const
{
    // Operations and round length are both %2, so the replay is a single round, which starts from
    // this very seed.
    return QStringLiteral("scripts/soak --seed %1 --operations %2 --round-length %2 --models %3 --nodes %4 --trace")
        .arg(seed).arg(length).arg(m_settings.limits.models).arg(m_settings.limits.nodes);
}

QString SoakRun::summary() const
{
    const double rate = m_seconds > 0 ? double(m_operations) / m_seconds : 0;
    return QStringLiteral("%1 operations in %2 rounds, %3 s: %4 operations/s, %5 checks, %6 client faults counted apart")
        .arg(m_operations).arg(m_rounds).arg(m_seconds, 0, 'f', 1).arg(rate, 0, 'f', 0).arg(m_checks)
        .arg(m_tally.clientFailures());
}
