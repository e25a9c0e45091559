// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

import QtQuick
import Pelorin.Models
import Pelorin.Models.Editing

// Reshapes the plan around the current row of a TreeView with the editing
// module: TreeEditing finds the task behind the view's current index and the
// index of a task, inserts, removes and moves tasks, and saves and opens the
// plan as JSON.
QtObject {
    id: editor

    required property TreeModel model
    required property TreeView view
    property Component taskComponent: Component {
        Task { display: qsTr("New task") }
    }

    // Records the edits for Undo; an edit of several steps is one step.
    property TreeUndoStack undoStack: null

    signal taskAdded()

    function recorded(text: string, edit: var) {
        if (undoStack)
            undoStack.group(text, edit)
        else
            edit()
    }

    function currentNode(): TreeNode {
        return TreeEditing.nodeAt(view.selectionModel.currentIndex)
    }

    function select(node: TreeNode) {
        const index = view.model.mapFromSource(TreeEditing.indexOf(node))
        view.expandToIndex(index)
        view.selectionModel.setCurrentIndex(index, ItemSelectionModel.ClearAndSelect)
    }

    // A new task is owned by the object it is created under. Removing that
    // object from the plan deletes the tasks still under it; those moved
    // elsewhere by then (outdented, say) pass to their new parent and stay.
    function addTask(parentNode: TreeNode, row: int) {
        const owner = parentNode ? parentNode : model
        const task = taskComponent.createObject(owner) as TreeNode
        TreeEditing.insert(task, owner, row)
        select(task)
        taskAdded()
    }

    function addChild() {
        addTask(currentNode(), -1)
    }

    function addSibling() {
        const current = currentNode()
        if (!current)
            return addChild()
        addTask(current.parentNode(), TreeEditing.row(current) + 1)
    }

    function remove() {
        const current = currentNode()
        if (current)
            TreeEditing.remove(current)
    }

    // A move to where the task is already, at either end, changes nothing
    // and answers false, which is fine.
    function moveUp() {
        const current = currentNode()
        if (current && TreeEditing.row(current) > 0)
            TreeEditing.move(current, current.parentNode(), TreeEditing.row(current) - 1)
    }

    function moveDown() {
        const current = currentNode()
        if (current)
            TreeEditing.move(current, current.parentNode(), TreeEditing.row(current) + 1)
    }

    // The task keeps its children, and the view keeps it current: a move
    // within the model is one move notification. The view would show a task
    // moved into an expanded task without children above it (Qt's fault),
    // so that task is collapsed around the move; the moved task is shown as
    // expanded as it was.
    function indent() {
        const current = currentNode()
        const row = current ? TreeEditing.row(current) : 0
        if (row < 1)
            return
        const above = TreeEditing.childAt(current.parentNode(), row - 1)
        const expanded = view.isExpanded(view.rowAtIndex(view.selectionModel.currentIndex))
        TreeEditing.editInView(view, above, () => TreeEditing.move(current, above))
        view.expandToIndex(view.selectionModel.currentIndex)
        if (expanded)
            view.expand(view.rowAtIndex(view.selectionModel.currentIndex))
    }

    function outdent() {
        const current = currentNode()
        const parentNode = current ? current.parentNode() : null
        const grandparent = parentNode ? parentNode.parentNode() : null
        if (!grandparent)
            return
        TreeEditing.move(current, grandparent, TreeEditing.row(parentNode) + 1)
    }

    // A save of the plan marks its undo stack clean.
    function save(file: url): bool {
        return TreeEditing.save(model, file)
    }

    // The file's tasks are read into a model of their own, where the undo
    // stack does not record them, and then take the place of the plan's
    // tasks in one step: a file that cannot be read leaves the plan as it
    // was, and one Undo brings the old tasks back.
    readonly property TreeModel incoming: TreeModel {
        roles: editor.model.roles
    }

    // The tasks read into `incoming` take the place of the plan's. The old
    // tasks go only once every new one stands in the plan: a move refused
    // half way puts the new tasks back and leaves the plan as it was.
    function replaceTasks(): bool {
        const tasks = TreeEditing.children(incoming)
        const old = TreeEditing.children(model)
        let replaced = true
        recorded(qsTr("Open"), () => {
            const moved = []
            for (const task of tasks) {
                if (!TreeEditing.move(task, model)) {
                    console.warn("outline: the opened plan could not take the place of the old one")
                    for (const back of moved)
                        TreeEditing.move(back, incoming)
                    replaced = false
                    return
                }
                moved.push(task)
            }
            for (const task of old)
                TreeEditing.remove(task)
        })
        for (const left of TreeEditing.children(incoming))
            TreeEditing.remove(left)
        if (replaced && undoStack)
            undoStack.setClean()
        return replaced
    }

    function open(file: url): bool {
        const opened = TreeEditing.open(file, incoming, -1, taskComponent)
        if (opened.length === 0 && TreeEditing.errorString !== "")
            return false
        return replaceTasks()
    }

    // The same without blocking the window: the file is parsed on a worker
    // thread and its tasks are made between frames. The run tells its
    // progress, and why it failed.
    function openAsync(file: url): TreeJsonAsyncReader {
        const reading = TreeEditing.openAsync(file, incoming, -1, taskComponent)
        reading.finished.connect(() => replaceTasks())
        return reading
    }
}
