// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

import QtQuick
import QtTest
import Pelorin.Models
import PLModelsTestSupport

// What QML can call on a node: moveNode with and without a count, model()
// and parentNode(), also on the root node that a top-level node answers as
// its parent.
TestCase {
    id: testCase
    name: "Invokables"

    Component {
        id: treeComponent
        TreeModel {
            TreeNode {
                display: "A"
                TreeNode { display: "A1" }
                TreeNode { display: "A2" }
                TreeNode { display: "A3" }
                TreeNode { display: "A4" }
            }
            TreeNode { display: "B" }
        }
    }

    Component {
        id: watchComponent
        ModelWatch {}
    }

    Component {
        id: nodeComponent
        TreeNode {}
    }

    function watched(model) {
        return createTemporaryObject(watchComponent, testCase, { model: model })
    }

    // Destination rows count before the move, as in the item-model
    // interface: moveNode(0, 2) puts A1 behind A2.
    function test_moveNode() {
        const model = createTemporaryObject(treeComponent, testCase)
        const watch = watched(model)
        const a = model.rootNodes[0]

        verify(a.moveNode(0, 2))
        compare(watch.takeSignals(), ["move A 0..0 -> A 2"])
        compare(watch.describe(), "A(A2 A1 A3 A4) B")

        verify(a.moveNode(0, 4, 2))
        compare(watch.takeSignals(), ["move A 0..1 -> A 4"])
        compare(watch.describe(), "A(A3 A4 A2 A1) B")

        verify(a.moveNode(3, 0))
        compare(watch.describe(), "A(A1 A3 A4 A2) B")
        watch.takeSignals()

        verify(!a.moveNode(1, 1))
        verify(!a.moveNode(0, 1, 1))
        verify(!a.moveNode(3, -1))
        compare(watch.takeSignals(), [])
        compare(watch.describe(), "A(A1 A3 A4 A2) B")

        verify(model.rootNodes[0].parentNode().moveNode(1, 0))
        compare(watch.takeSignals(), ["move root 1..1 -> root 0"])
    }

    function test_modelAndParentNode() {
        const model = createTemporaryObject(treeComponent, testCase)
        const a = model.rootNodes[0]
        const a1 = a.childNodes[0]
        compare(a1.parentNode(), a)
        compare(a1.model(), model)
        compare(a.model(), model)

        const root = a.parentNode()
        verify(root !== null)
        compare(root.model(), model)
        compare(root.parentNode(), null)
        compare(root.childCount, 2)
        compare(root.childNodes[0], a)
        compare(model.rootNodes[1], root.childNodes[1])

        const detached = createTemporaryObject(nodeComponent, testCase)
        compare(detached.model(), null)
        compare(detached.parentNode(), null)
    }

    // The root node stands for no row: its values are its own and reach no
    // view.
    function test_rootNodeValuesStayOffTheModel() {
        const model = createTemporaryObject(treeComponent, testCase)
        const watch = watched(model)
        const root = model.rootNodes[0].parentNode()
        root.display = "root value"
        compare(root.display, "root value")
        compare(watch.takeSignals(), [])
    }
}
