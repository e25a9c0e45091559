// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

import QtQuick

// The plan's tree view: one full-width column, the current row kept by an
// ItemSelectionModel, and the title of the current row edited in place while
// editing is set.
TreeView {
    id: outline

    property bool editing: false

    clip: true
    focus: true
    columnWidthProvider: () => outline.width
    onWidthChanged: forceLayout()
    selectionModel: ItemSelectionModel {
        model: outline.model
        onCurrentChanged: outline.editing = false
    }

    Keys.onReturnPressed: editing = true
}
