// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "stopwatch.h"

#if __has_include(<valgrind/callgrind.h>)
#  include <valgrind/callgrind.h>
#else
#  define CALLGRIND_TOGGLE_COLLECT
#  define CALLGRIND_DUMP_STATS_AT(label)
#endif

// Adds laps to m_total; start() and stop() must alternate, since each flips the same collection
// switch.
void Stopwatch::start()
{
    CALLGRIND_TOGGLE_COLLECT;
    m_timer.start();
}

void Stopwatch::stop()
{
    // Read before the toggle, so that the toggle is not timed.
    m_total += m_timer.nsecsElapsed();
    CALLGRIND_TOGGLE_COLLECT;
}

void Stopwatch::dump(const QString &label)
{
    const QByteArray name = label.toUtf8();
    CALLGRIND_DUMP_STATS_AT(name.constData());
    Q_UNUSED(name);
}
