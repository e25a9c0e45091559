// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "indexhashprobe.h"

#include <QtCore/qelapsedtimer.h>
#include <QtCore/qhash.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace {

// A key whose hash is QModelIndex's put through a 64-bit finaliser, so that
// every bit of the address reaches the bucket number.
struct MixedIndex
{
    QModelIndex index;
    // Equality is that of the plain index, so tables with either key type hold the same entries
    // and differ only in where they place them.
    friend bool operator==(const MixedIndex &a, const MixedIndex &b) { return a.index == b.index; }
};

// Each shift folds upper bits into lower ones, and each multiplication carries lower bits upwards.
// With a 64-bit size_t every step can be undone, so different hashes stay different: mixing
// changes the bucket numbers but not the count of equal hashes.
size_t mix(size_t h)
{
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return h;
}

// QHash finds this overload through the namespace of its key type.
size_t qHash(const MixedIndex &key, size_t seed)
{
    return mix(::qHash(key.index, seed));
}

// QHash grows when it is half full, to the next power of two with at least
// 128 buckets.
qsizetype bucketsFor(qsizetype keys)
{
    // 63 keys stay at 128 buckets, 64 move to 256, because 64 is no longer below half of 128. The
    // result always leaves more than half of the buckets free, which the probing in spread()
    // relies on to end.
    qsizetype buckets = 128;
    while (keys >= buckets / 2)
        buckets *= 2;
    return buckets;
}

// Takes column 0 only, in row order.
QList<QModelIndex> childrenOf(const QAbstractItemModel *model, const QModelIndex &parent)
{
    QList<QModelIndex> indexes;
    for (int row = 0; row < model->rowCount(parent); ++row)
        indexes.append(model->index(row, 0, parent));
    return indexes;
}

QList<QModelIndex> everyIndex(const QAbstractItemModel *model)
{
    QList<QModelIndex> indexes;
    // The invalid index stands for the root: it starts the walk but is not part of the answer. The
    // pending list replaces recursion, so a deep tree does not use up the call stack.
    QList<QModelIndex> pending{QModelIndex()};
    while (!pending.isEmpty()) {
        const QList<QModelIndex> children = childrenOf(model, pending.takeLast());
        indexes.append(children);
        pending.append(children);
    }
    return indexes;
}

// The timed lookups write their sums here; a volatile write cannot be dropped, so the compiler has
// to keep the lookups.
volatile qint64 sink = 0;

} // namespace

IndexHashProbe::IndexHashProbe()
    : m_out(stdout)
{
}

QList<size_t> IndexHashProbe::hashesOf(const QList<QModelIndex> &indexes, bool mixed)
{
    // All keys get one seed, as the keys of one table do, so the plain and the mixed hashes differ
    // by mix() alone.
    const size_t seed = QHashSeed::globalSeed();
    QList<size_t> hashes;
    hashes.reserve(indexes.size());
    for (const QModelIndex &index : indexes)
        hashes.append(mixed ? qHash(MixedIndex{index}, seed) : qHash(index, seed));
    return hashes;
}

// Linear probing puts the same cells to use, with the same total
// displacement, whatever the order of insertion, so one pass at the final
// size tells what every lookup costs.
IndexHashProbe::Spread IndexHashProbe::spread(const QList<size_t> &hashes)
{
    Spread result;
    result.keys = hashes.size();
    result.buckets = bucketsFor(hashes.size());
    // The bucket count is a power of two, so the mask takes the remainder: with 128 buckets, hash
    // 130 has its home in bucket 2.
    const size_t mask = size_t(result.buckets) - 1;
    std::vector<bool> occupied(result.buckets, false), home(result.buckets, false);
    qint64 probes = 0;
    for (size_t hash : hashes) {
        size_t bucket = hash & mask;
        home[bucket] = true;
        ++probes;
        // If two keys both have their home in bucket 5, which is free with its neighbour, the
        // first costs one probe and the second two, for buckets 5 and 6. That makes 1.5 probes per
        // lookup. The mask wraps the step after the last bucket to 0.
        while (occupied[bucket]) {
            bucket = (bucket + 1) & mask;
            ++probes;
        }
        occupied[bucket] = true;
    }
    // Fewer than half as many keys as buckets exist, so even a perfect spread stays below 0.5.
    result.homesUsed = double(std::count(home.cbegin(), home.cend(), true)) / result.buckets;
    QList<size_t> sorted = hashes;
    std::sort(sorted.begin(), sorted.end());
    // Counts the keys beyond the first of each value: hashes 7, 7, 7 and 9 hold two distinct
    // values and give 2.
    result.equalHashes = sorted.size() - (std::unique(sorted.begin(), sorted.end()) - sorted.begin());
    result.probesPerLookup = double(probes) / std::max<qsizetype>(1, hashes.size());
    qsizetype run = 0;
    // The second pass joins a run that wraps around the end. With 128 buckets and 126, 127, 0 and
    // 1 occupied, the first pass sees runs of two, and the second reaches four at pass 129.
    for (qsizetype pass = 0; pass < 2 * result.buckets; ++pass) {
        run = occupied[pass & mask] ? run + 1 : 0;
        result.longestRun = std::max(result.longestRun, std::min(run, result.buckets));
    }
    return result;
}

