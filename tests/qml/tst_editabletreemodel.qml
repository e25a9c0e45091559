// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

import QtQuick
import QtTest
import Pelorin.Models
import Pelorin.Models.Editing
import PLModelsTestSupport

// EditableTreeModel declared in QML: nodes of the app's own type through
// the row API, two columns in Qt Quick's TreeView, and an edit through the
// view's edit delegate (TableView.edit(), Qt 6.5 and later).
TestCase {
    id: testCase
    name: "EditableTreeModel"
    width: 400
    height: 400
    when: windowShown

    Component {
        id: sceneComponent

        TreeView {
            id: view

            readonly property EditableTreeModel treeModel: EditableTreeModel {
                id: treeModel
                roles: ["size"]
                columns: ["display", { role: "size", title: "Size" }]
                nodeComponent: Component {
                    TreeNode {
                        property int size: 7
                    }
                }
                TreeNode {
                    id: nodeA
                    display: "A"
                    property int size: 3
                    TreeNode {
                        display: "A1"
                        property int size: 1
                    }
                }
                TreeNode {
                    id: nodeB
                    display: "B"
                    property string size: "2 kB"
                }
            }
            readonly property ModelWatch watch: ModelWatch {
                model: treeModel
            }
            readonly property TreeNode a: nodeA
            readonly property TreeNode b: nodeB

            anchors.fill: parent
            model: treeModel
            delegate: Text {
                required property var display
                text: display === undefined ? "" : String(display)
            }
        }
    }

    // Folders whose children the model asks for as the view expands them:
    // two per folder, two levels deep. No model tester watches the model at
    // first: it fetches every row it reaches, as a view that expands
    // everything would.
    Component {
        id: lazyComponent

        TreeView {
            id: lazyView

            property var asked: []
            readonly property Component folderComponent: Component {
                LazyFolder {}
            }
            readonly property EditableTreeModel treeModel: EditableTreeModel {
                id: lazyModel
                roles: ["hasMore"]
                unloadedChildrenRole: "hasMore"
                onFetchChildren: node => {
                    const folder = node as LazyFolder
                    lazyView.asked.push(folder.display)
                    for (const name of ["one", "two"]) {
                        const child = lazyView.folderComponent.createObject(folder, {
                            display: folder.display + "/" + name,
                            hasMore: folder.display.length < 2
                        }) as LazyFolder
                        TreeEditing.insert(child, folder)
                    }
                    folder.hasMore = false
                }
                LazyFolder { display: "a"; hasMore: true }
                LazyFolder { display: "b"; hasMore: true }
            }
            readonly property ModelWatch watch: ModelWatch {}

            anchors.fill: parent
            model: lazyModel
            delegate: Text {
                required property var display
                text: String(display)
            }
        }
    }

    function makeScene() {
        const scene = createTemporaryObject(sceneComponent, testCase)
        verify(scene)
        scene.watch.takeSignals()
        return scene
    }

    function cells(view) {
        waitForItemPolished(view)
        const rows = []
        for (let row = 0; row < view.rows; ++row) {
            const cellsOfRow = []
            for (let column = 0; column < view.columns; ++column) {
                const item = view.itemAtCell(Qt.point(column, row))
                verify(item, "no delegate for cell " + column + ", " + row)
                cellsOfRow.push(item.text)
            }
            rows.push(cellsOfRow.join("|"))
        }
        return rows
    }

    function test_twoColumns() {
        const view = makeScene()
        compare(view.columns, 2)
        compare(cells(view), ["A|3", "B|2 kB"])
        view.expand(0)
        compare(cells(view), ["A|3", "A1|1", "B|2 kB"])
        compare(view.treeModel.headerData(1, Qt.Horizontal), "Size")

        view.b.size = "3 kB"
        compare(cells(view), ["A|3", "A1|1", "B|3 kB"])
    }

    // A property of the component the model makes nodes of, which TreeNode
    // does not declare (so no typed read of it passes qmllint).
    function propertyOf(node, name) {
        return node[name]
    }

    function test_rowApiMakesNodesOfTheComponent() {
        const view = makeScene()
        const model = view.treeModel
        verify(model.insertRows(1, 1))
        compare(view.watch.takeSignals(), ["insert root 1..1"])
        const made = TreeEditing.nodeAt(model.index(1, 0))
        compare(propertyOf(made, "size"), 7)
        compare(TreeEditing.depth(made), 0)
        compare(cells(view), ["A|3", "|7", "B|2 kB"])

        verify(model.moveRows(model.index(-1, -1), 2, 1, model.index(-1, -1), 0))
        compare(cells(view), ["B|2 kB", "A|3", "|7"])
        verify(model.removeRows(1, 2))
        compare(cells(view), ["B|2 kB"])
    }

    // The role by the name a delegate uses; the role number still works.
    function test_matchByRoleName() {
        const view = makeScene()
        const model = view.treeModel
        const found = model.match(model.index(0, 0), "size", 1, -1, Qt.MatchRecursive | Qt.MatchExactly)
        compare(found.length, 1)
        compare(TreeEditing.nodeAt(found[0]).display, "A1")
        const byNumber = model.match(model.index(0, 0), Qt.DisplayRole, "B")
        compare(byNumber.length, 1)
        compare(TreeEditing.nodeAt(byNumber[0]), view.b)
        ignoreWarning(/does not name/)
        compare(model.match(model.index(0, 0), "weight", 1).length, 0)
    }

    // The view keeps its expanded rows with their nodes, at top level (a
    // change of the whole layout) and below (the sorted parent's).
    function test_sortKeepsExpandedRows() {
        const view = makeScene()
        const model = view.treeModel
        view.expand(0)
        verify(model.insertRows(1, 1, model.index(0, 0)))
        compare(cells(view), ["A|3", "A1|1", "|7", "B|2 kB"])
        verify(model.sortChildren(model.index(0, 0), "size", Qt.DescendingOrder))
        compare(cells(view), ["A|3", "|7", "A1|1", "B|2 kB"])
        verify(model.sortChildren(model.index(-1, -1), "display", Qt.DescendingOrder))
        compare(cells(view), ["B|2 kB", "A|3", "|7", "A1|1"])
        verify(view.isExpanded(1))
        compare(view.watch.takeSignals(), ["insert A 1..1", "layout", "layout"])
    }

    function test_childrenOnDemand() {
        const view = createTemporaryObject(lazyComponent, testCase)
        verify(view)
        compare(cells(view), ["a", "b"])
        compare(view.asked, [])
        view.expand(0)
        tryCompare(view, "rows", 4)
        compare(view.asked, ["a"])
        compare(cells(view), ["a", "a/one", "a/two", "b"])

        // Expanded again, the folder is not asked again.
        view.collapse(0)
        view.expand(0)
        wait(0)
        compare(view.asked, ["a"])
        view.expand(1)
        tryCompare(view, "rows", 6)
        compare(view.asked, ["a", "a/one"])
        compare(cells(view), ["a", "a/one", "a/one/one", "a/one/two", "a/two", "b"])

        // The tester fetches the rest, each folder once.
        view.watch.model = view.treeModel
        tryVerify(() => view.asked.length === 6)
        wait(0)
        compare(view.asked.slice().sort(), ["a", "a/one", "a/two", "b", "b/one", "b/two"])
    }

    function test_editDelegateCommits() {
        if (!QtVersion.atLeast(6, 5))
            skip("TableView.edit() and editDelegate are Qt 6.5 and later")
        const view = createTemporaryQmlObject(`
            import QtQuick
            import QtQuick.Controls
            import Pelorin.Models
            import Pelorin.Models.Editing
            TreeView {
                anchors.fill: parent
                model: EditableTreeModel {
                    TreeNode { display: "A" }
                    TreeNode { display: "B" }
                }
                delegate: TreeViewDelegate {
                    TableView.editDelegate: TextField {
                        objectName: "editor"
                        text: display
                        TableView.onCommit: display = text
                    }
                }
            }`, testCase)
        verify(view)
        waitForItemPolished(view)
        const index = view.index(1, 0)
        view.edit(index)
        const editor = findChild(view, "editor")
        verify(editor)
        tryVerify(() => editor.activeFocus)
        editor.selectAll()
        keyClick(Qt.Key_R)
        keyClick(Qt.Key_Return)
        tryCompare(TreeEditing.nodeAt(index), "display", "r")
    }
}
