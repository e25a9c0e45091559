// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

import QtQuick
import QtTest
import Pelorin.Models
import PLModelsTestSupport

// Nodes made with createObject(null) belong to the JavaScript engine, which
// deletes an object without a QObject parent once no script refers to it.
// A tree keeps such nodes alive while they stand in it, whichever way they
// came in, and lets the engine have them again once they leave it detached.
TestCase {
    id: testCase
    name: "GarbageCollection"

    property int destroyedNodes: 0

    Component {
        id: nodeComponent
        TreeNode {
            property var counter
            Component.onDestruction: ++counter.destroyedNodes
        }
    }

    Component {
        id: fixtureComponent

        QtObject {
            readonly property TreeModel model: TreeModel {
                id: treeModel
                TreeNode { display: "declared" }
            }
            readonly property ModelWatch watch: ModelWatch {
                model: treeModel
            }
        }
    }

    function makeFixture() {
        const fixture = createTemporaryObject(fixtureComponent, testCase)
        verify(fixture)
        return fixture
    }

    // The nodes are made inside functions of their own, so that no script
    // variable refers to them afterwards.
    function newNode(display) {
        return nodeComponent.createObject(null, { display: display, counter: testCase })
    }

    function pushNodes(list, prefix, count) {
        for (let i = 0; i < count; ++i)
            list.push(newNode(prefix + i))
    }

    function pushWithOwnedChild(list) {
        const parentNode = newNode("p")
        list.push(parentNode)
        parentNode.childNodes.push(nodeComponent.createObject(parentNode, { display: "owned", counter: testCase }))
    }

    function assignAround(model, node) {
        model.rootNodes = [newNode("a"), node, newNode("b")]
    }

    // Plenty of allocation, explicit collections and event-loop turns: the
    // engine deletes what it collects later.
    function collectGarbage() {
        for (let round = 0; round < 3; ++round) {
            let garbage = []
            for (let i = 0; i < 50000; ++i)
                garbage.push({ index: i, text: "garbage " + i })
            garbage = null
            gc()
            wait(0)
        }
    }

    // What earlier tests left behind is collected first.
    function init() {
        collectGarbage()
        destroyedNodes = 0
    }

    function test_pushedNodesStay() {
        const f = makeFixture()
        pushNodes(f.model.rootNodes, "n", 5)
        pushNodes(f.model.rootNodes[1].childNodes, "c", 2)
        collectGarbage()
        compare(f.watch.describe(), "declared n0(c0 c1) n1 n2 n3 n4")
        compare(destroyedNodes, 0)
    }

    function test_replacingNodeStays() {
        const f = makeFixture()
        pushNodes(f.model.rootNodes, "n", 2)
        f.model.rootNodes[1] = newNode("replacement")
        collectGarbage()
        compare(f.watch.describe(), "declared replacement n1")
        // Only the node it replaced is gone, as replacing deletes it.
        compare(destroyedNodes, 1)
    }

    function test_assignedListStays() {
        const f = makeFixture()
        assignAround(f.model, f.model.rootNodes[0])
        collectGarbage()
        compare(f.watch.describe(), "a declared b")
        compare(destroyedNodes, 0)
    }

    // Children that a collected node made go with it; a node that stands in
    // a tree keeps them.
    function test_childrenOfHeldNodeStay() {
        const f = makeFixture()
        pushWithOwnedChild(f.model.rootNodes)
        collectGarbage()
        compare(f.watch.describe(), "declared p(owned)")
    }

    function test_detachedNodesAreCollected() {
        const f = makeFixture()
        pushNodes(f.model.rootNodes, "n", 3)
        collectGarbage()
        compare(destroyedNodes, 0)
        // Assigning a list detaches the former entries.
        f.model.rootNodes = [f.model.rootNodes[0]]
        compare(f.watch.describe(), "declared")
        // An incremental collector may need several rounds.
        for (let round = 0; round < 20 && destroyedNodes < 3; ++round)
            collectGarbage()
        compare(destroyedNodes, 3)
    }

    // A held node can still be destroyed from QML.
    function test_heldNodeCanBeDestroyed() {
        const f = makeFixture()
        pushNodes(f.model.rootNodes, "n", 1)
        f.model.rootNodes[1].destroy()
        tryCompare(testCase, "destroyedNodes", 1)
        compare(f.watch.describe(), "declared")
    }
}
