// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

import Pelorin.Models

// A folder of a tree loaded as it is expanded: hasMore says that its
// children are still to be asked for.
TreeNode {
    property bool hasMore: false
}
