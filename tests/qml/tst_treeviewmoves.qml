// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

import QtQuick
import QtQuick.Controls
import QtTest
import Pelorin.Models
import Pelorin.Models.Editing
import PLModelsTestSupport

// Qt Quick's TreeView misplaces rows moved into a node that it shows
// expanded but empty: they appear above their new parent. The first test
// shows the fault in Qt itself, on a hand-written model without the library;
// the others check TreeEditing.editInView(), which collapses such a node
// around the edit, with the assignments that leave a node empty on the way.
TestCase {
    id: testCase
    name: "TreeViewMoves"
    width: 400
    height: 400
    when: windowShown

    Component {
        id: tinyViewComponent

        TreeView {
            anchors.fill: parent
            model: EmptiedParentModel {}
            delegate: TreeViewDelegate {}
        }
    }

    Component {
        id: sceneComponent

        TreeView {
            id: view

            readonly property TreeModel treeModel: TreeModel {
                id: treeModel
                TreeNode {
                    id: nodeA
                    display: "A"
                    TreeNode { display: "A1" }
                }
                TreeNode {
                    id: nodeB
                    display: "B"
                    TreeNode { id: nodeB1; display: "B1" }
                }
                TreeNode {
                    id: nodeC
                    display: "C"
                    TreeNode {
                        id: nodeC1
                        display: "C1"
                        TreeNode { display: "C1a" }
                    }
                }
            }
            readonly property ModelWatch watch: ModelWatch {
                model: treeModel
            }
            readonly property TreeNode a: nodeA
            readonly property TreeNode b: nodeB
            readonly property TreeNode b1: nodeB1
            readonly property TreeNode c: nodeC
            readonly property TreeNode c1: nodeC1
            readonly property TreeModel otherModel: TreeModel {
                TreeNode { display: "X" }
            }

            anchors.fill: parent
            model: treeModel
            delegate: TreeViewDelegate {}
        }
    }

    // One line per row the view shows: the indentation of its depth, then
    // its text.
    function shownRows(view) {
        waitForItemPolished(view)
        const rows = []
        for (let row = 0; row < view.rows; ++row) {
            const item = view.itemAtCell(Qt.point(0, row))
            verify(item, "no delegate for row " + row)
            rows.push("  ".repeat(item.depth) + item.contentItem.text)
        }
        return rows
    }

    function test_qtMisplacesRowsMovedIntoAnEmptiedNode() {
        const view = createTemporaryObject(tinyViewComponent, testCase)
        view.expandRecursively()
        compare(shownRows(view), ["A", "  A1", "B"])
        view.model.removeA1()
        compare(shownRows(view), ["A", "B"])
        view.model.moveBIntoA()
        const rows = shownRows(view)
        expectFail("", "Qt's TreeView keeps A marked expanded once its last row is removed, and "
                   + "places rows moved into it from an invalid last-child index, at the top "
                   + "(seen with Qt 6.4.2, 6.8.2 and 6.11.2). Once this passes, the remedy in "
                   + "TreeEditing.editInView() can go.")
        compare(rows, ["A", "  B"])
    }

    // What editInView() does, on the same model: collapsing the emptied node
    // around the move gives the right rows.
    function test_collapsingAroundTheMoveShowsTheRightRows() {
        const view = createTemporaryObject(tinyViewComponent, testCase)
        view.expandRecursively()
        view.model.removeA1()
        shownRows(view)
        view.collapse(0)
        view.model.moveBIntoA()
        view.expand(0)
        compare(shownRows(view), ["A", "  B"])
    }

    // The rows the model says the view should show: each node, and below
    // it its children when the view shows the node expanded. Which nodes
    // stay expanded across a move differs between Qt versions; where the
    // rows stand does not.
    function modelRows(view, parentNode, depth) {
        let rows = []
        for (const node of TreeEditing.children(parentNode)) {
            rows.push("  ".repeat(depth) + node.display)
            const row = view.rowAtIndex(TreeEditing.indexOf(node))
            if (node.childCount > 0 && view.isExpanded(row))
                rows = rows.concat(modelRows(view, node, depth + 1))
        }
        return rows
    }

    function test_editsIntoAnEmptiedNode_data() {
        return [
            { tag: "emptied, then a node pushed", target: scene => scene.a,
              empty: scene => { scene.a.childNodes.length = 0 },
              edit: scene => scene.a.childNodes.push(scene.b1),
              rows: ["A", "  B1", "B", "C", "  C1", "    C1a"], tree: "A(B1) B C(C1(C1a))" },
            { tag: "a list of nodes from elsewhere assigned", target: scene => scene.a,
              edit: scene => { scene.a.childNodes = [scene.b1, scene.c] },
              tree: "A(B1 C(C1(C1a))) B" },
            { tag: "emptied, then moved in through TreeEditing", target: scene => scene.a,
              empty: scene => TreeEditing.remove(scene.a.childNodes[0]),
              edit: scene => TreeEditing.move(scene.c, scene.a),
              tree: "A(C(C1(C1a))) B(B1)" },
            { tag: "a node that is not expanded stays so", target: scene => scene.b,
              empty: scene => TreeEditing.move(scene.b1, scene.a),
              edit: scene => { scene.b.childNodes = [scene.c] },
              rows: ["A", "  A1", "  B1", "B"], tree: "A(A1 B1) B(C(C1(C1a)))" },
        ]
    }

    function test_editsIntoAnEmptiedNode(data) {
        const scene = createTemporaryObject(sceneComponent, testCase)
        scene.expandRecursively()
        compare(shownRows(scene), ["A", "  A1", "B", "  B1", "C", "  C1", "    C1a"])
        if (data.empty) {
            data.empty(scene)
            shownRows(scene)
        }
        const target = data.target(scene)
        const expanded = scene.isExpanded(scene.rowAtIndex(TreeEditing.indexOf(target)))
        TreeEditing.editInView(scene, target, () => data.edit(scene))
        const rows = shownRows(scene)
        compare(rows, modelRows(scene, scene.treeModel, 0))
        if (data.rows)
            compare(rows, data.rows)
        compare(scene.isExpanded(scene.rowAtIndex(TreeEditing.indexOf(target))), expanded)
        compare(scene.watch.describe(), data.tree)
    }

    // Moving a node's last children out, unlike removing them, collapses
    // the node in the view: rows moved in afterwards need no remedy.
    function test_movingTheLastChildOutLeavesNothingToRemedy() {
        const scene = createTemporaryObject(sceneComponent, testCase)
        scene.expandRecursively()
        shownRows(scene)
        verify(TreeEditing.move(scene.a.childNodes[0], scene.b))
        compare(scene.isExpanded(scene.rowAtIndex(TreeEditing.indexOf(scene.a))), false)
        verify(TreeEditing.move(scene.c, scene.a))
        const rows = shownRows(scene)
        compare(rows, modelRows(scene, scene.treeModel, 0))
        compare(rows, ["A", "B", "  B1", "  A1"])
        compare(scene.watch.describe(), "A(C(C1(C1a))) B(B1 A1)")
    }

    // Whatever the edit destroys, editInView() reads nothing of it after the
    // edit and expands only what is still shown.
    function test_editsThatDestroyWhatTheViewShows_data() {
        return [
            { tag: "the expanded target", edit: scene => NativeEdits.destroyNow(scene.a),
              rows: ["B", "  B1", "C", "  C1", "    C1a"] },
            { tag: "the target's parent", target: scene => scene.c1,
              edit: scene => NativeEdits.destroyNow(scene.c), rows: ["A", "  A1", "B", "  B1"] },
            { tag: "the model", edit: scene => NativeEdits.destroyNow(scene.treeModel) },
            { tag: "the view", edit: scene => NativeEdits.destroyNow(scene) },
            { tag: "the view's model, after another was assigned",
              edit: scene => { const old = scene.treeModel; scene.model = scene.otherModel
                               NativeEdits.destroyNow(old) },
              rows: ["X"] },
        ]
    }

    function test_editsThatDestroyWhatTheViewShows(data) {
        const scene = createTemporaryObject(sceneComponent, testCase)
        scene.expandRecursively()
        shownRows(scene)
        const target = data.target ? data.target(scene) : scene.a
        const seen = scene.isExpanded(scene.rowAtIndex(TreeEditing.indexOf(target)))
        verify(seen)
        const holder = { scene: scene }
        compare(TreeEditing.editInView(scene, target, () => { data.edit(holder.scene); return "done" }),
                "done")
        if (data.rows)
            compare(shownRows(scene), data.rows)
    }

    function test_editInViewWarnsAboutWhatItCannotUse() {
        const scene = createTemporaryObject(sceneComponent, testCase)
        scene.expandRecursively()
        for (const edit of [42, undefined, "TreeEditing.remove(a)"]) {
            ignoreWarning(/TreeEditing.editInView: the edit is not a function; nothing is done/)
            compare(TreeEditing.editInView(scene, scene.a, edit), undefined)
        }
        compare(scene.isExpanded(0), true)
        compare(scene.watch.describe(), "A(A1) B(B1) C(C1(C1a))")
        ignoreWarning(/TreeEditing.editInView: a .* is no TreeView; the edit runs without it/)
        compare(TreeEditing.editInView(scene.treeModel, scene.a, () => TreeEditing.remove(scene.b1)), true)
        compare(scene.watch.describe(), "A(A1) B C(C1(C1a))")
    }

    function test_editInViewPassesResultsAndErrors() {
        const scene = createTemporaryObject(sceneComponent, testCase)
        compare(TreeEditing.editInView(scene, scene.a, () => 42), 42)
        compare(TreeEditing.editInView(null, null, () => "no view"), "no view")
        let caught = ""
        try {
            TreeEditing.editInView(scene, scene.a, () => { throw new Error("inside") })
        } catch (error) {
            caught = error.message
        }
        compare(caught, "inside")
        compare(scene.isExpanded(0), false)
    }
}