// The fastest of a few rounds, per key.
template<typename Task>
double fastestPerKey(qsizetype keys, Task task)
{
    // Interruptions only add time, so the minimum comes closest to the bare cost. The task runs
    // five times and must do the same work in each round.
    qint64 fastest = std::numeric_limits<qint64>::max();
    for (int round = 0; round < 5; ++round) {
        QElapsedTimer timer;
        timer.start();
        task();
        fastest = std::min(fastest, timer.nsecsElapsed());
    }
    return double(fastest) / std::max<qsizetype>(1, keys);
}

IndexHashProbe::Timing IndexHashProbe::time(const QList<QModelIndex> &indexes)
{
    Timing timing;
    timing.persistentNs = fastestPerKey(indexes.size(), [&indexes] {
        std::vector<QPersistentModelIndex> persistent;
        persistent.reserve(indexes.size());
        for (const QModelIndex &index : indexes)
            persistent.emplace_back(index);
        // Clearing within the task puts the release of the persistent indexes into the measured
        // time, and leaves none of them behind for the next round.
        persistent.clear();
    });
    // Both tables are filled once, outside the timed tasks, so the rounds below measure lookups
    // alone.
    QHash<QModelIndex, int> plain;
    QHash<MixedIndex, int> mixed;
    for (int i = 0; i < indexes.size(); ++i) {
        plain.insert(indexes.at(i), i);
        mixed.insert(MixedIndex{indexes.at(i)}, i);
    }
    timing.lookupNs = fastestPerKey(indexes.size(), [&] {
        qint64 sum = 0;
        for (const QModelIndex &index : indexes)
            sum += plain.value(index);
        sink = sink + sum;
    });
    timing.mixedLookupNs = fastestPerKey(indexes.size(), [&] {
        qint64 sum = 0;
        for (const QModelIndex &index : indexes)
            sum += mixed.value(MixedIndex{index});
        sink = sink + sum;
    });
    return timing;
}

void IndexHashProbe::report(const QString &keySet, Contender::Kind kind,
                            const QList<QModelIndex> &indexes)
{
    // The columns on buckets, homes and runs show the plain hash; of the mixed one only probes and
    // lookup time are printed.
    const Spread plain = spread(hashesOf(indexes, false));
    const Spread mixed = spread(hashesOf(indexes, true));
    const Timing timing = time(indexes);
    const auto fixed = [](double value, int precision) { return QString::number(value, 'f', precision); };
    m_out << "| " << keySet << " | " << Contender::name(kind) << " | " << countText(plain.keys)
          << " | " << countText(plain.buckets) << " | " << fixed(100 * plain.homesUsed, 1) << " % | "
          << fixed(plain.probesPerLookup, 2) << " | " << plain.longestRun << " | "
          << countText(plain.equalHashes) << " | "
          << fixed(mixed.probesPerLookup, 2) << " | " << fixed(timing.lookupNs, 1) << " / "
          << fixed(timing.mixedLookupNs, 1) << " | " << fixed(timing.persistentNs, 0) << " |\n";
    m_out.flush();
}

void IndexHashProbe::run(const Sizes &sizes)
{
    using Kind = Contender::Kind;
    m_out << "| keys | model | count | buckets | home buckets used | probes/lookup "
             "| longest run | equal hashes | probes/lookup, mixed hash "
             "| QHash lookup ns, plain / mixed | ns per new persistent index |\n"
          << "|---|---|--:|--:|--:|--:|--:|--:|--:|--:|--:|\n";
    const QList<TreeShape> shapes = buildShapes(sizes);
    for (Kind kind : {Kind::Tree, Kind::Standard}) {
        std::unique_ptr<Contender> level = Contender::make(kind);
        // A single top-level node holds the whole level, so all the keys reported below are
        // siblings and share one parent.
        level->build({1, sizes.wideLevel}, Contender::BuildStyle::Bulk);
        const QAbstractItemModel *model = level->model();
        report(QStringLiteral("one level of %1").arg(countText(sizes.wideLevel)), kind,
               childrenOf(model, model->index(0, 0)));

        std::unique_ptr<Contender> grid = Contender::make(kind);
        // The first shape serves as the grid, so buildShapes() must return at least one. The
        // indexes refer to the model, so each contender has to live through its reports.
        grid->build(shapes.first().fanOuts, Contender::BuildStyle::Bulk);
        report(QStringLiteral("every index of %1").arg(shapes.first().name), kind,
               everyIndex(grid->model()));
        report(QStringLiteral("the %1 top-level rows of %2").arg(sizes.gridTop).arg(shapes.first().name),
               kind, childrenOf(grid->model(), {}));

        std::unique_ptr<Contender> oneByOne = Contender::make(kind);
        // Same shape as the grid, but created node by node, to show whether the way of building
        // changes the spread.
        oneByOne->build(shapes.first().fanOuts, Contender::BuildStyle::OneByOne);
        report(QStringLiteral("every index of %1, built one at a time").arg(shapes.first().name),
               kind, everyIndex(oneByOne->model()));
    }
}
