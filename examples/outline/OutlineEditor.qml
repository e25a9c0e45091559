import QtQuick
import Pelorin.Models

// Reshapes the plan around the current row of a TreeView with the module's
// QML operations: appending to the list properties rootNodes and childNodes,
// shortening them, and moveNode().
QtObject {
    id: editor

    required property TreeModel model
    required property TreeView view
    property Component taskComponent: Component {
        Task { display: qsTr("New task") }
    }

    signal taskAdded()

    // The node behind an index of the model, reached row by row from the top.
    function nodeAt(index) {
        if (!index.valid)
            return null
        const parentNode = nodeAt(index.parent)
        return childList(parentNode)[index.row]
    }

    // The tasks under parentNode, or the top-level tasks for null.
    function childList(parentNode) {
        return parentNode ? parentNode.childNodes : model.rootNodes
    }

    function rowOf(node) {
        const siblings = node.parentNode().childNodes
        for (let row = 0; row < siblings.length; ++row) {
            if (siblings[row] === node)
                return row
        }
        return -1
    }

    // A top-level node's parent is the model's invisible root node, which has
    // no parent itself and stands for the invalid index.
    function indexOf(node) {
        const parentNode = node.parentNode()
        const parentIndex = parentNode.parentNode() ? indexOf(parentNode) : model.index(-1, 0)
        return model.index(rowOf(node), 0, parentIndex)
    }

    function currentNode() {
        return nodeAt(view.selectionModel.currentIndex)
    }

    function select(node) {
        const index = indexOf(node)
        view.expandToIndex(index)
        view.selectionModel.setCurrentIndex(index, ItemSelectionModel.ClearAndSelect)
    }

    // A new task is owned by the object it is created under. Removing that
    // object from the plan deletes the tasks still under it; those moved
    // elsewhere by then (outdented, say) pass to their new parent and stay.
    function newTask(owner) {
        return taskComponent.createObject(owner)
    }

    function addChild() {
        const parentNode = currentNode()
        const task = newTask(parentNode ? parentNode : model)
        childList(parentNode).push(task)
        select(task)
        taskAdded()
    }

    function addSibling() {
        const current = currentNode()
        if (!current)
            return addChild()
        const parentNode = current.parentNode()
        const task = newTask(parentNode)
        parentNode.childNodes.push(task)
        parentNode.moveNode(parentNode.childCount - 1, rowOf(current) + 1)
        select(task)
        taskAdded()
    }

    // Shortening a list deletes the nodes cut off its end, so the task is
    // moved to the end of its list first. A move that changes nothing (the
    // task is last already) is refused and returns false, which is fine.
    function remove() {
        const current = currentNode()
        if (!current)
            return
        const parentNode = current.parentNode()
        parentNode.moveNode(rowOf(current), -1)
        const siblings = parentNode.childNodes
        siblings.length = siblings.length - 1
    }

    function moveUp() {
        const current = currentNode()
        if (current && rowOf(current) > 0)
            current.parentNode().moveNode(rowOf(current), rowOf(current) - 1)
    }

    // The destination counts rows before the move, as in
    // QAbstractItemModel::moveRows(): one row down is row + 2.
    function moveDown() {
        const current = currentNode()
        if (current)
            current.parentNode().moveNode(rowOf(current), rowOf(current) + 2)
    }

    // Appending a node that stands in another list moves it there, so the
    // task keeps its children and the view keeps it current.
    function indent() {
        const current = currentNode()
        const row = current ? rowOf(current) : 0
        if (row < 1)
            return
        current.parentNode().childNodes[row - 1].childNodes.push(current)
        view.expandToIndex(view.selectionModel.currentIndex)
    }

    function outdent() {
        const current = currentNode()
        const parentNode = current ? current.parentNode() : null
        const grandparent = parentNode ? parentNode.parentNode() : null
        if (!grandparent)
            return
        const row = rowOf(parentNode) + 1
        grandparent.childNodes.push(current)
        grandparent.moveNode(grandparent.childCount - 1, row)
    }
}
