// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLSOAK_SOAKRUN_H
#define PLSOAK_SOAKRUN_H

#include "soakworld.h"

#include <QtCore/qstring.h>

// A soak in rounds: each round builds a fresh forest from its own seed (the
// run's seed plus the round's number), runs its share of the operations with
// a check after each, and tears the forest down. On failure it prints the
// round's seed, the shortest failing prefix and the command that replays it.
class SoakRun
{
public:
    struct Settings
    {
        quint64 seed = 1;
        qint64 operations = 10000;
        qint64 roundLength = 2000;
        SoakWorld::Limits limits;
        bool trace = false;
    };

    explicit SoakRun(const Settings &settings) : m_settings(settings) { }

    bool run();

    qint64 operations() const { return m_operations; }
    qint64 checks() const { return m_checks; }
    qint64 rounds() const { return m_rounds; }
    double seconds() const { return m_seconds; }
    const SoakTally &tally() const { return m_tally; }
    QString summary() const;

private:
    bool runRound(quint64 seed, qint64 length);
    QString replayCommand(quint64 seed, qint64 length) const;

    Settings m_settings;
    qint64 m_operations = 0;
    qint64 m_checks = 0;
    qint64 m_rounds = 0;
    double m_seconds = 0;
    SoakTally m_tally;
};

#endif // PLSOAK_SOAKRUN_H
