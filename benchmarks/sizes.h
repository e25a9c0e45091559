// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLBENCH_SIZES_H
#define PLBENCH_SIZES_H

#include <QtCore/qlist.h>

// The sizes of every workload; scaled() shrinks or grows them all at once.
struct Sizes
{
    int gridTop = 1000;
    int gridChildren = 200;
    int binaryDepth = 17;
    int wideLevel = 100000;
    QList<int> levelWidths{1000, 10000, 100000};
    QList<int> chainDepths{25, 50, 100, 200};
    int callsPerPoint = 200000;
    int editParents = 100;
    int editChildren = 200;
    int editBlock = 10;
    int editOperations = 400;
    int persistentIndexes = 16;
    int shiftEdits = 200;
    int qmlNodes = 10000;
    QList<int> chainBuildDepths{10000, 30000, 100000};
    int siblingsBuilt = 100000;
    int treeViewTop = 1000;
    int treeViewChildren = 99;
    int treeViewEdits = 10;
    int qmlTasks = 100000;
    int treeViewChanges = 200;

    Sizes scaled(double factor) const;
};

#endif // PLBENCH_SIZES_H
