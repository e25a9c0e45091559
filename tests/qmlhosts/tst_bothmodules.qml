// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

import QtQuick
import QtTest
import Pelorin.Models
import Pelorin.Models.Editing

// Both modules in a host that links neither library: qmltestrunner finds
// them through the import path, each through the plugin its qmldir names.
TestCase {
    name: "BothModules"

    TreeModel {
        id: plan
        roles: ["owner"]

        TreeNode {
            id: design
            property string owner: "Ada"
            display: "Design"
            TreeNode { display: "Proposal" }
        }
        TreeNode {
            id: build
            display: "Build"
        }
    }

    function test_declaredTree() {
        compare(plan.rowCount(), 2)
        compare(plan.data(plan.index(0, 0), 257), "Ada")
        compare(design.childNodes.length, 1)
    }

    function test_editingModule() {
        compare(design.TreeInfo.childCount, 1)
        verify(TreeEditing.move(build, design, -1))
        compare(design.TreeInfo.childCount, 2)
        compare(build.TreeInfo.depth, 1)
        compare(TreeEditing.nodeAt(plan.index(1, 0, plan.index(0, 0))), build)
    }
}
