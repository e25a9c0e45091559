// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelorin.Models.Editing

// A row of the outline: the done flag, the title (edited in place) and the
// priority. The done flag and the priority are the task's own properties:
// the row writes them on its task, and the model announces each change to
// every view. The title is written through the model.
TreeViewDelegate {
    id: delegate

    readonly property Outline outline: treeView as Outline
    // The task this row shows; the row writes its done flag and priority.
    readonly property Task task: TreeEditing.nodeAt(
        delegate.treeView.modelIndex(Qt.point(delegate.model.column, delegate.model.row))) as Task
    // Not "editing": from Qt 6.5 on, TreeViewDelegate has a FINAL property of
    // that name for the view's own edit delegates.
    readonly property bool editingTitle: current && outline.editing
    property TextField titleField: null

    // The title field holds the focus while the row is edited. The view
    // takes the focus from its rows whenever it lays them out anew, so the
    // row takes it back when it is reused as well as when editing starts.
    function focusTitleField() {
        if (!titleField)
            return
        if (editingTitle)
            titleField.forceActiveFocus()
        else if (titleField.activeFocus)
            titleField.focus = false
    }

    onEditingTitleChanged: focusTitleField()
    TableView.onReused: focusTitleField()

    // Ends editing, writing the new title when one is given.
    function finishEditing(title) {
        if (title !== undefined)
            model.display = title
        outline.editing = false
        outline.forceActiveFocus()
    }

    implicitHeight: 30
    // A task shown only as the path to a match (or under one) is greyed.
    opacity: delegate.model.matched === false ? 0.45 : 1
    rightPadding: 22

    contentItem: RowLayout {
        spacing: 6

        CheckBox {
            objectName: "doneBox"
            focusPolicy: Qt.NoFocus
            padding: 0
            checked: delegate.model.done
            onToggled: delegate.task.done = checked
        }
        Label {
            Layout.fillWidth: true
            visible: !delegate.editingTitle
            text: delegate.model.display
            font.strikeout: delegate.model.done
            elide: Text.ElideRight
            color: delegate.highlighted ? delegate.palette.highlightedText : delegate.palette.buttonText
        }
        TextField {
            Layout.fillWidth: true
            visible: delegate.editingTitle
            Component.onCompleted: {
                delegate.titleField = this
                delegate.focusTitleField()
            }
            onActiveFocusChanged: {
                if (activeFocus) {
                    text = delegate.model.display
                    selectAll()
                }
            }
            Keys.onReturnPressed: delegate.finishEditing(text)
            Keys.onEnterPressed: delegate.finishEditing(text)
            Keys.onEscapePressed: delegate.finishEditing()
        }
        Label {
            objectName: "priorityBadge"
            text: delegate.model.priority
            visible: delegate.model.priority !== "normal"
            color: "white"
            font.pixelSize: 11
            leftPadding: 6
            rightPadding: 6
            background: Rectangle {
                radius: 3
                color: delegate.model.priority === "high" ? "#c0392b" : "#7f8c8d"
            }
            TapHandler {
                onTapped: delegate.task.cyclePriority()
            }
        }
    }

    TaskDragArea { row: delegate; task: delegate.task }

    // A TreeView does not hand double clicks on to its delegates in Qt 6.4,
    // so two clicks within the double-click interval count as one here.
    // The style hints are held as var: from Qt 6.8 on, Qt's type description
    // gives Qt.styleHints as a plain QObject, so a linter knows none of its
    // properties.
    readonly property var styleHints: Qt.styleHints
    property double lastClickTime: 0
    onClicked: {
        const now = Date.now()
        if (now - lastClickTime < styleHints.mouseDoubleClickInterval)
            outline.editing = true
        lastClickTime = now
    }
}
