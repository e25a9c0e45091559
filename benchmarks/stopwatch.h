// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLBENCH_STOPWATCH_H
#define PLBENCH_STOPWATCH_H

#include <QtCore/qelapsedtimer.h>
#include <QtCore/qstring.h>

// Times the measured part of a workload, in one or several laps. Under
// callgrind (run with --collect-atstart=no) it also switches instruction
// collection on for exactly those laps, and dump() writes them out under a
// label, so every dump holds one workload of one contender.
class Stopwatch
{
public:
    void start();
    void stop();
    qint64 nanoseconds() const { return m_total; }

    static void dump(const QString &label);

private:
    QElapsedTimer m_timer;
    qint64 m_total = 0;
};

#endif // PLBENCH_STOPWATCH_H
