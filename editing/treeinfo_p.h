// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PL_TREEINFO_P_H
#define PL_TREEINFO_P_H

//
//  W A R N I N G
//  -------------
//
// This file is not part of the PLModelsEditing API. It exists purely as an
// implementation detail. This header file may change from version to
// version without notice, or even be removed.
//

#include "treeinfo.h"

namespace Pl {

class TreeInfoPrivate
{
public:
    explicit TreeInfoPrivate(TreeInfo *q, TreeNode *node);

    // The node's values as they are now.
    int currentChildCount() const;
    int currentRow() const;
    int currentDepth() const;
    // What may have changed since the last announcement: the number of
    // children, or the place (row and depth).
    enum Change : quint8 { CountChange = 1, PlaceChange = 2 };
    // Compares the values that may have changed with those last announced
    // and announces the differences.
    void announceChanges(quint8 changes);

    TreeInfo *q_ptr;
    // Null once the node is destroyed.
    TreeNode *node;
    // The values last announced.
    int childCount = 0;
    int row = -1;
    int depth = -1;

    // Kept by the thread's TreeInfoRegistry: the parent among whose
    // children's infos this one is listed (null: in no list), the row it is
    // listed by there, and what it waits to announce (Change flags; none
    // while it waits for nothing).
    const TreeNode *listedUnder = nullptr;
    qsizetype listedRow = -1;
    quint8 pending = 0;
};

} // namespace Pl

#endif // PL_TREEINFO_P_H
