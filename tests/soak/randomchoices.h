// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLSOAK_RANDOMCHOICES_H
#define PLSOAK_RANDOMCHOICES_H

#include "choicesource.h"

// Decisions from a seeded generator (splitmix64): the same seed gives the same
// decisions on every machine.
class RandomChoices : public ChoiceSource
{
public:
    explicit RandomChoices(quint64 seed) : m_state(seed) { }

    quint32 below(quint32 bound) override { return quint32(next() % bound); }
    bool exhausted() const override { return false; }

private:
    quint64 next()
    {
        quint64 z = (m_state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }

    quint64 m_state;
};

#endif // PLSOAK_RANDOMCHOICES_H
