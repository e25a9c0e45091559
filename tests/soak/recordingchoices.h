// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLSOAK_RECORDINGCHOICES_H
#define PLSOAK_RECORDINGCHOICES_H

#include "randomchoices.h"

#include <QtCore/qbytearray.h>

// Seeded decisions that are also written down as the bytes from which
// ByteChoices makes the same decisions: a soak round run on them gives a
// fuzzer input that replays it.
class RecordingChoices : public ChoiceSource
{
public:
    explicit RecordingChoices(quint64 seed) : m_random(seed) { }

    quint32 below(quint32 bound) override
    {
        const quint32 value = m_random.below(bound);
        if (bound > 256)
            m_bytes.append(char((value >> 8) & 0xff));
        if (bound > 1)
            m_bytes.append(char(value & 0xff));
        return value;
    }
    bool exhausted() const override { return false; }

    const QByteArray &bytes() const { return m_bytes; }

private:
    RandomChoices m_random;
    QByteArray m_bytes;
};

#endif // PLSOAK_RECORDINGCHOICES_H
