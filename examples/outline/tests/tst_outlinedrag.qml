// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

import QtQuick
import QtTest

// Reorders the outline by dragging tasks by their grips with the mouse: a
// drop on the upper quarter of a row puts the task before it, on the lower
// quarter after it, in between into it; a task refuses to go into itself.
TestCase {
    property Component mainComponent: Qt.createComponent("../Main.qml")
    property var window: null
    readonly property int rowHeight: 30

    name: "OutlineDrag"
    when: windowShown

    function outline(list) {
        const titles = []
        for (let row = 0; row < list.length; ++row) {
            const task = list[row]
            titles.push(task.childCount > 0 ? task.display + "(" + outline(task.childNodes) + ")"
                                            : task.display)
        }
        return titles.join(" ")
    }

    function init() {
        window = mainComponent.createObject(null)
        verify(window, mainComponent.errorString())
        window.requestActivate()
        tryVerify(() => window.active)
        waitForRendering(window.contentItem)
    }

    function cleanup() {
        window.destroy()
        tryVerify(() => window === null)
    }

    // Presses the grip of row from, and moves the mouse in steps to the
    // point at fraction of the height of row to.
    function dragRow(from, to, fraction) {
        const x = window.contentItem.width - 8
        const startY = from * rowHeight + rowHeight / 2
        const endY = to * rowHeight + rowHeight * fraction
        mousePress(window.contentItem, x, startY)
        const steps = 10
        for (let step = 1; step <= steps; ++step)
            mouseMove(window.contentItem, x, startY + (endY - startY) * step / steps, -1, Qt.LeftButton)
        return Qt.point(x, endY)
    }

    function test_drop_data() {
        return [
            { tag: "before a row", from: 3, to: 1, fraction: 0.1, path: [1],
              expected: "Prepare(Sign the lease Choose the movers) After the move(Update the address everywhere Housewarming party) Pack(Label the boxes by room Back up the servers(File server Build machines)) Move day(Disconnect the network Load the truck Unpack the kitchen)" },
            { tag: "after a row", from: 0, to: 2, fraction: 0.9, path: [2],
              expected: "Pack(Label the boxes by room Back up the servers(File server Build machines)) Move day(Disconnect the network Load the truck Unpack the kitchen) Prepare(Sign the lease Choose the movers) After the move(Update the address everywhere Housewarming party)" },
            { tag: "into a row", from: 3, to: 0, fraction: 0.5, path: [0, 2],
              expected: "Prepare(Sign the lease Choose the movers After the move(Update the address everywhere Housewarming party)) Pack(Label the boxes by room Back up the servers(File server Build machines)) Move day(Disconnect the network Load the truck Unpack the kitchen)" },
        ]
    }

    function test_drop(data) {
        const task = window.plan.rootNodes[data.from]
        const end = dragRow(data.from, data.to, data.fraction)
        waitForRendering(window.contentItem)
        mouseRelease(window.contentItem, end.x, end.y)
        compare(outline(window.plan.rootNodes), data.expected)
        // The very task moved, with its children.
        let there = window.plan.rootNodes[data.path[0]]
        for (let level = 1; level < data.path.length; ++level)
            there = there.childNodes[data.path[level]]
        verify(there === task)
    }

    // Dropped into its own child, a task stays where it is.
    function test_refusedIntoItself() {
        window.expandAll()
        waitForRendering(window.contentItem)
        const before = outline(window.plan.rootNodes)
        // Row 0 is Prepare, row 1 its first child.
        const end = dragRow(0, 1, 0.5)
        mouseRelease(window.contentItem, end.x, end.y)
        compare(outline(window.plan.rootNodes), before)
    }
}
