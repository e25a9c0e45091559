// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

import QtQuick
import QtTest
import Pelorin.Models
import PLModelsTestSupport

// Declared nodes destroyed from QML while their tree hangs under a model:
// the parent's list loses them with a remove notification, and the model
// stays consistent for the model tester and for later edits.
TestCase {
    id: testCase
    name: "NodeLifetime"

    Component {
        id: fixtureComponent

        QtObject {
            readonly property TreeModel model: TreeModel {
                id: treeModel
                TreeNode {
                    id: nodeA
                    display: "A"
                    TreeNode {
                        id: nodeA1
                        display: "A1"
                        TreeNode { display: "A1a" }
                        TreeNode { display: "A1b" }
                    }
                    TreeNode {
                        id: nodeA2
                        display: "A2"
                    }
                }
                TreeNode {
                    id: nodeB
                    display: "B"
                }
            }
            readonly property ModelWatch watch: ModelWatch {
                model: treeModel
            }
            readonly property TreeNode a: nodeA
            readonly property TreeNode a1: nodeA1
            readonly property TreeNode a2: nodeA2
            readonly property TreeNode b: nodeB
        }
    }

    function makeFixture() {
        const fixture = createTemporaryObject(fixtureComponent, testCase)
        verify(fixture)
        compare(fixture.watch.describe(), "A(A1(A1a A1b) A2) B")
        fixture.watch.takeSignals()
        return fixture
    }

    function test_destroyChild() {
        const f = makeFixture()
        f.a2.destroy()
        tryVerify(() => f.a2 === null)
        compare(f.watch.takeSignals(), ["remove A 1..1"])
        compare(f.watch.describe(), "A(A1(A1a A1b)) B")
        compare(f.a.childCount, 1)
    }

    // The node goes with its declared children; the rows behind it move up.
    function test_destroyNodeWithChildren() {
        const f = makeFixture()
        f.a1.destroy()
        tryVerify(() => f.a1 === null)
        compare(f.watch.takeSignals(), ["remove A 0..0"])
        compare(f.watch.describe(), "A(A2) B")
        compare(f.a.childCount, 1)
        f.a.childNodes.push(f.b)
        compare(f.watch.describe(), "A(A2 B)")
    }

    function test_destroyTopLevelNode() {
        const f = makeFixture()
        f.a.destroy()
        tryVerify(() => f.a === null)
        compare(f.watch.takeSignals(), ["remove root 0..0"])
        compare(f.watch.describe(), "B")
        compare(f.model.rowCount(), 1)
    }

    Component {
        id: taskComponent
        TreeNode { display: "new" }
    }

    function rowOf(node) {
        const siblings = node.parentNode().childNodes
        for (let row = 0; row < siblings.length; ++row) {
            if (siblings[row] === node)
                return row
        }
        return -1
    }

    // The recipes of docs/qml.md in a row: a node made with A as its owner
    // and a node declared in A are outdented out of A, then A is removed.
    // Both stand elsewhere by then and survive A.
    function test_outdentedNodesSurviveTheirRemovedOwner() {
        const f = makeFixture()
        const task = taskComponent.createObject(f.a, { display: "T" }) as TreeNode
        f.a.childNodes.push(task)
        const root = f.a.parentNode()
        for (const node of [task, f.a2]) {
            const target = rowOf(f.a) + 1
            root.childNodes.push(node)
            root.moveNode(root.childCount - 1, target)
        }
        compare(f.watch.describe(), "A(A1(A1a A1b)) A2 T B")
        root.moveNode(rowOf(f.a), -1)
        root.childNodes.length = root.childNodes.length - 1
        tryVerify(() => f.a === null)
        compare(f.watch.describe(), "A2 T B")
        verify(f.a2 !== null)
        compare(task.display, "T")
    }

    // Destroying the model takes every declared node with it.
    function test_destroyModel() {
        const f = makeFixture()
        f.model.destroy()
        tryVerify(() => f.model === null)
        verify(f.a2 === null)
        verify(f.b === null)
    }
}
