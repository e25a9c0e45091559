// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

import QtQml
import Pelorin.Models
import Pelorin.Models.Editing

TreeModel {
    roles: ["owner"]

    TreeNode {
        display: "Design"

        TreeNode {
            property string owner: "Ada"
            display: "Proposal"
        }
    }
    TreeNode {
        id: build
        display: "Build"
    }

    // The editing module, installed beside the core module, moves Build to
    // the front; the core's moveNode() then changes nothing.
    Component.onCompleted: {
        TreeEditing.move(build, build.parentNode(), 0)
        build.parentNode().moveNode(0, 0)
    }
}
