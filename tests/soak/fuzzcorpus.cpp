// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

// Writes seed inputs for the fuzzer into a directory: for each kind of
// operation the shortest seeded sequence that carries it out, one for each
// way a slot edits a move's destination, and a few whole sequences of the
// fuzzer's length.
//
//   fuzzcorpus DIRECTORY

#include "fuzzersettings.h"
#include "recordingchoices.h"
#include "sloteditwatch.h"
#include "soakworld.h"

#include <QtCore/qcoreapplication.h>
#include <QtCore/qdir.h>
#include <QtCore/qfile.h>

#include <cstdio>
#include <functional>
#include <iterator>

namespace {

bool writeInput(const QDir &directory, const QString &name, const QByteArray &bytes)
{
    QFile file(directory.filePath(name));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

using Goal = std::function<bool(const SoakWorld &)>;

// The bytes of a seeded sequence up to the first operation after which the
// world reached goal, or nothing when it never did.
QByteArray sequenceReaching(const Goal &goal, quint64 seed)
{
    RecordingChoices choices(seed);
    SoakWorld world(choices, FuzzerSettings::limits());
    world.setFullCheckInterval(FuzzerSettings::fullCheckInterval);
    if (!world.populate())
        return {};
    for (int done = 0; done < FuzzerSettings::maximumOperations; ++done) {
        if (!world.step())
            return {};
        if (goal(world))
            return choices.bytes();
    }
    return {};
}

// The shortest among the first 200 seeds; for a rare goal the first that
// reaches it at all.
bool writeShortest(const QDir &directory, const QString &name, const Goal &goal)
{
    QByteArray shortest;
    for (quint64 seed = 1; seed <= 5000 && (seed <= 200 || shortest.isEmpty()); ++seed) {
        const QByteArray bytes = sequenceReaching(goal, seed);
        if (!bytes.isEmpty() && (shortest.isEmpty() || bytes.size() < shortest.size()))
            shortest = bytes;
    }
    if (shortest.isEmpty() || !writeInput(directory, name, shortest)) {
        std::fprintf(stderr, "fuzzcorpus: no input for %s\n", qPrintable(name));
        return false;
    }
    return true;
}

QString fileName(const char *operation)
{
    QString name = QStringLiteral("op-") + QString::fromLatin1(operation);
    for (QChar &c : name) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('-'))
            c = QLatin1Char('-');
    }
    return name;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzzcorpus DIRECTORY\n");
        return 2;
    }
    const QDir directory(QString::fromLocal8Bit(argv[1]));
    const QList<const char *> &names = SoakWorld::operationNames();
    int missing = 0;
    for (int kind = 0; kind < names.size(); ++kind) {
        const Goal carriedOut = [kind](const SoakWorld &world) { return world.tally().carriedOut(kind) > 0; };
        missing += writeShortest(directory, fileName(names.at(kind)), carriedOut) ? 0 : 1;
    }
    // Slots that edit a move's destination: rare shapes in small forests.
    const char *const destinationEdits[] = {"deletes", "detaches", "moves"};
    static_assert(std::size(destinationEdits) == SlotEditWatch::DestinationEditKinds);
    for (int kind = 0; kind < SlotEditWatch::DestinationEditKinds; ++kind) {
        const Goal edited = [kind](const SoakWorld &world) { return world.destinationSlotEdits(kind) > 0; };
        const QString name = QStringLiteral("slot-%1-a-destination-row").arg(QLatin1String(destinationEdits[kind]));
        missing += writeShortest(directory, name, edited) ? 0 : 1;
    }
    for (quint64 seed = 1; seed <= 8; ++seed) {
        RecordingChoices choices(seed * 7919);
        SoakWorld world(choices, FuzzerSettings::limits());
        bool passed = world.populate();
        for (int done = 0; passed && done < FuzzerSettings::maximumOperations; ++done)
            passed = world.step();
        if (!passed)
            std::fprintf(stderr, "fuzzcorpus: sequence %llu failed: %s\n", qulonglong(seed), qPrintable(world.failure()));
        if (!passed || !writeInput(directory, QStringLiteral("sequence-%1").arg(seed), choices.bytes()))
            ++missing;
    }
    return missing == 0 ? 0 : 1;
}
