// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelorin.Models
import Pelorin.Models.Editing

// Searches and sorts the plan: a TreeFilterModel in front of it, which the
// outline shows. A task whose title contains the search text is shown with
// the tasks above it (the path to it) and the tasks under it; the path's
// tasks are not matches, which the delegate shows greyed. The order applies
// to the tasks under each parent and follows every edit, so a renamed task
// moves to its new place.
ToolBar {
    id: bar

    required property TreeModel model
    // The plan as the outline shows it.
    readonly property TreeFilterModel results: results
    property alias text: field.text
    property alias sortChoice: sortBox.currentIndex

    // Tasks by priority: high first.
    readonly property var priorityRank: ({ high: 0, normal: 1, low: 2 })

    objectName: "searchBar"
    position: ToolBar.Footer

    TreeFilterModel {
        id: results
        sourceModel: bar.model
        filterText: field.text
        showDescendants: true
        sortColumn: sortBox.currentIndex > 0 ? 0 : -1
        sortOrder: sortBox.currentIndex === 2 ? Qt.DescendingOrder : Qt.AscendingOrder
        sortComparator: sortBox.currentIndex === 3
                        ? (a, b) => bar.priorityRank[a.priority] - bar.priorityRank[b.priority]
                        : undefined
    }

    RowLayout {
        anchors.fill: parent
        spacing: 6

        TextField {
            id: field
            objectName: "searchField"
            Layout.fillWidth: true
            placeholderText: qsTr("Search tasks")
            selectByMouse: true
            Keys.onEscapePressed: clear()
        }
        Label {
            text: field.text === "" ? "" : qsTr("%n found", "", results.matchCount)
        }
        ComboBox {
            id: sortBox
            objectName: "sortChoice"
            focusPolicy: Qt.NoFocus
            implicitContentWidthPolicy: ComboBox.WidestText
            model: [qsTr("Plan order"), qsTr("Title A–Z"), qsTr("Title Z–A"), qsTr("Priority")]
        }
    }
}
