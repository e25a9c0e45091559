// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "sizes.h"

#include <algorithm>
#include <cmath>

// Derives a smaller or larger set of sizes from one factor, which must be above zero because its
// logarithm is taken. scale() rounds to the nearest integer and never goes below the given least
// value. chainDepths, editBlock and persistentIndexes keep their values.
static int scale(int value, double factor, int least)
{
    return std::max(least, int(std::lround(value * factor)));
}

Sizes Sizes::scaled(double factor) const
{
    Sizes sizes = *this;
    // Two sizes that multiply each take the square root: factor 0.25 gives 500 × 100 rows, a
    // quarter of 1000 × 200.
    sizes.gridTop = scale(gridTop, std::sqrt(factor), 2);
    sizes.gridChildren = scale(gridChildren, std::sqrt(factor), 2);
    // One level more doubles a binary tree, so the factor adds its logarithm: 0.25 turns 17 into
    // 15.
    sizes.binaryDepth = std::clamp(int(std::lround(binaryDepth + std::log2(factor))), 3, 24);
    sizes.wideLevel = scale(wideLevel, factor, 2);
    for (int &width : sizes.levelWidths)
        width = scale(width, factor, 2);
    sizes.callsPerPoint = scale(callsPerPoint, factor, 10);
    sizes.editParents = scale(editParents, std::sqrt(factor), 2);
    // The floor follows the unscaled editBlock: 2 * 10 + 2 = 22 children.
    sizes.editChildren = scale(editChildren, std::sqrt(factor), 2 * editBlock + 2);
    sizes.editOperations = scale(editOperations, factor, 4);
    sizes.qmlNodes = scale(qmlNodes, factor, 10);
    sizes.qmlTasks = scale(qmlTasks, factor, 10);
    sizes.treeViewChanges = scale(treeViewChanges, std::sqrt(factor), 2);
    sizes.shiftEdits = scale(shiftEdits, std::sqrt(factor), 2);
    for (int &depth : sizes.chainBuildDepths)
        depth = scale(depth, factor, 2);
    sizes.siblingsBuilt = scale(siblingsBuilt, factor, 2);
    sizes.treeViewTop = scale(treeViewTop, std::sqrt(factor), 2);
    sizes.treeViewChildren = scale(treeViewChildren, std::sqrt(factor), 1);
    sizes.treeViewEdits = scale(treeViewEdits, std::sqrt(factor), 2);
    return sizes;
}
