// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

import QtQuick
import QtQuick.Controls
import QtTest
import Pelorin.Models
import Pelorin.Models.Editing
import PLModelsTestSupport

// The QML singleton TreeEditing and the attached TreeInfo of the module
// Pelorin.Models.Editing: every edit under Qt's model tester with its exact
// row notifications, refusals, lookups, live counts that bindings and
// Repeaters follow, JSON text, and a TreeView driven through the module.
TestCase {
    id: testCase
    name: "Editing"
    width: 400
    height: 600
    when: windowShown

    Component {
        id: sceneComponent

        Item {
            id: scene

            readonly property TreeModel treeModel: TreeModel {
                id: treeModel
                TreeNode {
                    id: nodeA
                    // The attached form, inside a node's own declaration.
                    property int liveCount: TreeInfo.childCount
                    display: "A"
                    TreeNode { display: "A1" }
                    TreeNode { display: "A2" }
                }
                TreeNode { display: "B" }
                TreeNode { display: "C" }
            }
            readonly property ModelWatch watch: ModelWatch {
                model: treeModel
            }
            readonly property TreeNode a: nodeA
            readonly property Component nodeComponent: Component {
                TreeNode {}
            }

            function node(name: string): TreeNode {
                return nodeComponent.createObject(treeModel, { display: name }) as TreeNode
            }
            function named(name: string): TreeNode {
                for (const candidate of TreeEditing.descendants(treeModel)) {
                    if (candidate.display === name)
                        return candidate
                }
                return null
            }

            anchors.fill: parent

            TreeView {
                id: treeView
                anchors.fill: parent
                model: treeModel
                delegate: TreeViewDelegate {}
            }
            readonly property TreeView view: treeView
        }
    }

    Component {
        id: referenceComponent
        QtObject { property TreeNode node }
    }

    function makeScene() {
        const scene = createTemporaryObject(sceneComponent, testCase)
        verify(scene)
        scene.watch.takeSignals()
        return scene
    }

    function test_edits_data() {
        return [
            { tag: "insert at a row", answer: true, tree: "A(X A1 A2) B C", signals: ["insert A 0..0"],
              edit: (s, x) => TreeEditing.insert(x, s.a, 0) },
            { tag: "insert into the model", answer: true, tree: "A(A1 A2) B C X", signals: ["insert root 3..3"],
              edit: (s, x) => TreeEditing.insert(x, s.treeModel) },
            { tag: "insert a node that stands in a list", answer: false, tree: "A(A1 A2) B C", signals: [],
              warning: /stands in a child list/, edit: (s, x) => TreeEditing.insert(s.named("A1"), s.named("B")) },
            { tag: "detach", answer: true, tree: "A(A2) B C", signals: ["remove A 0..0"],
              edit: (s, x) => TreeEditing.detach(s.named("A1")) },
            { tag: "remove", answer: true, tree: "A(A1) B C", signals: ["remove A 1..1"],
              edit: (s, x) => TreeEditing.remove(s.named("A2")) },
            { tag: "detach a detached node", answer: false, tree: "A(A1 A2) B C", signals: [],
              edit: (s, x) => TreeEditing.detach(x) },
            { tag: "move under another parent", answer: true, tree: "A(A2) B(A1) C", signals: ["move A 0..0 -> B 0"],
              edit: (s, x) => TreeEditing.move(s.named("A1"), s.named("B"), 0) },
            { tag: "move down to a row", answer: true, tree: "B C A(A1 A2)", signals: ["move root 0..0 -> root 3"],
              edit: (s, x) => TreeEditing.move(s.a, s.treeModel, 2) },
            { tag: "move to the end", answer: true, tree: "A(A2 A1) B C", signals: ["move A 0..0 -> A 2"],
              edit: (s, x) => TreeEditing.move(s.named("A1"), s.a) },
            { tag: "move where it is", answer: false, tree: "A(A1 A2) B C", signals: [],
              edit: (s, x) => TreeEditing.move(s.named("B"), s.treeModel, 1) },
            { tag: "move below itself", answer: false, tree: "A(A1 A2) B C", signals: [],
              warning: /into themselves or below themselves/, edit: (s, x) => TreeEditing.move(s.a, s.named("A2")) },
        ]
    }

    function test_edits(data) {
        const scene = makeScene()
        const detached = scene.node("X")
        if (data.warning)
            ignoreWarning(data.warning)
        compare(data.edit(scene, detached), data.answer)
        compare(scene.watch.describe(), data.tree)
        compare(scene.watch.takeSignals(), data.signals)
    }

    // Whoever owns the nodes below a removed one, they go with it: a
    // declared node moved in, a node made for another owner, one the
    // JavaScript engine owns. A node made below that stands elsewhere stays.
    function test_removeTakesItsWholeSubtree() {
        const scene = makeScene()
        const refer = node => referenceComponent.createObject(scene, { node: node })
        const made = scene.node("M")
        const engineOwned = scene.nodeComponent.createObject(null, { display: "J" }) as TreeNode
        const madeBelow = scene.nodeComponent.createObject(scene.named("A1"), { display: "K" }) as TreeNode
        verify(TreeEditing.move(scene.named("B"), scene.named("A1")))
        verify(TreeEditing.insert(made, scene.named("A2")))
        verify(TreeEditing.insert(engineOwned, scene.named("B")))
        verify(TreeEditing.insert(madeBelow, scene.named("C")))
        compare(scene.watch.describe(), "A(A1(B(J)) A2(M)) C(K)")
        const going = ["A", "A1", "A2", "B", "M", "J"].map(name => refer(scene.named(name)))
        const staying = refer(madeBelow)

        verify(TreeEditing.remove(scene.a))
        compare(scene.watch.describe(), "C(K)")
        for (const reference of going)
            tryVerify(() => reference.node === null)
        verify(staying.node !== null)
        compare(scene.watch.describe(), "C(K)")
    }

    function test_lookups() {
        const scene = makeScene()
        const a2 = scene.named("A2")
        compare(TreeEditing.row(a2), 1)
        compare(TreeEditing.depth(a2), 1)
        compare(TreeEditing.depth(scene.a), 0)
        compare(TreeEditing.childAt(scene.treeModel, 2).display, "C")
        compare(TreeEditing.childAt(scene.a, 5), null)
        const index = TreeEditing.indexOf(a2)
        compare(index, scene.treeModel.index(1, 0, scene.treeModel.index(0, 0)))
        verify(TreeEditing.nodeAt(index) === a2)
        compare(TreeEditing.nodeAt(scene.treeModel.index(-1, 0)), null)

        const children = TreeEditing.children(scene.a)
        verify(Array.isArray(children))
        const names = []
        for (const child of children)
            names.push(child.display)
        compare(names, ["A1", "A2"])
        compare(TreeEditing.descendants(scene.treeModel).map(node => node.display), ["A", "A1", "A2", "B", "C"])
    }

    Component {
        id: probeComponent

        Item {
            required property TreeNode node
            readonly property TreeInfo info: TreeEditing.info(node)
            // Not "state", which Item has.
            readonly property string counts: info ? info.childCount + "/" + info.row + "/" + info.depth : ""

            readonly property alias repeated: repeater.count

            Repeater {
                id: repeater
                model: parent.info ? parent.info.childCount : 0
                delegate: Item {}
            }
        }
    }

    // Bindings on the counts follow every kind of structural change.
    function test_liveCounts() {
        const scene = makeScene()
        const a = createTemporaryObject(probeComponent, testCase, { node: scene.a })
        const b = createTemporaryObject(probeComponent, testCase, { node: scene.named("B") })
        compare(a.counts, "2/0/0")
        compare(b.counts, "0/1/0")
        compare(scene.a.liveCount, 2)

        scene.a.childNodes.push(scene.node("A3"))
        compare(a.counts, "3/0/0")
        compare(a.repeated, 3)
        compare(scene.a.liveCount, 3)

        scene.a.childNodes.length = 1
        compare(a.counts, "1/0/0")
        compare(a.repeated, 1)

        verify(scene.a.parentNode().moveNode(0, 2))
        compare(a.counts, "1/1/0")
        compare(b.counts, "0/0/0")

        scene.named("B").childNodes.push(scene.a)
        compare(a.counts, "1/0/1")
        compare(b.counts, "1/0/0")
        compare(b.repeated, 1)

        verify(TreeEditing.detach(scene.a))
        compare(a.counts, "1/-1/0")
        compare(b.counts, "0/0/0")
        verify(TreeEditing.insert(scene.a, scene.treeModel, 0))
        compare(a.counts, "1/0/0")
        compare(TreeEditing.info(scene.a), a.info)
    }

    Component {
        id: taskComponent

        TreeNode {
            readonly property int shownRow: TreeInfo.row
            readonly property int shownCount: TreeInfo.childCount
            readonly property int shownDepth: TreeInfo.depth
        }
    }

    // The recipe for a new task: made detached with its future parent as
    // owner, bound to its own TreeInfo, then pushed and moved by the core.
    function test_infoOfANodeMadeDetached() {
        const scene = makeScene()
        const parent = scene.a
        // createObject(parent, ...), destroyed at the end of the test.
        const task = createTemporaryObject(taskComponent, parent, { display: "New task" })
        compare(task.shownRow, -1)
        compare(task.shownDepth, 0)
        parent.childNodes.push(task)
        compare(task.shownRow, 2)
        compare(task.shownDepth, 1)
        compare(scene.a.liveCount, 3)
        verify(parent.moveNode(2, 1))
        compare(task.shownRow, 1)
        task.childNodes.push(createTemporaryObject(taskComponent, task))
        compare(task.shownCount, 1)
        scene.named("B").childNodes.push(task)
        compare(task.shownRow, 0)
        compare(scene.a.liveCount, 2)
        compare(scene.watch.describe(), "A(A1 A2) B(New task(?)) C")
    }

    function test_json() {
        const scene = makeScene()
        const text = TreeEditing.toJson(scene.treeModel)
        compare(TreeEditing.errorString, "")
        const copy = createTemporaryObject(sceneComponent, testCase)
        copy.treeModel.rootNodes = []
        copy.watch.takeSignals()
        const made = TreeEditing.fromJson(text, copy.treeModel, -1, copy.nodeComponent)
        verify(Array.isArray(made))
        compare(made.length, 3)
        compare(copy.watch.describe(), "A(A1 A2) B C")
        compare(copy.watch.takeSignals(), ["insert root 0..2"])
        verify(made[0] instanceof TreeNode)

        const subtree = TreeEditing.toJson(scene.a)
        compare(TreeEditing.fromJson(subtree, copy.named("C"), 0).length, 1)
        compare(copy.watch.describe(), "A(A1 A2) B C(A(A1 A2))")

        compare(TreeEditing.fromJson("{\"nodes\": [{\"children\": 1}]}", copy.treeModel), [])
        verify(TreeEditing.errorString.indexOf("nodes[0].children is a number") >= 0)
        compare(copy.watch.takeSignals(), ["insert C 0..0"])
    }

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

    // Qt 6.4's TreeView.modelIndex() takes the column first; later versions
    // changed that order and added index(row, column), used where it exists.
    function viewIndex(view, row) {
        const index = view["index"]
        return index ? index.call(view, row, 0) : view["modelIndex"].call(view, 0, row)
    }

    function test_treeViewDrivenThroughTheModule() {
        const scene = makeScene()
        const view = scene.view
        view.expandRecursively()
        compare(shownRows(view), ["A", "  A1", "  A2", "B", "C"])
        verify(TreeEditing.nodeAt(viewIndex(view, 2)) === scene.named("A2"))

        verify(TreeEditing.move(scene.named("A2"), scene.named("C")))
        view.expandToIndex(TreeEditing.indexOf(scene.named("A2")))
        compare(shownRows(view), ["A", "  A1", "B", "C", "  A2"])
        verify(TreeEditing.move(scene.named("C"), scene.treeModel, 0))
        compare(shownRows(view), ["C", "  A2", "A", "  A1", "B"])
        verify(TreeEditing.remove(scene.named("A1")))
        compare(shownRows(view), ["C", "  A2", "A", "B"])
        TreeEditing.fromJson("{\"nodes\": [{\"values\": {\"display\": \"J\"}}]}", scene.treeModel, 1)
        compare(shownRows(view), ["C", "  A2", "J", "A", "B"])
        verify(TreeEditing.nodeAt(viewIndex(view, 2)).display === "J")
        compare(scene.watch.describe(), "C(A2) J A B")
    }
}
