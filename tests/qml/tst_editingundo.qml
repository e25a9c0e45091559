// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

import QtQuick
import QtQuick.Controls
import QtTest
import Pelorin.Models
import Pelorin.Models.Editing
import PLModelsTestSupport

// TreeUndoStack from QML, under a real TreeView: every edit QML can make
// (list properties, TreeEditing's functions, node properties, declared role
// properties, the model's row operations) undone and redone, groups, and
// the clean mark that a save sets.
TestCase {
    id: testCase
    name: "EditingUndo"
    width: 400
    height: 400
    when: windowShown

    Component {
        id: sceneComponent

        TreeView {
            id: view

            readonly property TreeModel treeModel: TreeModel {
                id: treeModel
                roles: ["done"]
                TreeNode {
                    id: nodeA
                    display: "A"
                    property bool done: false
                    TreeNode { display: "A1"; property bool done: true }
                    TreeNode { display: "A2"; property bool done: false }
                }
                TreeNode {
                    id: nodeB
                    display: "B"
                    property bool done: false
                }
            }
            readonly property TreeUndoStack history: TreeUndoStack {
                model: treeModel
            }
            readonly property ModelWatch watch: ModelWatch {
                model: treeModel
            }
            readonly property ScratchFiles files: ScratchFiles {}
            readonly property TreeNode a: nodeA
            readonly property TreeNode b: nodeB
            readonly property Component nodeComponent: Component {
                TreeNode { property bool done: false }
            }

            function node(name: string): TreeNode {
                return nodeComponent.createObject(null, { display: name }) as TreeNode
            }

            anchors.fill: parent
            model: treeModel
            delegate: TreeViewDelegate {}
        }
    }

    function makeScene() {
        const scene = createTemporaryObject(sceneComponent, testCase)
        verify(scene)
        scene.expandRecursively()
        scene.watch.takeSignals()
        return scene
    }

    // The tree with every node's display and done values.
    function snapshot(parentNode) {
        const parts = []
        for (const node of TreeEditing.children(parentNode)) {
            let part = node.display + ":" + node.done
            if (node.childCount > 0)
                part += "(" + snapshot(node) + ")"
            parts.push(part)
        }
        return parts.join(" ")
    }

    // The text of every row the view shows, by depth.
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

    function test_editUndoneAndRedone_data() {
        return [
            { tag: "push", edit: scene => scene.b.childNodes.push(scene.node("N")) },
            { tag: "length shortened", edit: scene => { scene.a.childNodes.length = 1 } },
            // A clear and an append: two steps, unless grouped.
            { tag: "list assigned", steps: 2, edit: scene => { scene.a.childNodes = [scene.node("N")] } },
            { tag: "rootNodes push", edit: scene => scene.treeModel.rootNodes.push(scene.node("N")) },
            { tag: "TreeEditing.insert", edit: scene => TreeEditing.insert(scene.node("N"), scene.a, 1) },
            { tag: "TreeEditing.remove", edit: scene => TreeEditing.remove(scene.a) },
            { tag: "TreeEditing.detach", edit: scene => TreeEditing.detach(TreeEditing.childAt(scene.a, 0)) },
            { tag: "TreeEditing.move", edit: scene => TreeEditing.move(scene.b, scene.a, 0) },
            { tag: "moveNode", edit: scene => scene.a.moveNode(1, 0) },
            { tag: "display", edit: scene => { scene.b.display = "renamed" } },
            { tag: "declared role property", edit: scene => { scene.a.done = true } },
            { tag: "model insertRows", edit: scene => scene.treeModel.insertRows(0, 2, TreeEditing.indexOf(scene.b)) },
            { tag: "model setData", edit: scene => scene.treeModel.setData(TreeEditing.indexOf(scene.b), "x", Qt.DisplayRole) },
        ]
    }

    function test_editUndoneAndRedone(data) {
        const scene = makeScene()
        const before = snapshot(scene.treeModel)
        const rowsBefore = shownRows(scene)
        data.edit(scene)
        const after = snapshot(scene.treeModel)
        verify(after !== before)
        const steps = data.steps ?? 1
        compare(scene.history.count, steps)
        verify(scene.history.canUndo)
        verify(!scene.history.clean)
        gc()
        for (let step = 0; step < steps; ++step)
            scene.history.undo()
        gc()
        compare(snapshot(scene.treeModel), before)
        // Rows that come back come back collapsed.
        scene.expandRecursively()
        compare(shownRows(scene), rowsBefore)
        verify(scene.history.canRedo)
        verify(scene.history.clean)
        for (let step = 0; step < steps; ++step)
            scene.history.redo()
        compare(snapshot(scene.treeModel), after)
        for (let step = 0; step < steps; ++step)
            scene.history.undo()
        compare(snapshot(scene.treeModel), before)
    }

    function test_group() {
        const scene = makeScene()
        const before = snapshot(scene.treeModel)
        const result = scene.history.group("Paste", () => {
            scene.b.childNodes.push(scene.node("N"))
            scene.b.childNodes.push(scene.node("O"))
            scene.a.display = "pasted"
            return 7
        })
        compare(result, 7)
        compare(scene.history.count, 1)
        compare(scene.history.undoText, "Paste")
        scene.history.undo()
        compare(snapshot(scene.treeModel), before)

        // An exception closes the group and goes on to the caller.
        let caught = ""
        try {
            scene.history.group("Broken", () => {
                scene.a.display = "half"
                throw new Error("stop")
            })
        } catch (error) {
            caught = error.message
        }
        compare(caught, "stop")
        scene.b.display = "after"
        compare(scene.history.count, 2)
        compare(scene.history.undoText, "Edit")
        scene.history.undo()
        compare(scene.history.undoText, "Broken")
    }

    function test_textsAndMerging() {
        const scene = makeScene()
        scene.history.setEditText(TreeUndoStack.DataChange, "Rename")
        for (const text of ["t", "ty", "typ"])
            scene.b.display = text
        compare(scene.history.count, 1)
        compare(scene.history.undoText, "Rename")
        scene.history.mergesEdits = false
        scene.b.display = "type"
        scene.b.display = "typed"
        compare(scene.history.count, 3)
        scene.history.undo()
        scene.history.undo()
        scene.history.undo()
        compare(scene.b.display, "B")
    }

    function test_saveMarksClean() {
        const scene = makeScene()
        scene.a.display = "changed"
        verify(!scene.history.clean)
        verify(TreeEditing.save(scene.treeModel, scene.files.path + "/plan.json"), TreeEditing.errorString)
        verify(scene.history.clean)
        compare(scene.history.cleanIndex, 1)
        scene.history.undo()
        verify(!scene.history.clean)
        // A subtree saved is no save of the tree.
        verify(TreeEditing.save(scene.a, scene.files.path + "/a.json"), TreeEditing.errorString)
        verify(!scene.history.clean)

        const writer = TreeEditing.saveAsync(scene.treeModel, scene.files.path + "/plan.json")
        tryVerify(() => !writer.running)
        verify(scene.history.clean)
    }

    function test_removedNodesSurviveCollection() {
        const scene = makeScene()
        const n = scene.node("N")
        scene.b.childNodes.push(n)
        scene.b.childNodes.length = 0
        compare(scene.history.count, 2)
        gc()
        wait(0)
        gc()
        scene.history.undo()
        compare(snapshot(scene.treeModel), "A:false(A1:true A2:false) B:false(N:false)")
        scene.history.clear()
        compare(scene.history.count, 0)
        verify(!scene.history.canUndo)
    }
}
