// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLBENCH_RUNFIGURE_H
#define PLBENCH_RUNFIGURE_H

#include <QtCore/qlist.h>
#include <QtCore/qstring.h>

#include <algorithm>

// What a benchmark reports of repeated runs: the median, with the fastest
// and the slowest run as its spread.
struct RunFigure
{
    double median = 0;
    double fastest = 0;
    double slowest = 0;

    static RunFigure of(QList<double> times)
    {
        Q_ASSERT(!times.isEmpty());
        std::sort(times.begin(), times.end());
        return {times.at(times.size() / 2), times.constFirst(), times.constLast()};
    }

    // "median (fastest–slowest)", two decimals each.
    QString toString() const
    {
        return QStringLiteral("%1 (%2–%3)")
                .arg(QString::number(median, 'f', 2), QString::number(fastest, 'f', 2),
                     QString::number(slowest, 'f', 2));
    }
};

#endif // PLBENCH_RUNFIGURE_H
