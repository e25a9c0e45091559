// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLSOAK_SOAKREPORT_H
#define PLSOAK_SOAKREPORT_H

#include <QtCore/qstring.h>

class SoakWorld;

// Prints what a failing soak needs to be replayed: the failure, the
// operations up to and including the one that failed (the shortest failing
// prefix, since every operation is checked) and the command that replays it.
// While armed it also prints that report when the process dies of a fatal Qt
// message (QAbstractItemModelTester in fatal mode), a crash signal or a
// sanitizer error.
class SoakReport
{
public:
    static void arm(const SoakWorld *world, const QString &replay);
    static void disarm();
    static void print(const SoakWorld &world, const QString &replay, const QString &failure);
};

#endif // PLSOAK_SOAKREPORT_H
