// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLSOAK_SOAKTALLY_H
#define PLSOAK_SOAKTALLY_H

#include <QtCore/qlist.h>
#include <QtCore/qstring.h>

// What a soak did: for each kind of operation how often it ran and how often
// it changed the forest (the rest were refused or had nothing to do), and
// what the models' trees looked like, sampled now and then.
class SoakTally
{
public:
    void countOperation(int kind, bool carriedOut);
    void sampleModel(qsizetype rows, int depth);
    void merge(const SoakTally &other);

    qint64 operations() const;
    qint64 carriedOut() const;
    qint64 carriedOut(int kind) const { return kind < m_counts.size() ? m_counts.at(kind).carriedOut : 0; }

    // The tree figures and one line per kind of operation, named by names.
    QString report(const QList<const char *> &names) const;

private:
    struct Count
    {
        qint64 run = 0;
        qint64 carriedOut = 0;
    };

    QList<Count> m_counts;
    qint64 m_samples = 0;
    qint64 m_rows = 0;
    qint64 m_depth = 0;
    qsizetype m_mostRows = 0;
    int m_deepest = 0;
};

#endif // PLSOAK_SOAKTALLY_H
