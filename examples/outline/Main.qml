// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Pelorin.Models.Editing

// A moving plan in a Qt Quick TreeView: tick tasks off, change their
// priority (a click on the badge, or Ctrl+P), edit their titles in place (F2,
// Return or a double-click), reshape the plan from the toolbar or with its
// shortcuts, and save it to a JSON file and open it again.
ApplicationWindow {
    id: window

    property alias plan: plan
    property alias editor: editor
    property alias undoActions: undoActions
    // Why the last Save or Open failed.
    property string statusText
    // The read of the plan that Open started, while it runs and after.
    property TreeJsonAsyncReader loading: null

    function expandAll() {
        outline.expandRecursively()
    }

    width: 800
    height: 600
    visible: true
    title: (undoActions.unsaved ? "* " : "") + qsTr("PLModels: moving plan")

    PlanModel {
        id: plan
    }

    OutlineEditor {
        id: editor
        model: plan
        view: outline
        undoStack: undoActions.stack
        onTaskAdded: outline.editing = true
    }

    OutlineUndoActions {
        id: undoActions
        model: plan
    }

    header: ToolBar {
        RowLayout {
            spacing: 0
            Repeater {
                model: [openAction, saveAction, undoActions.undo, undoActions.redo, addChildAction,
                    addSiblingAction, removeAction, moveUpAction, moveDownAction, indentAction,
                    outdentAction, priorityAction]
                ToolButton {
                    required property Action modelData
                    action: modelData
                    focusPolicy: Qt.NoFocus
                }
            }
            Label {
                text: qsTr("Unsaved changes")
                font.italic: true
                visible: undoActions.unsaved
                leftPadding: 6
            }
        }
    }

    Action {
        id: openAction
        text: qsTr("Open")
        shortcut: "Ctrl+O"
        onTriggered: {
            if (!window.openDialog) {
                const dialog = openDialogComponent.createObject(window, { parentWindow: window }) as FileDialog
                dialog.accepted.connect(() => {
                    window.statusText = ""
                    window.loading = editor.openAsync(dialog.selectedFile)
                    window.loading.failed.connect(error => window.statusText = error)
                })
                window.openDialog = dialog
            }
            window.openDialog.open()
        }
    }
    Action {
        id: saveAction
        text: qsTr("Save")
        shortcut: "Ctrl+S"
        onTriggered: {
            if (!window.saveDialog) {
                const dialog = saveDialogComponent.createObject(window, { parentWindow: window }) as FileDialog
                dialog.accepted.connect(() => {
                    window.statusText = editor.save(dialog.selectedFile) ? "" : TreeEditing.errorString
                })
                window.saveDialog = dialog
            }
            window.saveDialog.open()
        }
    }
    // The dialogs are made when first needed, and are told their window: on
    // Qt 6.8 and 6.11 (unlike 6.4), a dialog made with createObject(window)
    // finds none itself and does not show.
    Component {
        id: openDialogComponent
        FileDialog {
            nameFilters: [qsTr("Plans (*.json)")]
        }
    }
    Component {
        id: saveDialogComponent
        FileDialog {
            fileMode: FileDialog.SaveFile
            defaultSuffix: "json"
            nameFilters: [qsTr("Plans (*.json)")]
        }
    }
    property FileDialog openDialog: null
    property FileDialog saveDialog: null
    footer: ColumnLayout {
        spacing: 0
        OutlineSearchBar {
            id: searchBar
            Layout.fillWidth: true
            model: plan
        }
        // Large plans open in slices between frames: the window stays live
        // and shows how far the read has come.
        ProgressBar {
            Layout.fillWidth: true
            Layout.margins: 6
            visible: window.loading !== null && window.loading.running
            value: window.loading ? window.loading.progress : 0
        }
        Label {
            Layout.fillWidth: true
            text: window.statusText
            visible: text !== ""
            padding: 6
            elide: Text.ElideMiddle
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
            const task = editor.currentNode() as Task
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
        model: searchBar.results
        delegate: TaskDelegate {}
    }
}
