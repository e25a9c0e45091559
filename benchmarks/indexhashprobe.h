// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLBENCH_INDEXHASHPROBE_H
#define PLBENCH_INDEXHASHPROBE_H

#include "workload.h"

#include <QtCore/qtextstream.h>

// How evenly Qt's hash of QModelIndex, (row << 4) + column + internal pointer
// with no further mixing, spreads each model's indexes over the buckets of a
// QHash (the table behind persistent indexes and proxy mappings). For each key
// set it replays QHash's bucket choice and linear probing at the final table
// size, next to the same keys put through a mixing function, and it times
// what a user pays: making a persistent index on every key, and looking keys
// up in a QHash<QModelIndex, int>.
class IndexHashProbe
{
public:
    IndexHashProbe();

    void run(const Sizes &sizes);

private:
    struct Spread
    {
        qsizetype keys = 0;
        qsizetype buckets = 0;
        double homesUsed = 0;
        double probesPerLookup = 0;
        qsizetype longestRun = 0;
        // Keys whose whole hash equals another key's: no table size parts them.
        qsizetype equalHashes = 0;
    };
    struct Timing
    {
        double persistentNs = 0;
        double lookupNs = 0;
        double mixedLookupNs = 0;
    };

    static Spread spread(const QList<size_t> &hashes);
    static QList<size_t> hashesOf(const QList<QModelIndex> &indexes, bool mixed);
    static Timing time(const QList<QModelIndex> &indexes);
    void report(const QString &keySet, Contender::Kind kind, const QList<QModelIndex> &indexes);

    QTextStream m_out;
};

#endif // PLBENCH_INDEXHASHPROBE_H
