import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A moving plan in a Qt Quick TreeView: tick tasks off, change their
// priority (a click on the badge, or Ctrl+P), edit their titles in place (F2,
// Return or a double-click) and reshape the plan from the toolbar or with its
// shortcuts.
ApplicationWindow {
    id: window

    property alias plan: plan
    property alias outline: outline

    function expandAll() {
        outline.expandRecursively()
    }

    width: 560
    height: 600
    visible: true
    title: qsTr("PLModels: moving plan")

    PlanModel {
        id: plan
    }

    OutlineEditor {
        id: editor
        model: plan
        view: outline
        onTaskAdded: outline.editing = true
    }

    header: ToolBar {
        RowLayout {
            spacing: 0
            Repeater {
                model: [addChildAction, addSiblingAction, removeAction, moveUpAction,
                    moveDownAction, indentAction, outdentAction, priorityAction]
                ToolButton {
                    required property Action modelData
                    action: modelData
                    focusPolicy: Qt.NoFocus
                }
            }
        }
    }

    Action {
        id: addChildAction
        text: qsTr("Add child")
        shortcut: "Ctrl+Shift+N"
        onTriggered: editor.addChild()
    }
    Action {
        id: addSiblingAction
        text: qsTr("Add sibling")
        shortcut: "Ctrl+N"
        onTriggered: editor.addSibling()
    }
    Action {
        id: removeAction
        text: qsTr("Remove")
        shortcut: "Ctrl+Delete"
        onTriggered: editor.remove()
    }
    Action {
        id: moveUpAction
        text: qsTr("Up")
        shortcut: "Ctrl+Up"
        onTriggered: editor.moveUp()
    }
    Action {
        id: moveDownAction
        text: qsTr("Down")
        shortcut: "Ctrl+Down"
        onTriggered: editor.moveDown()
    }
    Action {
        id: indentAction
        text: qsTr("Indent")
        shortcut: "Ctrl+Right"
        onTriggered: editor.indent()
    }
    Action {
        id: outdentAction
        text: qsTr("Outdent")
        shortcut: "Ctrl+Left"
        onTriggered: editor.outdent()
    }
    Action {
        id: priorityAction
        text: qsTr("Priority")
        shortcut: "Ctrl+P"
        onTriggered: {
            const task = editor.currentNode()
            if (task)
                task.cyclePriority()
        }
    }
    Shortcut {
        sequence: "F2"
        onActivated: outline.editing = true
    }

    Outline {
        id: outline
        anchors.fill: parent
        model: plan
        delegate: TaskDelegate {}
    }
}
