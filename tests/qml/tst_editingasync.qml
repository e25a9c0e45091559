// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

import QtQuick
import QtTest
import Pelorin.Models
import Pelorin.Models.Editing
import PLModelsTestSupport

// TreeEditing.openAsync() and saveAsync(): what they make and write against
// open() and save(), their progress and signals, errors kept per call,
// cancellation, and runs that no script refers to any more.
TestCase {
    id: testCase
    name: "EditingAsync"

    Component {
        id: sceneComponent

        Item {
            readonly property TreeModel treeModel: TreeModel {
                id: treeModel
                roles: ["done"]
                TreeNode {
                    display: "A"
                    property bool done: true
                    TreeNode { display: "A1" }
                }
                TreeNode { display: "B" }
            }
            readonly property TreeModel copy: TreeModel {
                id: copy
                TreeNode { display: "Z" }
            }
            readonly property ModelWatch watch: ModelWatch {
                model: copy
            }
            readonly property ScratchFiles files: ScratchFiles {}
            readonly property Component taskComponent: Component {
                TreeNode {
                    property bool done
                    property string note: "none"
                }
            }
        }
    }

    function makeScene() {
        const scene = createTemporaryObject(sceneComponent, testCase)
        verify(scene)
        scene.watch.takeSignals()
        return scene
    }

    // Waits for the run's one signal and answers its name.
    function ending(run) {
        let ends = []
        run.finished.connect(() => ends.push("finished"))
        run.failed.connect(error => ends.push("failed: " + error))
        tryVerify(() => !run.running, 20000)
        wait(0)
        compare(ends.length, 1, ends.join(", "))
        return ends[0]
    }

    function test_saveAndOpen() {
        const scene = makeScene()
        const path = scene.files.path + "/plan.json"
        verify(TreeEditing.save(scene.treeModel, scene.files.path + "/sync.json"), TreeEditing.errorString)
        const saving = TreeEditing.saveAsync(scene.treeModel, path)
        verify(saving.running)
        compare(ending(saving), "finished")
        compare(saving.progress, 1)
        compare(saving.errorString, "")
        compare(scene.files.read("plan.json"), scene.files.read("sync.json"))

        const reading = TreeEditing.openAsync("file://" + path, scene.copy, 0, scene.taskComponent)
        verify(reading.running)
        compare(scene.copy.rootNodes.length, 1)
        compare(ending(reading), "finished")
        compare(reading.progress, 1)
        compare(reading.nodes.length, 2)
        compare(reading.nodes[0].display, "A")
        compare(reading.nodes[0].done, true)
        compare(reading.nodes[0].note, "none")
        compare(scene.watch.takeSignals(), ["insert root 0..1"])
        compare(TreeEditing.descendants(scene.copy).map(node => node.display), ["A", "A1", "B", "Z"])
    }

    function test_errorsArePerCall_data() {
        return [
            { tag: "a missing file", open: true, file: dir => dir + "/none.json", error: "none.json: " },
            { tag: "a remote URL", open: true, file: dir => "http://example.org/plan.json",
              error: "not opened: http://example.org/plan.json is no local file or resource" },
            { tag: "an item as parent", open: true, parent: "item", file: dir => dir + "/plan.json",
              error: "no node to read into" },
            { tag: "a missing directory", open: false, file: dir => dir + "/missing/plan.json",
              error: "missing/plan.json: not saved, the file is unchanged" },
            { tag: "an item as source", open: false, parent: "item", file: dir => dir + "/plan.json",
              error: "not saved, the file is unchanged: nothing to write: a QQuickItem" },
        ]
    }

    // A reader or a writer; in a function of its own so that qmllint types the run as either,
    // not as the QObject the two have in common.
    function startRun(open, file, target) {
        if (open)
            return TreeEditing.openAsync(file, target)
        return TreeEditing.saveAsync(target, file)
    }

    function test_errorsArePerCall(data) {
        const scene = makeScene()
        verify(TreeEditing.save(scene.treeModel, scene.files.path + "/plan.json"))
        verify(TreeEditing.open(scene.files.path + "/gone.json", scene.copy).length === 0)
        const shared = TreeEditing.errorString
        verify(shared !== "")
        const file = data.file(scene.files.path)
        const target = data.parent === "item" ? scene : data.open ? scene.copy : scene.treeModel
        const run = startRun(data.open, file, target)
        compare(run.errorString, "")
        const end = ending(run)
        verify(end.startsWith("failed: ") && end.includes(data.error), end)
        verify(run.errorString.includes(data.error), run.errorString)
        compare(TreeEditing.errorString, shared)
        compare(scene.copy.rootNodes.length, 1)
        compare(scene.watch.takeSignals(), [])
        verify(!scene.files.entries().includes("missing"))
    }

    function test_cancelLeavesTheTargetAndTheFile() {
        const scene = makeScene()
        const path = scene.files.path + "/plan.json"
        verify(TreeEditing.save(scene.treeModel, path))
        const before = scene.files.read("plan.json")

        const reading = TreeEditing.openAsync(path, scene.copy)
        reading.cancel()
        verify(!reading.running)
        verify(reading.errorString.includes("canceled"), reading.errorString)
        compare(reading.nodes.length, 0)
        const saving = TreeEditing.saveAsync(scene.copy, path)
        saving.cancel()
        verify(!saving.running)
        verify(saving.errorString.includes("canceled"), saving.errorString)
        wait(50)
        compare(scene.copy.rootNodes.length, 1)
        compare(scene.watch.takeSignals(), [])
        compare(scene.files.read("plan.json"), before)
        compare(scene.files.entries(), ["plan.json"])
    }

    // A run that no script refers to goes on to its end.
    function test_runsLiveUntilTheyEnd() {
        const scene = makeScene()
        const path = scene.files.path + "/plan.json"
        TreeEditing.saveAsync(scene.treeModel, path)
        gc()
        tryVerify(() => scene.files.entries().includes("plan.json"), 20000)
        tryVerify(() => scene.files.read("plan.json").includes("\"A1\""), 20000)
        TreeEditing.openAsync(path, scene.copy)
        gc()
        tryCompare(scene.copy.rootNodes, "length", 3, 20000)
        gc()
    }
}
