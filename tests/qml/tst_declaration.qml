// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

import QtQuick
import QtTest
import Pelorin.Models 1.0
import PLModelsTestSupport

TestCase {
    name: "Declaration"

    TreeModel {
        id: declared

        TreeNode {
            display: "A"
            TreeNode {
                display: "A1"
                TreeNode { display: "A1a" }
                TreeNode { display: "A1b" }
            }
            TreeNode { display: "A2" }
        }
        TreeNode { display: "B" }
        TreeNode {
            display: "C"
            TreeNode { display: "C1" }
        }
    }

    ModelWatch {
        id: watch
        model: declared
    }

    function test_declarationOrderIsRowOrder() {
        compare(watch.describe(), "A(A1(A1a A1b) A2) B C(C1)")
        compare(declared.rowCount(), 3)
        compare(declared.rootNodes.length, 3)
        compare(declared.rootNodes[2].childNodes[0].display, "C1")
    }

    Component {
        id: modelWithNodes
        TreeModel {
            TreeNode { display: "X"; TreeNode { display: "X1" } }
            TreeNode { display: "Y" }
        }
    }

    // Each declared node is appended to its parent once the parent stands in
    // the model: the rows arrive one by one, in declaration order.
    function test_createdTreeHasTheDeclaredRows() {
        const model = createTemporaryObject(modelWithNodes, this)
        verify(model)
        compare(model.rowCount(), 2)
        compare(model.rootNodes[0].childCount, 1)
        compare(model.rootNodes[0].childNodes[0].display, "X1")
        compare(model.rootNodes[0].model(), model)
        compare(model.rootNodes[0].childNodes[0].model(), model)
    }

    function test_rootNodeIsNoQmlType() {
        let error = ""
        try {
            Qt.createQmlObject("import Pelorin.Models; TreeModelRootNode {}", this, "rootnode.qml")
        } catch (e) {
            error = e.qmlErrors.map(qmlError => qmlError.message).join("\n")
        }
        compare(error, "TreeModelRootNode is not a type")
        const node = Qt.createQmlObject("import Pelorin.Models; TreeNode {}", this, "node.qml")
        verify(node)
        node.destroy()
    }
}
