// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLSOAK_SOAKTALLY_H
#define PLSOAK_SOAKTALLY_H

#include <QtCore/qlist.h>
#include <QtCore/qmap.h>
#include <QtCore/qstringlist.h>
#include <QtCore/qstring.h>

// What a soak did: for each kind of operation how often it ran and how often
// it changed the forest (the rest were refused or had nothing to do), and
// what the models' trees looked like, sampled now and then.
class SoakTally
{
public:
    void countOperation(int kind, bool carriedOut);
    void sampleModel(qsizetype rows, int depth);
    // Disposals that handed over nodes standing elsewhere, and those nodes.
    void countHandOvers(const QPair<qint64, qint64> &handOvers)
    {
        m_handOvers.first += handOvers.first;
        m_handOvers.second += handOvers.second;
    }
    // A client fault shown on the tree model and on its twin (shared), or on
    // the twin only; message says where it was met.
    void countClientFailure(const QString &client, bool shared, const QString &message);
    // Adds other's figures; label goes before the places of its client faults.
    void merge(const SoakTally &other, const QString &label = QString());

    qint64 operations() const;
    qint64 carriedOut() const;
    qint64 carriedOut(int kind) const { return kind < m_counts.size() ? m_counts.at(kind).carriedOut : 0; }

    // The tree figures and one line per kind of operation, named by names.
    QString report(const QList<const char *> &names) const;
    // One line per client named, with its faults and the first one met.
    QString clientReport(const QStringList &clients) const;
    qint64 clientFailures() const;

private:
    struct Count
    {
        qint64 run = 0;
        qint64 carriedOut = 0;
    };

    struct ClientCount
    {
        qint64 shared = 0;
        qint64 twinOnly = 0;
        QString first;
    };

    QList<Count> m_counts;
    QMap<QString, ClientCount> m_clients;
    QPair<qint64, qint64> m_handOvers;
    qint64 m_samples = 0;
    qint64 m_rows = 0;
    qint64 m_depth = 0;
    qsizetype m_mostRows = 0;
    int m_deepest = 0;
};

#endif // PLSOAK_SOAKTALLY_H
