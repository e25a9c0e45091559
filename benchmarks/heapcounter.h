// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLBENCH_HEAPCOUNTER_H
#define PLBENCH_HEAPCOUNTER_H

#include <cstddef>
#include <cstdint>

// Counts the heap through a malloc replacement linked into this program: every
// allocation of the process (Qt's, the library's, the C++ runtime's) passes
// through it. Counting is off until enabled, so timed runs pay only a branch.
class HeapCounter
{
public:
    struct Snapshot
    {
        std::int64_t liveBytes = 0;
        std::int64_t liveBlocks = 0;
        std::int64_t allocations = 0;
    };

    // Whether this build counts at all (only with glibc); otherwise every
    // snapshot is zero.
    static bool isAvailable();
    static void setEnabled(bool enabled);
    static Snapshot snapshot();

    // Resident set size in bytes, and its peak since the last resetPeak(),
    // read from Linux's /proc (0 elsewhere).
    static std::int64_t residentBytes();
    static std::int64_t peakResidentBytes();
    static void resetPeak();
};

#endif // PLBENCH_HEAPCOUNTER_H
