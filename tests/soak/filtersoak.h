// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLSOAK_FILTERSOAK_H
#define PLSOAK_FILTERSOAK_H

#include "filterwatch.h"
#include "soakworld.h"

#include <QtCore/qstring.h>

// A soak world with a FilterWatch on its models: random operations from
// every route of the library, random changes of the proxies' filter and
// order, and after each step the proxies compared with the reference.
struct FilterSoak
{
    quint64 seed = 1;
    qint64 operations = 1000;
    SoakWorld::Limits limits;
    FilterWatch::Proxy proxy = FilterWatch::Proxy::TreeFilterModel;
    bool trace = false;
    // False: the proxies' rows are read but not compared (see FilterWatch).
    bool compare = true;

    struct Result
    {
        bool passed = false;
        qint64 operations = 0;
        qint64 checks = 0;
        QString failure;
    };
    Result run() const;
};

#endif // PLSOAK_FILTERSOAK_H
