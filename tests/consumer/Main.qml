// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

import QtQml
import Pelorin.Models
import Pelorin.Models.Editing

// Builds and reshapes a plan with both modules, prints it and ends the
// program: status 0 when the plan came out as expected, 1 otherwise.
QtObject {
    id: app

    property TreeModel plan: TreeModel {
        TreeNode {
            id: design
            display: "Design"
            TreeNode { display: "Proposal" }
        }
        TreeNode {
            id: build
            display: "Build"
        }
    }

    function outline(nodes: list<TreeNode>, depth: int): string {
        let text = ""
        for (let row = 0; row < nodes.length; ++row) {
            const node = nodes[row]
            text += "  ".repeat(depth) + "- " + node.display + " (" + TreeEditing.info(node).childCount + ")\n"
            text += outline(node.childNodes, depth + 1)
        }
        return text
    }

    Component.onCompleted: {
        TreeEditing.move(build, plan, 0)
        TreeEditing.insert(Qt.createQmlObject('import Pelorin.Models; TreeNode { display: "Review" }', design),
                           design)
        const text = outline(plan.rootNodes, 0)
        console.log("plan:\n" + text)
        Qt.exit(text === "- Build (0)\n- Design (2)\n  - Proposal (0)\n  - Review (0)\n" ? 0 : 1)
    }
}
