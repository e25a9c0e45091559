// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

import Pelorin.Models

// One task of the plan. The model's roles "done" and "priority" read these
// properties, and announce their changes to the views: the delegate ticks a
// task off and changes its priority by writing the properties.
TreeNode {
    property bool done: false
    property string priority: "normal"

    function cyclePriority() {
        priority = priority === "normal" ? "high" : priority === "high" ? "low" : "normal"
    }
}
