// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLSOAK_VARIANTCOMPARE_H
#define PLSOAK_VARIANTCOMPARE_H

#include <QtCore/qstring.h>
#include <QtCore/qvariant.h>

// A value read back is right when it is the very value stored: same type and
// equal, so that an int 1 stored is not mistaken for a double 1.0 read.
inline bool sameValue(const QVariant &actual, const QVariant &expected)
{
    return actual.metaType() == expected.metaType() && actual == expected;
}

inline QString describeValue(const QVariant &value)
{
    if (!value.isValid())
        return QStringLiteral("invalid");
    return QStringLiteral("%1(\"%2\")").arg(QLatin1String(value.typeName()), value.toString());
}

#endif // PLSOAK_VARIANTCOMPARE_H
