// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLSOAK_BYTECHOICES_H
#define PLSOAK_BYTECHOICES_H

#include "choicesource.h"

#include <cstddef>
#include <cstdint>

// Decisions read from a byte string, as a fuzzer hands it over: one byte per
// decision below 256, two above. Past the end every decision is 0.
class ByteChoices : public ChoiceSource
{
public:
    ByteChoices(const uint8_t *data, size_t size) : m_data(data), m_size(size) { }

    quint32 below(quint32 bound) override
    {
        if (bound <= 1)
            return 0;
        quint32 value = take();
        if (bound > 256)
            value = (value << 8) | take();
        return value % bound;
    }
    bool exhausted() const override { return m_position >= m_size; }

private:
    quint32 take() { return m_position < m_size ? m_data[m_position++] : 0; }

    const uint8_t *m_data;
    size_t m_size;
    size_t m_position = 0;
};

#endif // PLSOAK_BYTECHOICES_H
