// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

import QtQuick
import QtTest
import Pelorin.Models
import PLModelsTestSupport

// The list properties childNodes and rootNodes as JavaScript sees them. Qt's
// bridge maps push() to append, length to count, reading an index to at,
// writing an index to replace, shortening length to removeLast (lengthening
// appends nulls, shortening to 0 clears) and assigning a list or a single
// node to clear followed by one append per node. Where Qt versions differ,
// the tests say which does what (QtVersion).
TestCase {
    id: testCase
    name: "ListProperties"

    Component {
        id: fixtureComponent

        QtObject {
            readonly property TreeModel model: TreeModel {
                id: treeModel
                TreeNode {
                    id: nodeA
                    display: "A"
                    TreeNode { display: "A1" }
                    TreeNode { display: "A2" }
                    TreeNode { display: "A3" }
                }
                TreeNode {
                    id: nodeB
                    display: "B"
                }
            }
            readonly property ModelWatch watch: ModelWatch {
                model: treeModel
            }
            readonly property TreeNode a: nodeA
            readonly property TreeNode b: nodeB

            readonly property Component nodeComponent: Component {
                TreeNode {}
            }

            function node(name: string): TreeNode {
                return nodeComponent.createObject(treeModel, { display: name }) as TreeNode
            }
        }
    }

    // Guarded references: they turn null once the node is destroyed.
    property TreeNode first
    property TreeNode second

    function makeFixture() {
        const fixture = createTemporaryObject(fixtureComponent, testCase)
        verify(fixture)
        compare(fixture.watch.describe(), "A(A1 A2 A3) B")
        fixture.watch.takeSignals()
        return fixture
    }

    function names(list) {
        const result = []
        for (let i = 0; i < list.length; ++i)
            result.push(list[i].display)
        return result
    }

    function test_lengthAndIndexReads() {
        const f = makeFixture()
        compare(f.a.childNodes.length, 3)
        compare(f.a.childNodes[2].display, "A3")
        compare(f.a.childNodes[3], undefined)
        compare(f.a.childNodes[-1], undefined)
        compare(f.model.rootNodes.length, f.model.rowCount())
        compare(names(f.model.rootNodes), ["A", "B"])
        compare(f.a.childNodes[0].childNodes.length, 0)
    }

    function test_pushAppends() {
        const f = makeFixture()
        f.a.childNodes.push(f.node("X"))
        compare(f.watch.takeSignals(), ["insert A 3..3"])
        f.a.childNodes.push(f.node("Y"), f.node("Z"))
        compare(f.watch.takeSignals(), ["insert A 4..4", "insert A 5..5"])
        f.model.rootNodes.push(f.node("C"))
        compare(f.watch.takeSignals(), ["insert root 2..2"])
        f.a.childNodes[0].childNodes.push(f.node("A1a"))
        compare(f.watch.takeSignals(), ["insert A1 0..0"])
        compare(f.watch.describe(), "A(A1(A1a) A2 A3 X Y Z) B C")
    }

    // A node that stands in a list already moves instead of standing in two;
    // anything that is no node is ignored. From Qt 6.6 on, push() warns whenever the list grows by fewer nodes
    // than it was given: here for the move within the list, the null and
    // the object that is no node.
    function test_pushOfANodeThatStandsElsewhere() {
        const f = makeFixture()
        if (QtVersion.atLeast(6, 6)) {
            for (let i = 0; i < 3; ++i)
                ignoreWarning(/List didn't append all objects$/)
        }
        f.a.childNodes.push(f.b)
        compare(f.watch.takeSignals(), ["move root 1..1 -> A 3"])
        f.a.childNodes.push(f.a.childNodes[0])
        compare(f.watch.takeSignals(), ["move A 0..0 -> A 4"])
        f.a.childNodes.push(null)
        f.a.childNodes.push(Qt.createQmlObject("import QtQml; QtObject {}", f))
        compare(f.watch.takeSignals(), [])
        compare(f.watch.describe(), "A(A2 A3 B A1)")
    }

    // Writing an index replaces the node there: the old one is taken out and
    // destroyed at the next turn of the event loop, the new one put in.
    function test_indexWriteReplaces() {
        const f = makeFixture()
        second = f.a.childNodes[1]
        f.a.childNodes[1] = f.node("X")
        compare(f.watch.takeSignals(), ["remove A 1..1", "insert A 1..1"])
        compare(f.watch.describe(), "A(A1 X A3) B")
        verify(second !== null)
        tryVerify(() => second === null)

        f.a.childNodes[2] = f.node("Y")
        compare(f.watch.takeSignals(), ["remove A 2..2", "insert A 2..2"])
        compare(f.watch.describe(), "A(A1 X Y) B")
    }

    function test_indexWriteOfANodeThatStandsElsewhere() {
        const f = makeFixture()
        first = f.a.childNodes[0]
        f.a.childNodes[0] = f.a.childNodes[0]
        compare(f.watch.takeSignals(), [])

        f.a.childNodes[0] = f.b
        compare(f.watch.takeSignals(), ["remove root 1..1", "remove A 0..0", "insert A 0..0"])
        compare(f.watch.describe(), "A(B A2 A3)")
        tryVerify(() => first === null)
        verify(f.b !== null)

        f.a.childNodes[1] = null
        f.a.childNodes[1] = Qt.createQmlObject("import QtQml; QtObject {}", f)
        f.a.childNodes[5] = f.node("X")
        compare(f.watch.takeSignals(), [])
        compare(f.watch.describe(), "A(B A2 A3)")
    }

    // Shortening removes from the end, one node at a time, and disposes of
    // the nodes; lengthening would append nulls, which are ignored. Length 0
    // is a clear, which only detaches.
    function test_lengthWrites() {
        const f = makeFixture()
        second = f.a.childNodes[1]
        f.a.childNodes.length = 1
        compare(f.watch.takeSignals(), ["remove A 2..2", "remove A 1..1"])
        compare(f.watch.describe(), "A(A1) B")
        tryVerify(() => second === null)

        // Lengthening appends nulls, which the list refuses: Qt 6.4 and 6.5
        // ignore them silently, Qt 6.6 and later throw.
        let error = null
        try {
            f.a.childNodes.length = 4
        } catch (e) {
            error = e
        }
        if (QtVersion.atLeast(6, 6)) {
            verify(error instanceof TypeError)
            compare(error.message, "List doesn't append null objects")
        } else {
            compare(error, null)
        }
        compare(f.a.childNodes.length, 1)
        compare(f.watch.takeSignals(), [])

        first = f.a
        f.model.rootNodes.length = 0
        compare(f.watch.takeSignals(), ["remove root 0..1"])
        compare(f.model.rowCount(), 0)
        wait(0)
        verify(first !== null)
        compare(first.parentNode(), null)
        f.model.rootNodes.length = 0
        compare(f.watch.takeSignals(), [])
    }

    // Assignment clears the list, which detaches the nodes without destroying
    // them, then appends each new node.
    function test_assignment() {
        const f = makeFixture()
        first = f.a.childNodes[0]
        f.a.childNodes = [f.node("X"), f.node("Y")]
        compare(f.watch.takeSignals(), ["remove A 0..2", "insert A 0..0", "insert A 1..1"])
        compare(f.watch.describe(), "A(X Y) B")
        wait(0)
        verify(first !== null)
        compare(first.parentNode(), null)
        compare(first.model(), null)

        f.a.childNodes = f.node("Z")
        compare(f.watch.takeSignals(), ["remove A 0..1", "insert A 0..0"])

        const a = f.a
        f.model.rootNodes = []
        compare(f.watch.takeSignals(), ["remove root 0..1"])
        compare(f.model.rowCount(), 0)
        compare(a.parentNode(), null)
        compare(a.childCount, 1)

        f.model.rootNodes = [a, first]
        compare(f.watch.takeSignals(), ["insert root 0..0", "insert root 1..1"])
        compare(f.watch.describe(), "A(Z) A1")

        // The very nodes the list holds, in its order: Qt 6.11 leaves the
        // list alone, earlier versions clear it and append them again.
        f.model.rootNodes = [a, first]
        compare(f.watch.takeSignals(), QtVersion.atLeast(6, 11)
                ? [] : ["remove root 0..1", "insert root 0..0", "insert root 1..1"])
        compare(f.watch.describe(), "A(Z) A1")
    }
}
