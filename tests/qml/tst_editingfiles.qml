// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

import QtQuick
import QtTest
import Pelorin.Models
import Pelorin.Models.Editing
import PLModelsTestSupport

// Saving and opening through the QML singleton TreeEditing: plain paths and
// URLs, resources, saves that fail part way, the reader's limits, urls in
// documents, reads while the model announces, and the warnings and error
// strings of calls that get the wrong kind of object.
TestCase {
    id: testCase
    name: "EditingFiles"

    Component {
        id: sceneComponent

        Item {
            readonly property TreeModel treeModel: TreeModel {
                id: treeModel
                TreeNode {
                    display: "A"
                    TreeNode { display: "A1" }
                }
                TreeNode { display: "B" }
            }
            readonly property ModelWatch watch: ModelWatch {
                model: treeModel
            }
            readonly property ScratchFiles files: ScratchFiles {}
            readonly property Component linkComponent: Component {
                TreeNode {
                    property url link
                }
            }
            readonly property QtObject plainObject: QtObject {}
        }
    }

    function makeScene() {
        const scene = createTemporaryObject(sceneComponent, testCase)
        verify(scene)
        scene.watch.takeSignals()
        return scene
    }

    function cleanup() {
        TreeEditing.maximumDepth = 400
        TreeEditing.maximumNodeCount = 1000000
        TreeEditing.maximumSize = 67108864
    }

    function test_plainPathsAreTakenAsTheyAre_data() {
        return [
            { tag: "a percent sign", name: "100%.json" },
            { tag: "a space", name: "a b.json" },
            { tag: "an escape that is no escape", name: "a%20b.json" },
            { tag: "a colon", name: "notes:today.json" },
        ]
    }

    function test_plainPathsAreTakenAsTheyAre(data) {
        const scene = makeScene()
        const path = scene.files.path + "/" + data.name
        verify(TreeEditing.save(scene.treeModel, path), TreeEditing.errorString)
        compare(TreeEditing.errorString, "")
        compare(scene.files.entries(), [data.name])
        const copy = makeScene()
        copy.treeModel.rootNodes = []
        compare(TreeEditing.open(path, copy.treeModel).length, 2, TreeEditing.errorString)
        compare(copy.watch.describe(), "A(A1) B")
    }

    function test_urls_data() {
        return [
            { tag: "a file URL as text, escaped", url: dir => "file://" + dir + "/a%20b%25.json", name: "a b%.json" },
            { tag: "a file URL as text", url: dir => "file://" + dir + "/plan.json", name: "plan.json" },
            { tag: "a url value", url: dir => Qt.url("file://" + dir + "/100%25.json"), name: "100%.json" },
        ]
    }

    function test_urls(data) {
        const scene = makeScene()
        const url = data.url(scene.files.path)
        verify(TreeEditing.save(scene.treeModel, url), TreeEditing.errorString)
        compare(scene.files.entries(), [data.name])
        const copy = makeScene()
        compare(TreeEditing.open(url, copy.treeModel, 0).length, 2, TreeEditing.errorString)
        compare(copy.watch.describe(), "A(A1) B A(A1) B")
    }

    function test_resources_data() {
        return [
            { tag: "a qrc URL as text", file: "qrc:/plans/plan.json" },
            { tag: "a qrc URL with an empty authority", file: "qrc:///plans/plan.json" },
            { tag: "a resource path", file: ":/plans/plan.json" },
            { tag: "a qrc url value", file: Qt.url("qrc:/plans/plan.json") },
        ]
    }

    function test_resources(data) {
        const scene = makeScene()
        scene.treeModel.rootNodes = []
        scene.watch.takeSignals()
        compare(TreeEditing.open(data.file, scene.treeModel).length, 2, TreeEditing.errorString)
        compare(TreeEditing.errorString, "")
        compare(scene.watch.describe(), "Prepare(Sign the lease) Pack")
        compare(scene.watch.takeSignals(), ["insert root 0..1"])
    }

    function test_locationsThatAreRefused_data() {
        return [
            { tag: "save to a resource", save: true, file: "qrc:/plans/plan.json", error: ":/plans/plan.json: not saved" },
            { tag: "save to a remote URL", save: true, file: "https://example.org/plan.json",
              error: "not saved: https://example.org/plan.json is no local file or resource" },
            { tag: "save to a missing directory", save: true, file: dir => dir + "/missing/plan.json",
              error: dir => dir + "/missing/plan.json: not saved, the file is unchanged" },
            { tag: "save to nothing", save: true, file: undefined, error: "not saved: no file named" },
            { tag: "open an empty name", file: "", error: "not opened: no file named: the name is empty" },
            { tag: "open a missing resource", file: "qrc:/plans/none.json", error: ":/plans/none.json: " },
            { tag: "open a remote URL", file: Qt.url("http://example.org/plan.json"),
              error: "not opened: http://example.org/plan.json is no local file or resource" },
        ]
    }

    function test_locationsThatAreRefused(data) {
        const scene = makeScene()
        const file = typeof data.file === "function" ? data.file(scene.files.path) : data.file
        const error = typeof data.error === "function" ? data.error(scene.files.path) : data.error
        if (data.save)
            verify(!TreeEditing.save(scene.treeModel, file))
        else
            compare(TreeEditing.open(file, scene.treeModel), [])
        verify(TreeEditing.errorString.startsWith(error), TreeEditing.errorString)
        compare(scene.watch.takeSignals(), [])
        compare(scene.files.entries(), [])
    }

    // The save is the C++ writer's: a file size limit stops its writes part
    // way, and the old file keeps its bytes.
    function test_savesThatFailPartWayKeepTheOldFile() {
        const scene = makeScene()
        const good = "{\"nodes\": [{\"values\": {\"display\": \"kept\"}}]}"
        verify(scene.files.write("plan.json", good))
        const nodes = []
        for (let i = 0; i < 2000; ++i)
            nodes.push({ values: { display: "a row that makes the document grow " + i } })
        compare(TreeEditing.fromJson(JSON.stringify({ nodes: nodes }), scene.treeModel).length, 2000)
        if (!scene.files.limitFileSize(16384))
            skip("file size limits are tested on Linux")
        const saved = TreeEditing.save(scene.treeModel, scene.files.path + "/plan.json")
        scene.files.clearFileSizeLimit()
        verify(!saved)
        verify(TreeEditing.errorString.indexOf("not saved, the file is unchanged") >= 0, TreeEditing.errorString)
        verify(TreeEditing.errorString.indexOf("File too large") >= 0, TreeEditing.errorString)
        compare(scene.files.read("plan.json"), good)
        compare(scene.files.entries(), ["plan.json"])
    }

    function test_limits_data() {
        return [
            { tag: "size", set: () => { TreeEditing.maximumSize = 20 }, error: "larger than 20 bytes" },
            { tag: "depth", set: () => { TreeEditing.maximumDepth = 1 }, error: "nested deeper than 1 levels" },
            { tag: "node count", set: () => { TreeEditing.maximumNodeCount = 2 }, error: "more than 2 nodes" },
        ]
    }

    function test_limits(data) {
        const scene = makeScene()
        verify(TreeEditing.save(scene.treeModel, scene.files.path + "/plan.json"))
        const text = TreeEditing.toJson(scene.treeModel)
        data.set()
        compare(TreeEditing.fromJson(text, scene.treeModel), [])
        verify(TreeEditing.errorString.indexOf(data.error) >= 0, TreeEditing.errorString)
        compare(TreeEditing.open(scene.files.path + "/plan.json", scene.treeModel), [])
        verify(TreeEditing.errorString.indexOf(data.error) >= 0, TreeEditing.errorString)
        compare(scene.watch.takeSignals(), [])
        cleanup()
        compare(TreeEditing.fromJson(text, scene.treeModel).length, 2)
        // Beyond the largest 64-bit size is the largest size.
        TreeEditing.maximumSize = Number.MAX_VALUE
        compare(TreeEditing.maximumSize, 9223372036854775807)
        compare(TreeEditing.open(scene.files.path + "/plan.json", scene.treeModel).length, 2, TreeEditing.errorString)
    }

    function test_formatAndUrlValues() {
        const scene = makeScene()
        const document = JSON.parse(TreeEditing.toJson(scene.treeModel))
        compare(document.format, 1)
        compare(TreeEditing.fromJson("{\"format\": 2, \"nodes\": []}", scene.treeModel), [])
        verify(TreeEditing.errorString.indexOf("format version 2, newer than version 1") >= 0, TreeEditing.errorString)
        compare(TreeEditing.fromJson("{\"nodes\": [{\"values\": {\"display\": 1, \"display\": 2}}]}", scene.treeModel), [])
        compare(TreeEditing.errorString, "nodes[0].values.display: the key is given twice in one object")

        scene.treeModel.roles = ["link"]
        const made = TreeEditing.fromJson("{\"nodes\": [{}]}", scene.treeModel, -1, scene.linkComponent)
        made[0].link = "file:///home/me/a b.json"
        const text = TreeEditing.toJson(made[0])
        const back = TreeEditing.fromJson(text, scene.treeModel, -1, scene.linkComponent)
        compare(back.length, 1, TreeEditing.errorString)
        compare(JSON.parse(text).nodes[0].values.link, "file:///home/me/a%20b.json")
        compare(back[0].link, made[0].link)
        compare(back[0].link, Qt.url("file:///home/me/a b.json"))
    }

    function test_readsWhileTheModelAnnounces() {
        const scene = makeScene()
        const a = TreeEditing.childAt(scene.treeModel, 0)
        let made = null
        let error = ""
        const read = () => {
            made = TreeEditing.fromJson("{\"nodes\": [{\"values\": {\"display\": \"X\"}}]}", a)
            error = TreeEditing.errorString
        }
        scene.treeModel.rowsAboutToBeRemoved.connect(read)
        ignoreWarning("Pl::TreeNode: cannot change the tree while its model announces a change")
        verify(TreeEditing.detach(TreeEditing.childAt(scene.treeModel, 1)))
        scene.treeModel.rowsAboutToBeRemoved.disconnect(read)
        compare(made, [])
        verify(error.indexOf("announcing a change") >= 0, error)
        compare(scene.watch.describe(), "A(A1)")
        compare(TreeEditing.descendants(a).length, 1)
    }

    function test_errorsOfObjectsThatAreNoTrees() {
        const scene = makeScene()
        compare(TreeEditing.toJson(scene), "")
        verify(TreeEditing.errorString.indexOf("neither a TreeModel nor a TreeNode") >= 0, TreeEditing.errorString)
        compare(TreeEditing.toJson(scene.treeModel).length > 0, true)
        compare(TreeEditing.errorString, "")
        compare(TreeEditing.toJson(null), "")
        compare(TreeEditing.errorString, "nothing to write: the source is null")
        verify(!TreeEditing.save(scene.plainObject, scene.files.path + "/plan.json"))
        verify(TreeEditing.errorString.indexOf("neither a TreeModel nor a TreeNode") >= 0, TreeEditing.errorString)
        compare(scene.files.entries(), [])
    }

    function test_warningsForWhatIsNoNode_data() {
        return [
            { tag: "detach(null)", call: scene => TreeEditing.detach(null), result: false,
              warning: "TreeEditing::detach: refused a null node" },
            { tag: "remove(undefined)", call: scene => TreeEditing.remove(undefined), result: false,
              warning: "TreeEditing::remove: refused a null node" },
            { tag: "childAt(an Item)", call: scene => TreeEditing.childAt(scene, 0), result: null,
              warning: /TreeEditing::childAt: refused a \S+, which is neither a TreeModel nor a TreeNode/ },
            { tag: "childAt(null)", call: scene => TreeEditing.childAt(null, 0), result: null,
              warning: "TreeEditing::childAt: refused a null parent" },
            { tag: "children(a QtObject)", call: scene => TreeEditing.children(scene.plainObject), result: [],
              warning: /TreeEditing::children: refused a QObject, which is neither/ },
            { tag: "descendants(an Item)", call: scene => TreeEditing.descendants(scene), result: [],
              warning: /TreeEditing::descendants: refused a \S+, which is neither/ },
            { tag: "insert under an Item", call: scene => TreeEditing.insert(scene.linkComponent.createObject(scene), scene),
              result: false, warning: /TreeEditing::insert: refused a \S+, which is neither/ },
        ]
    }

    function test_warningsForWhatIsNoNode(data) {
        const scene = makeScene()
        ignoreWarning(data.warning)
        compare(data.call(scene), data.result)
        compare(scene.watch.takeSignals(), [])
    }
}
