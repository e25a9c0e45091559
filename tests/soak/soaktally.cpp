// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "soaktally.h"

#include <QtCore/qstringlist.h>

void SoakTally::countOperation(int kind, bool carriedOut)
{
    // The list grows on demand: a first operation of kind 18 makes 19 entries, and the kinds not
    // met yet stay at zero.
    if (kind >= m_counts.size())
        m_counts.resize(kind + 1);
    ++m_counts[kind].run;
    if (carriedOut)
        ++m_counts[kind].carriedOut;
}

void SoakTally::sampleModel(qsizetype rows, int depth)
{
    // Sums and maxima are kept rather than the samples themselves; report() divides the sums by
    // m_samples.
    ++m_samples;
    m_rows += rows;
    m_depth += depth;
    m_mostRows = qMax(m_mostRows, rows);
    m_deepest = qMax(m_deepest, depth);
}

void SoakTally::countClientFailure(const QString &client, bool shared, const QString &message)
{
    // A client met for the first time gets a zeroed entry here.
    ClientCount &count = m_clients[client];
    ++(shared ? count.shared : count.twinOnly);
    // The first message stays; later faults of the same client add to the counts alone.
    if (count.first.isEmpty())
        count.first = message;
}

qint64 SoakTally::clientFailures() const
{
    qint64 total = 0;
    for (const ClientCount &count : m_clients)
        total += count.shared + count.twinOnly;
    return total;
}

QString SoakTally::clientReport(const QStringList &clients) const
{
    QStringList lines;
    for (const QString &client : clients) {
        // value() answers a zeroed count for a client without faults and inserts nothing, so each
        // client asked for gets a line, in the caller's order.
        const ClientCount count = m_clients.value(client);
        QString line = QStringLiteral("  %1 %2 faults shared with the twin, %3 on the twin only")
                           .arg(client, -30).arg(count.shared, 6).arg(count.twinOnly, 6);
        if (!count.first.isEmpty())
            line += QStringLiteral("; first at ") + count.first;
        lines.append(line);
    }
    return lines.join(QLatin1Char('\n'));
}

// Sums are added and maxima compared, so merging round by round gives the same figures as one
// tally over the whole run, apart from the labels.
void SoakTally::merge(const SoakTally &other, const QString &label)
{
    countHandOvers(other.m_handOvers);
    for (auto it = other.m_clients.begin(); it != other.m_clients.end(); ++it) {
        ClientCount &count = m_clients[it.key()];
        count.shared += it->shared;
        count.twinOnly += it->twinOnly;
        // A fault merged earlier keeps its place; with rounds merged in order, the one shown comes
        // from the earliest round that met it.
        if (count.first.isEmpty() && !it->first.isEmpty())
            count.first = label + it->first;
    }
    // The lists can differ in length, as each reaches just to the highest kind its own tally has
    // counted.
    if (m_counts.size() < other.m_counts.size())
        m_counts.resize(other.m_counts.size());
    for (qsizetype kind = 0; kind < other.m_counts.size(); ++kind) {
        m_counts[kind].run += other.m_counts.at(kind).run;
        m_counts[kind].carriedOut += other.m_counts.at(kind).carriedOut;
    }
    m_samples += other.m_samples;
    m_rows += other.m_rows;
    m_depth += other.m_depth;
    m_mostRows = qMax(m_mostRows, other.m_mostRows);
    m_deepest = qMax(m_deepest, other.m_deepest);
}

// The sum of the runs of every kind; SoakWorld::step() also uses it to time its samples.
qint64 SoakTally::operations() const
{
    qint64 total = 0;
    for (const Count &count : m_counts)
        total += count.run;
    return total;
}

qint64 SoakTally::carriedOut() const
{
    qint64 total = 0;
    for (const Count &count : m_counts)
        total += count.carriedOut;
    return total;
}

QString SoakTally::report(const QList<const char *> &names) const
{
    // Both helpers answer 0 when nothing was counted, which avoids a division by zero. One of four
    // gives 25.0.
    const auto percent = [](qint64 part, qint64 whole) { return whole > 0 ? 100.0 * part / whole : 0.0; };
    // Two samples of 10 and 20 rows give a mean of 15.0.
    const auto mean = [this](qint64 sum) { return m_samples > 0 ? double(sum) / m_samples : 0.0; };
    QStringList lines;
    lines.append(QStringLiteral("trees: %1 rows per model on average (most %2), depth %3 on average (most %4), %5 samples")
                     .arg(mean(m_rows), 0, 'f', 1).arg(m_mostRows).arg(mean(m_depth), 0, 'f', 1)
                     .arg(m_deepest).arg(m_samples));
    lines.append(QStringLiteral("disposals: %1 found nodes standing outside the disposed subtree and handed over %2")
                     .arg(m_handOvers.first).arg(m_handOvers.second));
    lines.append(QStringLiteral("operations: %1 carried out of %2 (%3 %)")
                     .arg(carriedOut()).arg(operations()).arg(percent(carriedOut(), operations()), 0, 'f', 1));
    for (qsizetype kind = 0; kind < m_counts.size(); ++kind) {
        const Count &count = m_counts.at(kind);
        // A kind beyond the end of names is shown by its number.
        const QString name = kind < names.size() ? QString::fromLatin1(names.at(kind)) : QString::number(kind);
        lines.append(QStringLiteral("  %1 %2 run, %3 carried out (%4 %), %5 refused or idle")
                         .arg(name, -20).arg(count.run, 9).arg(count.carriedOut, 9)
                         .arg(percent(count.carriedOut, count.run), 5, 'f', 1).arg(count.run - count.carriedOut, 9));
    }
    return lines.join(QLatin1Char('\n'));
}
