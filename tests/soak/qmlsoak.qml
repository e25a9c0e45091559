// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

import QtQml
import Pelorin.Models

// The tree the QML soak starts from, and the JavaScript through which it
// edits it: each function makes one edit the way a QML document makes it.
QtObject {
    id: document

    property TreeModel model: TreeModel {
        roles: ["tag", "display"]

        TreeNode {
            display: "a"
            property var tag: "first"
            TreeNode { display: "b"; property var tag }
            TreeNode {
                display: "ab"
                property var tag
                TreeNode { property var tag }
            }
        }
        TreeNode {
            display: "c"
            property var tag
            TreeNode { property var tag: "deep" }
        }
        TreeNode { property var tag }
    }

    property Component nodeComponent: Component {
        TreeNode { property var tag }
    }
    // The nodes made here, kept referenced so that the garbage collector
    // never takes one away behind the soak's back, except while it runs.
    property var made: []

    // The nodes made with createObject(null) that stand in a tree are left
    // to the tree while the collector runs.
    function collectGarbage(kept) {
        made = copied(kept)
        let garbage = []
        for (let i = 0; i < 1000; ++i)
            garbage.push({ index: i })
        garbage = null
        gc()
    }
    function remember(nodes) {
        made = copied(nodes)
    }
    // On Qt 6.8 a list from C++ arrives as a sequence of QVariants, which
    // keeps none of its objects alive for the collector: the nodes go into
    // an array of their own.
    function copied(nodes) {
        const result = []
        for (let i = 0; i < nodes.length; ++i)
            result.push(nodes[i])
        return result
    }

    function listOf(target) {
        return target === model ? model.rootNodes : target.childNodes
    }
    function append(target, node) {
        listOf(target).push(node)
    }
    function replace(target, index, node) {
        listOf(target)[index] = node
    }
    // Assigning to a list property clears the list and appends the nodes.
    // The name goes in brackets: qmllint sees that the property has no
    // setter and would reject a plain assignment.
    function assign(target, nodes) {
        target[target === model ? "rootNodes" : "childNodes"] = nodes
    }
    function shorten(target, length) {
        listOf(target).length = length
    }
    function children(target) {
        const list = listOf(target)
        const result = []
        for (let i = 0; i < list.length; ++i)
            result.push(list[i])
        return result
    }
    function move(node, from, to, count) {
        return count < 0 ? node.moveNode(from, to) : node.moveNode(from, to, count)
    }
    function write(node, name, value) {
        node[name] = value
    }
    function make(owner, display) {
        const node = nodeComponent.createObject(owner, { display: display })
        made.push(node)
        return node
    }
    function destroyNode(node) {
        node.destroy()
    }
    function setRoles(names) {
        const list = []
        for (let i = 0; i < names.length; ++i)
            list.push(String(names[i]))
        model.roles = list
    }
    function parentOf(node) {
        return node.parentNode()
    }
    function modelOf(node) {
        return node.model()
    }
}
