// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

import QtQuick
import QtQuick.Controls
import Pelorin.Models

// The window of pysidetreeview.py: a declared plan in a TreeView, which the
// Python side edits through the model's item-model interface.
ApplicationWindow {
    width: 320
    height: 240
    visible: true

    TreeModel {
        id: plan
        objectName: "plan"

        TreeNode {
            display: "Pack"
            TreeNode { display: "Books" }
            TreeNode { display: "Dishes" }
        }
        TreeNode { display: "Move" }
    }

    TreeView {
        objectName: "view"
        anchors.fill: parent
        model: plan
        delegate: TreeViewDelegate {}
        Component.onCompleted: expand(0)
    }
}
