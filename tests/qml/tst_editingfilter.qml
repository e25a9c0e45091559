// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

import QtQuick
import QtQuick.Controls
import QtTest
import Pelorin.Models
import Pelorin.Models.Editing

// TreeFilterModel from QML: a search by a JavaScript function over a
// TreeModel, shown by Qt Quick's TreeView, through the live sequence of a
// search (a nested row starts and stops matching, a matching row is added,
// moved to another parent and removed), each step read back from the view.
TestCase {
    id: testCase
    name: "EditingFilter"
    width: 400
    height: 600
    when: windowShown

    Component {
        id: sceneComponent

        TreeView {
            id: view

            property string search: "needle"
            readonly property TreeModel plan: TreeModel {
                TreeNode {
                    id: nodeA
                    display: "A"
                    TreeNode { display: "A1" }
                    TreeNode { display: "A2" }
                }
                TreeNode {
                    id: nodeB
                    display: "B"
                    TreeNode { id: nodeB1; display: "B1" }
                    TreeNode { display: "B2" }
                }
            }
            readonly property TreeFilterModel filtered: TreeFilterModel {
                sourceModel: view.plan
                filter: (node) => String(node.display).includes(view.search)
            }
            readonly property TreeNode a: nodeA
            readonly property TreeNode b: nodeB
            readonly property TreeNode b1: nodeB1
            readonly property Component nodeComponent: Component {
                TreeNode {}
            }

            function node(name: string): TreeNode {
                return nodeComponent.createObject(plan, { display: name }) as TreeNode
            }

            anchors.fill: parent
            model: filtered
            delegate: TreeViewDelegate {}
        }
    }

    function shownRows(view) {
        view.expandRecursively()
        waitForItemPolished(view)
        const rows = []
        for (let row = 0; row < view.rows; ++row) {
            const item = view.itemAtCell(Qt.point(0, row))
            verify(item, "no delegate for row " + row)
            rows.push("  ".repeat(item.depth) + item.contentItem.text
                      + (item.model.matched ? "*" : ""))
        }
        return rows
    }

    function test_liveSearchInATreeView() {
        const view = createTemporaryObject(sceneComponent, testCase)
        verify(view)
        compare(shownRows(view), [])
        compare(view.filtered.matchCount, 0)

        view.b1.display = "needle"
        compare(shownRows(view), ["B", "  needle*"])
        compare(view.filtered.matchCount, 1)

        view.b1.display = "B1"
        compare(shownRows(view), [])

        view.a.childNodes.push(view.node("needle 2"))
        compare(shownRows(view), ["A", "  needle 2*"])

        const third = view.node("needle 3")
        view.b.childNodes.push(third)
        compare(shownRows(view), ["A", "  needle 2*", "B", "  needle 3*"])

        verify(TreeEditing.move(third, view.a, 0))
        compare(shownRows(view), ["A", "  needle 3*", "  needle 2*"])

        verify(TreeEditing.remove(third))
        compare(shownRows(view), ["A", "  needle 2*"])
        compare(view.filtered.matchCount, 1)
    }

    function test_invalidateAndMapping() {
        const view = createTemporaryObject(sceneComponent, testCase)
        verify(view)
        view.search = "2"
        compare(shownRows(view), [])
        view.filtered.invalidate()
        compare(shownRows(view), ["A", "  A2*", "B", "  B2*"])
        compare(view.filtered.matchCount, 2)

        const b2 = view.filtered.index(0, 0, view.filtered.index(1, 0))
        const source = view.filtered.mapToSource(b2)
        compare(view.plan.data(source), "B2")
        compare(view.filtered.mapFromSource(source), b2)
        compare(view.filtered.data(b2, TreeFilterModel.MatchedRole), true)
    }

    Component {
        id: sortedComponent

        TreeView {
            id: sortedView

            readonly property TreeModel plan: TreeModel {
                roles: ["due"]
                TreeNode {
                    id: kitchen
                    display: "kitchen"
                    property int due: 3
                    TreeNode { display: "paint"; property int due: 2 }
                    TreeNode { display: "tiles"; property int due: 1 }
                }
                TreeNode {
                    id: garden
                    display: "garden"
                    property int due: 5
                    TreeNode { id: fence; display: "fence"; property int due: 4 }
                }
            }
            readonly property TreeFilterModel sorted: TreeFilterModel {
                sourceModel: sortedView.plan
                sortColumn: 0
            }
            readonly property TreeNode kitchen: kitchen
            readonly property TreeNode garden: garden
            readonly property TreeNode fence: fence

            anchors.fill: parent
            model: sorted
            delegate: TreeViewDelegate {}
        }
    }

    // The view's rows as it maps them to the model (not the delegates' text,
    // which Qt 6.11's TreeView can leave stale in delegates it moves).
    function rowsOf(view) {
        waitForItemPolished(view)
        const rows = []
        for (let row = 0; row < view.rows; ++row)
            rows.push("  ".repeat(view.depth(row)) + view.model.data(view.modelIndex(Qt.point(0, row))))
        return rows
    }

    // A sorted tree in a TreeView: a renamed row moves with its expansion,
    // and the order follows a role, a comparator and the direction.
    function test_sortInATreeView() {
        const view = createTemporaryObject(sortedComponent, testCase)
        verify(view)
        view.expand(1)
        compare(rowsOf(view), ["garden", "kitchen", "  paint", "  tiles"])

        view.kitchen.display = "attic"
        compare(rowsOf(view), ["attic", "  paint", "  tiles", "garden"])
        verify(view.isExpanded(0))
        verify(!view.isExpanded(3))

        verify(TreeEditing.move(view.fence, view.kitchen, 0))
        compare(rowsOf(view), ["attic", "  fence", "  paint", "  tiles", "garden"])

        view.sorted.sortRole = Qt.UserRole + 1
        compare(rowsOf(view), ["attic", "  tiles", "  paint", "  fence", "garden"])
        view.sorted.sortOrder = Qt.DescendingOrder
        compare(rowsOf(view), ["garden", "attic", "  fence", "  paint", "  tiles"])
        verify(view.isExpanded(1))

        // Longer names first; the tasks' names tie, so they keep the tree's order.
        view.sorted.sortComparator = (a, b) => b.display.length - a.display.length
        view.sorted.sortOrder = Qt.AscendingOrder
        compare(rowsOf(view), ["garden", "attic", "  fence", "  paint", "  tiles"])
        view.sorted.sortColumn = -1
        compare(rowsOf(view), ["attic", "  fence", "  paint", "  tiles", "garden"])
    }

    // A search that shows the rows under a match, sorted.
    function test_descendantsSorted() {
        const view = createTemporaryObject(sortedComponent, testCase)
        verify(view)
        view.sorted.filterText = "garden"
        view.sorted.showDescendants = true
        view.expandRecursively()
        compare(rowsOf(view), ["garden", "  fence"])
        compare(view.sorted.matchCount, 1)
        view.kitchen.display = "kitchen garden"
        view.expandRecursively()
        compare(rowsOf(view), ["garden", "  fence", "kitchen garden", "  paint", "  tiles"])
    }

    Component {
        id: lazyComponent

        TreeView {
            id: lazyView

            property var asked: []
            readonly property Component folderComponent: Component {
                LazyFolder {}
            }
            readonly property EditableTreeModel folders: EditableTreeModel {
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
            readonly property TreeFilterModel filtered: TreeFilterModel {
                sourceModel: lazyView.folders
                filter: (node) => !String(node.display).endsWith("two")
            }

            anchors.fill: parent
            model: filtered
            delegate: TreeViewDelegate {}
        }
    }

    // Folders loaded as a TreeView expands them through the filter: each
    // once, their entries that do not pass hidden and never asked for.
    function test_childrenOnDemand() {
        const view = createTemporaryObject(lazyComponent, testCase)
        verify(view)
        compare(rowsOf(view), ["a", "b"])
        verify(view.itemAtCell(Qt.point(0, 0)).hasChildren)
        compare(view.asked, [])
        view.expand(0)
        tryCompare(view, "rows", 3)
        compare(view.asked, ["a"])
        compare(rowsOf(view), ["a", "  a/one", "b"])

        view.collapse(0)
        view.expand(0)
        wait(0)
        compare(view.asked, ["a"])
        view.expand(1)
        tryCompare(view, "rows", 4)
        compare(rowsOf(view), ["a", "  a/one", "    a/one/one", "b"])

        view.expandRecursively()
        tryCompare(view, "rows", 5)
        view.expandRecursively()
        tryCompare(view, "rows", 6)
        compare(rowsOf(view), ["a", "  a/one", "    a/one/one", "b", "  b/one", "    b/one/one"])
        compare(view.asked, ["a", "a/one", "b", "b/one"])
    }
}
