// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLSOAK_CHOICESOURCE_H
#define PLSOAK_CHOICESOURCE_H

#include <QtCore/qglobal.h>

// Where a soak takes its decisions from: a seeded generator in the soak
// tests, the input bytes under the fuzzer. The same decisions give the same
// sequence of operations.
class ChoiceSource
{
public:
    virtual ~ChoiceSource() = default;

    // A number in 0 ... bound - 1; bound is at least 1.
    virtual quint32 below(quint32 bound) = 0;
    // True once the source has nothing more to say.
    virtual bool exhausted() const = 0;

    bool chance(quint32 percent) { return below(100) < percent; }
    qint64 between(qint64 low, qint64 high) { return low + qint64(below(quint32(high - low + 1))); }
};

#endif // PLSOAK_CHOICESOURCE_H
