// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "workload.h"

#include <QtCore/qlocale.h>

// Turns the configured sizes into tree shapes and counts their nodes level by level, each level
// being the one above times its fan-out: {1, 2, 2} gives 1 + 2 + 4 = 7.
qsizetype TreeShape::nodeCount() const
{
    qsizetype total = 0;
    qsizetype level = 1;
    for (int fanOut : fanOuts) {
        level *= fanOut;
        total += level;
    }
    return total;
}

QString TreeShape::size() const
{
    return QStringLiteral("%1 nodes").arg(countText(nodeCount()));
}

QString countText(qint64 count)
{
    QLocale english(QLocale::English);
    return english.toString(count);
}

QList<TreeShape> buildShapes(const Sizes &sizes)
{
    // A single root and then doublings: depth 4 gives {1, 2, 2, 2}, or 15 nodes. The depth must be
    // at least 1.
    QList<int> binary(sizes.binaryDepth - 1, 2);
    binary.prepend(1);
    return {
        {QStringLiteral("%1×%2").arg(sizes.gridTop).arg(sizes.gridChildren),
         {sizes.gridTop, sizes.gridChildren}},
        {QStringLiteral("binary, depth %1").arg(sizes.binaryDepth), binary},
        {QStringLiteral("%1 wide, one child each").arg(countText(sizes.wideLevel)),
         {sizes.wideLevel, 1}},
    };
}
