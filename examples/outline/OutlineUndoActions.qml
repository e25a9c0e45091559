// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

import QtQuick
import QtQuick.Controls
import Pelorin.Models
import Pelorin.Models.Editing

// Undo and redo of the plan. The stack records every change of the model,
// whoever makes it: titles written through the model, the done flag and the
// priority written on the tasks, tasks inserted, removed and moved. Edits
// that are several changes (opening a file) are grouped by the editor.
QtObject {
    id: undoActions

    required property TreeModel model
    readonly property TreeUndoStack stack: TreeUndoStack {
        model: undoActions.model
    }
    // Whether the plan differs from the one last saved or opened.
    readonly property bool unsaved: !stack.clean

    readonly property Action undo: Action {
        text: qsTr("Undo")
        shortcut: "Ctrl+Z"
        enabled: undoActions.stack.canUndo
        onTriggered: undoActions.stack.undo()
    }
    readonly property Action redo: Action {
        text: qsTr("Redo")
        shortcut: "Ctrl+Shift+Z"
        enabled: undoActions.stack.canRedo
        onTriggered: undoActions.stack.redo()
    }
}
