// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

import QtQuick
import QtQuick.Controls
import Pelorin.Models.Editing

// Drag to reorder, laid over a row of the outline. The grip at the row's end
// picks its task up: a DragHandler moves a ghost of the row, which carries
// the task to the DropArea of the row under it. Dropped on the upper quarter
// of a row, the task goes before that row's task, on the lower quarter after
// it, in between it becomes its last child. The drop is one TreeEditing.move(),
// so the task keeps its children, and the view its expanded rows.
Item {
    id: area

    // The row this lies over, and its task.
    required property TreeViewDelegate row
    required property Task task
    // Where a drop on this row would put the task: "before", "into", "after",
    // or "" while no task that may go here is dragged over it.
    property string dropZone: ""
    readonly property bool dragging: grip.active

    anchors.fill: parent

    // A task may not go into itself or below itself.
    function mayTake(dragged: Task): bool {
        for (let node = area.task; node; node = node.parentNode()) {
            if (node === dragged)
                return false
        }
        return true
    }

    function zoneAt(y: real): string {
        return y < height / 4 ? "before" : y > height * 3 / 4 ? "after" : "into"
    }

    // Moves the dragged task to the place the zone names.
    function take(dragged: Task, zone: string): bool {
        if (zone === "into")
            return TreeEditing.move(dragged, area.task)
        const parentNode = area.task.parentNode()
        let row = TreeEditing.row(area.task) + (zone === "after" ? 1 : 0)
        // TreeEditing.move() counts the row after the task has left.
        if (dragged.parentNode() === parentNode && TreeEditing.row(dragged) < row)
            row -= 1
        return TreeEditing.move(dragged, parentNode, row)
    }

    DropArea {
        anchors.fill: parent
        keys: ["task"]
        onEntered: drag => {
            drag.accepted = area.mayTake((drag.source as TaskDragArea).task)
            area.dropZone = drag.accepted ? area.zoneAt(drag.y) : ""
        }
        onPositionChanged: drag => {
            if (area.dropZone !== "")
                area.dropZone = area.zoneAt(drag.y)
        }
        onExited: area.dropZone = ""
        onDropped: drop => {
            const zone = area.dropZone
            area.dropZone = ""
            drop.accept(Qt.MoveAction)
            area.take((drop.source as TaskDragArea).task, zone)
        }
    }

    // Where the task would go: a line before or after the row, a frame
    // around a row that would take it as a child.
    Rectangle {
        objectName: "dropIndicator"
        visible: area.dropZone !== ""
        x: area.row ? area.row.leftMargin + area.row.indentation * (area.row.depth + 1) : 0
        width: parent.width - x
        y: area.dropZone === "after" ? parent.height - height : 0
        height: area.dropZone === "into" ? parent.height : 3
        color: area.dropZone === "into" ? "transparent" : "#2f6fc0"
        border.color: "#2f6fc0"
        border.width: 2
        radius: 2
    }

    Text {
        id: gripMark
        objectName: "dragGrip"
        anchors.right: parent.right
        anchors.rightMargin: 2
        anchors.verticalCenter: parent.verticalCenter
        text: "\u2261"
        font.pixelSize: 16
        color: "#8a8a8a"

        DragHandler {
            id: grip
            target: null
            xAxis.enabled: false
            onActiveChanged: {
                if (active) {
                    ghost.startY = area.mapToItem(ghost.parent, 0, 0).y
                    ghost.Drag.active = true
                } else {
                    ghost.Drag.drop()
                }
            }
        }
    }

    // While the grip is held, the view does not flick: the pointer moves
    // the task, not the view.
    Binding {
        target: area.row ? area.row.treeView : null
        property: "interactive"
        value: false
        when: grip.active || grip.centroid.pressedButtons & Qt.LeftButton
    }

    // The task's title as it follows the pointer, above the view's rows,
    // beside the grip: the row under it stays readable, with the place the
    // task would go.
    Rectangle {
        id: ghost

        property real startY: 0

        parent: area.row ? area.row.treeView : area
        visible: area.dragging
        width: title.implicitWidth + 20
        height: 24
        x: area.width - width - gripMark.width - 12
        y: startY + (area.height - height) / 2 + grip.activeTranslation.y
        opacity: 0.9
        color: "#dce8f7"
        border.color: "#2f6fc0"
        radius: 4
        z: 10
        Drag.keys: ["task"]
        Drag.source: area
        // The point that finds the row to drop on: the pointer, on the grip.
        Drag.hotSpot.x: width + 12 + gripMark.width / 2
        Drag.hotSpot.y: height / 2
        Drag.supportedActions: Qt.MoveAction

        Text {
            id: title
            anchors.centerIn: parent
            text: area.task ? area.task.display : ""
        }
    }
}
