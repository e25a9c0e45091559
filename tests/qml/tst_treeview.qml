// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

import QtQuick
import QtQuick.Controls
import QtTest
import Pelorin.Models
import PLModelsTestSupport

// A TreeModel declared in QML shown by Qt Quick's TreeView with the standard
// TreeViewDelegate. The tests read back what the view shows, one line per
// row: indentation by depth, the delegate's text, and "+" or "-" for a
// collapsed or expanded row with children.
TestCase {
    id: testCase
    name: "TreeView"
    width: 400
    height: 800
    when: windowShown

    Component {
        id: sceneComponent

        TreeView {
            id: view

            readonly property TreeModel treeModel: TreeModel {
                id: treeModel
                TreeNode {
                    id: nodeA
                    display: "A"
                    TreeNode {
                        id: nodeA1
                        display: "A1"
                        TreeNode { display: "A1a" }
                    }
                    TreeNode {
                        id: nodeA2
                        display: "A2"
                    }
                }
                TreeNode {
                    id: nodeB
                    display: "B"
                    TreeNode { display: "B1" }
                }
                TreeNode {
                    id: nodeC
                    display: "C"
                }
            }
            readonly property ModelWatch watch: ModelWatch {
                model: treeModel
            }
            readonly property Component nodeComponent: Component {
                TreeNode {}
            }
            readonly property TreeNode a: nodeA
            readonly property TreeNode a1: nodeA1
            readonly property TreeNode a2: nodeA2
            readonly property TreeNode b: nodeB
            readonly property TreeNode c: nodeC

            function node(name: string): TreeNode {
                return nodeComponent.createObject(treeModel, { display: name }) as TreeNode
            }

            anchors.fill: parent
            model: treeModel
            delegate: TreeViewDelegate {}
        }
    }

    function makeScene() {
        const scene = createTemporaryObject(sceneComponent, testCase)
        verify(scene)
        scene.watch.takeSignals()
        return scene
    }

    function rowText(item) {
        const marker = item.hasChildren ? (item.expanded ? " -" : " +") : ""
        return "  ".repeat(item.depth) + item.contentItem.text + marker
    }

    function delegateAt(view, row) {
        waitForItemPolished(view)
        const item = view.itemAtCell(Qt.point(0, row))
        verify(item, "no delegate for row " + row)
        return item
    }

    function shownRows(view) {
        const rows = []
        for (let row = 0; row < view.rows; ++row)
            rows.push(rowText(delegateAt(view, row)))
        return rows
    }

    function test_expandingShowsTheTree() {
        const view = makeScene()
        compare(shownRows(view), ["A +", "B +", "C"])
        view.expand(0)
        compare(shownRows(view), ["A -", "  A1 +", "  A2", "B +", "C"])
        view.expandRecursively()
        compare(shownRows(view), ["A -", "  A1 -", "    A1a", "  A2", "B -", "  B1", "C"])
        view.collapse(0)
        compare(shownRows(view), ["A +", "B -", "  B1", "C"])
    }

    function test_editThroughTheDelegateReachesTheNode() {
        const view = makeScene()
        view.expand(0)
        const item = delegateAt(view, 1)
        compare(rowText(item), "  A1 +")
        item.model.display = "renamed"
        compare(view.a1.display, "renamed")
        compare(view.watch.takeSignals(), ["data renamed [0]"])
        compare(shownRows(view), ["A -", "  renamed +", "  A2", "B +", "C"])

        view.a2.display = "from the node"
        compare(shownRows(view), ["A -", "  renamed +", "  from the node", "B +", "C"])
    }

    function test_structuralEditsFromQml() {
        const view = makeScene()
        view.expand(0)
        view.a.childNodes.push(view.node("X"))
        compare(shownRows(view), ["A -", "  A1 +", "  A2", "  X", "B +", "C"])

        view.a.childNodes[1] = view.node("Y")
        compare(shownRows(view), ["A -", "  A1 +", "  Y", "  X", "B +", "C"])

        verify(view.a.moveNode(0, 3))
        compare(shownRows(view), ["A -", "  Y", "  X", "  A1 +", "B +", "C"])

        view.a.childNodes.length = 1
        compare(shownRows(view), ["A -", "  Y", "B +", "C"])

        view.c.childNodes.push(view.a.childNodes[0])
        compare(shownRows(view), ["A", "B +", "C +"])

        view.treeModel.rootNodes = [view.c, view.a]
        compare(shownRows(view), ["C +", "A"])
        compare(view.watch.describe(), "C(Y) A")
    }

    // Qt 6.11's TreeView keeps the old text in delegates that an insertion
    // moved down, and they stay stale through the later edits (a stock
    // TreeView over a QStandardItemModel shows the same: Qt's fault). There
    // these comparisons are expected to fail, and fail the test once Qt
    // shows the rows right again.
    function compareShownAfterInsertion(view, expected) {
        const shown = shownRows(view)
        if (QtVersion.atLeast(6, 11))
            expectFailContinue("", "Qt 6.11's TreeView shows stale text in delegates moved down by an insertion")
        compare(shown, expected)
    }

    function test_structuralEditsFromCpp() {
        const view = makeScene()
        view.expand(0)
        NativeEdits.insertNodes(view.a, 1, ["N1", "N2"])
        compareShownAfterInsertion(view, ["A -", "  A1 +", "  N1", "  N2", "  A2", "B +", "C"])

        NativeEdits.removeNodes(view.a, 0, 2)
        compareShownAfterInsertion(view, ["A -", "  N2", "  A2", "B +", "C"])

        verify(NativeEdits.moveNodes(view.a, 1, 1, view.c, 0))
        compareShownAfterInsertion(view, ["A -", "  N2", "B +", "C +"])

        NativeEdits.setParentNode(view.b, view.a)
        compareShownAfterInsertion(view, ["A -", "  N2", "  B +", "C +"])

        NativeEdits.build(view.c, "D(D1)")
        view.expand(3)
        compareShownAfterInsertion(view, ["A -", "  N2", "  B +", "C -", "  A2", "  D +"])

        const root = view.a.parentNode()
        verify(NativeEdits.moveNodes(view.c, 1, 1, root, 0))
        compareShownAfterInsertion(view, ["D +", "A -", "  N2", "  B +", "C -", "  A2"])

        verify(NativeEdits.moveRows(view.treeModel, view.a, 1, 1, view.c, 0))
        compareShownAfterInsertion(view, ["D +", "A -", "  N2", "C -", "  B +", "  A2"])

        verify(NativeEdits.removeRows(view.treeModel, 0, 1, view.a))
        verify(NativeEdits.insertRows(view.treeModel, 2, 1, view.c))
        view.c.childNodes[2].display = "E"
        NativeEdits.insertNodes(root, 1, ["T"])
        compareShownAfterInsertion(view, ["D +", "T", "A", "C -", "  B +", "  A2", "  E"])
        compare(view.watch.describe(), "D(D1) T A C(B(B1) A2 E)")
    }
}
