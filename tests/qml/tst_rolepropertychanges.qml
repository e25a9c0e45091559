// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

import QtQuick
import QtQuick.Controls
import QtTest
import Pelorin.Models
import PLModelsTestSupport

// Custom roles answered from node properties declared in QML (a property,
// a binding, an alias) and in C++, shown by Qt Quick's TreeView: a change of
// the property reaches the model as dataChanged() and the view shows it.
TestCase {
    id: testCase
    name: "RolePropertyChanges"
    width: 400
    height: 400
    when: windowShown

    Component {
        id: sceneComponent

        TreeView {
            id: view

            readonly property QtObject source: QtObject {
                id: source
                property int value: 1
            }
            readonly property QtObject labelSource: QtObject {
                id: labelSource
                property string text: "x"
            }
            readonly property TreeModel treeModel: TreeModel {
                id: treeModel
                roles: ["done", "size", "label", "count"]

                TreeNode {
                    id: nodeA
                    display: "A"
                    property bool done: false
                    property int size: source.value * 2
                    property alias label: labelSource.text

                    TreeNode {
                        id: nodeA1
                        display: "A1"
                        property bool done: true
                    }
                    NotifyingNode {
                        id: nodeN
                        display: "N"
                    }
                }
            }
            readonly property ModelWatch watch: ModelWatch {
                model: treeModel
            }
            readonly property TreeNode a: nodeA
            readonly property TreeNode a1: nodeA1
            readonly property NotifyingNode n: nodeN

            anchors.fill: parent
            model: treeModel
            delegate: TreeViewDelegate {
                id: row
                contentItem: Label {
                    text: [row.model.display, row.model.done, row.model.size, row.model.label,
                        row.model.count].join(" ")
                }
            }
        }
    }

    function makeScene() {
        const scene = createTemporaryObject(sceneComponent, testCase)
        verify(scene)
        scene.expandRecursively()
        scene.watch.takeSignals()
        return scene
    }

    function shownRows(view) {
        waitForItemPolished(view)
        const rows = []
        for (let row = 0; row < view.rows; ++row)
            rows.push(view.itemAtCell(Qt.point(0, row)).contentItem.text)
        return rows
    }

    function test_changesReachTheView_data() {
        return [
            { tag: "assignment", change: view => { view.a.done = true },
              signals: ["data A [257]"], row: 0, shown: "A true 2 x " },
            { tag: "binding", change: view => { view.source.value = 5 },
              signals: ["data A [258]"], row: 0, shown: "A false 10 x " },
            { tag: "alias", change: view => { view.labelSource.text = "y" },
              signals: ["data A [259]"], row: 0, shown: "A false 2 y " },
            { tag: "C++ setter", change: view => { view.n.increment() },
              signals: ["data N [260]"], row: 2, shown: "N    1" },
            { tag: "child", change: view => { view.a1.done = false },
              signals: ["data A1 [257]"], row: 1, shown: "A1 false   " },
        ]
    }

    function test_changesReachTheView(data) {
        const view = makeScene()
        compare(shownRows(view), ["A false 2 x ", "A1 true   ", "N    0"])
        data.change(view)
        compare(view.watch.takeSignals(), data.signals)
        compare(shownRows(view)[data.row], data.shown)
    }

    // A stored value answers the role instead of the property, so changing
    // the property changes nothing the view can see.
    function test_storedValueShadowsTheProperty() {
        const view = makeScene()
        const index = view.treeModel.index(0, 0)
        verify(view.treeModel.setData(index, "stored", 257))
        view.watch.takeSignals()
        view.a.done = true
        view.source.value = 3
        compare(view.watch.takeSignals(), ["data A [258]"])
        compare(shownRows(view)[0], "A stored 6 x ")
    }

    function test_detachedNodesAnnounceNothing() {
        const view = makeScene()
        const a1 = view.a1
        view.a.childNodes = [view.n]
        view.watch.takeSignals()
        a1.done = false
        view.n.increment()
        compare(view.watch.takeSignals(), ["data N [260]"])

        view.treeModel.roles = ["size"]
        view.source.value = 4
        view.n.increment()
        compare(view.watch.takeSignals(), ["data A [257]"])
    }
}
