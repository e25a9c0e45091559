// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

import QtQuick
import QtTest
import Pelorin.Models.Editing

// Drives the outline example as its user would, with clicks, shortcuts and
// typing, and checks the plan after each step.
TestCase {
    property Component mainComponent: Qt.createComponent("../Main.qml")
    property var window: null
    readonly property int rowHeight: 30
    readonly property int doneRole: 257
    property var removedTask: null

    name: "Outline"
    when: windowShown

    // The tasks of a list, nested in parentheses: "Prepare(Sign Choose) Pack".
    function outline(list) {
        const titles = []
        for (let row = 0; row < list.length; ++row) {
            const task = list[row]
            titles.push(task.childCount > 0 ? task.display + "(" + outline(task.childNodes) + ")"
                                            : task.display)
        }
        return titles.join(" ")
    }

    function topLevel() {
        const titles = []
        for (let row = 0; row < window.plan.rootNodes.length; ++row)
            titles.push(window.plan.rootNodes[row].display)
        return titles.join(", ")
    }

    function clickRow(row, x) {
        mouseClick(window.contentItem, x === undefined ? 200 : x, row * rowHeight + rowHeight / 2)
    }

    // The view lays its rows out anew on the next frame; then the current
    // row shows its title field, with the title selected.
    // A row can be rebuilt once more after an insert or a move, so the field
    // is looked for again a few frames later, before anything is typed.
    function waitForTitleField(title) {
        const focused = () => window.activeFocusItem && window.activeFocusItem.selectedText === title
        waitForRendering(window.contentItem)
        tryVerify(focused)
        wait(50)
        tryVerify(focused)
    }

    function type(text) {
        for (const character of text)
            keyClick(character)
        keyClick(Qt.Key_Return)
    }

    function init() {
        window = mainComponent.createObject(null)
        verify(window, mainComponent.errorString())
        // Keys go to the active window.
        window.requestActivate()
        tryVerify(() => window.active)
        waitForRendering(window.contentItem)
    }

    // The next window is activated only once this one is gone.
    function cleanup() {
        window.destroy()
        tryVerify(() => window === null)
    }

    function test_shortcut_data() {
        return [
            { tag: "move down", row: 1, key: Qt.Key_Down, modifiers: Qt.ControlModifier,
              expected: "Prepare, Move day, Pack, After the move" },
            { tag: "move up", row: 1, key: Qt.Key_Up, modifiers: Qt.ControlModifier,
              expected: "Pack, Prepare, Move day, After the move" },
            { tag: "move up at the top", row: 0, key: Qt.Key_Up, modifiers: Qt.ControlModifier,
              expected: "Prepare, Pack, Move day, After the move" },
            { tag: "indent", row: 1, key: Qt.Key_Right, modifiers: Qt.ControlModifier,
              expected: "Prepare, Move day, After the move" },
            { tag: "outdent at the top", row: 1, key: Qt.Key_Left, modifiers: Qt.ControlModifier,
              expected: "Prepare, Pack, Move day, After the move" },
            { tag: "remove", row: 1, key: Qt.Key_Delete, modifiers: Qt.ControlModifier,
              expected: "Prepare, Move day, After the move" },
        ]
    }

    function test_shortcut(data) {
        clickRow(data.row)
        keyClick(data.key, data.modifiers)
        compare(topLevel(), data.expected)
    }

    function test_indentThenOutdent() {
        clickRow(1)
        keyClick(Qt.Key_Right, Qt.ControlModifier)
        compare(outline(window.plan.rootNodes[0].childNodes),
                "Sign the lease Choose the movers Pack(Label the boxes by room Back up the servers(File server Build machines))")
        keyClick(Qt.Key_Left, Qt.ControlModifier)
        compare(topLevel(), "Prepare, Pack, Move day, After the move")
        compare(window.plan.rootNodes[1].childCount, 2)
    }

    // A removed task lives on while Undo can bring it back, and is deleted
    // once it cannot.
    function test_removeDeletes() {
        removedTask = window.plan.rootNodes[1]
        clickRow(1)
        keyClick(Qt.Key_Delete, Qt.ControlModifier)
        wait(0)
        verify(removedTask !== null)
        compare(removedTask.parentNode(), null)
        window.undoActions.stack.clear()
        tryVerify(() => removedTask === null)
    }

    function test_addAndName_data() {
        return [
            { tag: "child", key: Qt.Key_N, modifiers: Qt.ControlModifier | Qt.ShiftModifier,
              expected: "Prepare(Sign the lease Choose the movers) Pack(Label the boxes by room Back up the servers(File server Build machines) Crates) Move day(Disconnect the network Load the truck Unpack the kitchen) After the move(Update the address everywhere Housewarming party)" },
            { tag: "sibling", key: Qt.Key_N, modifiers: Qt.ControlModifier,
              expected: "Prepare(Sign the lease Choose the movers) Pack(Label the boxes by room Back up the servers(File server Build machines)) Crates Move day(Disconnect the network Load the truck Unpack the kitchen) After the move(Update the address everywhere Housewarming party)" },
        ]
    }

    // A new task starts in editing, and what is typed names it.
    function test_addAndName(data) {
        clickRow(1)
        keyClick(data.key, data.modifiers)
        waitForTitleField("New task")
        type("Crates")
        compare(outline(window.plan.rootNodes), data.expected)
    }

    function test_editInPlace() {
        clickRow(1)
        clickRow(1)
        waitForTitleField("Pack")
        type("Packing")
        compare(topLevel(), "Prepare, Packing, Move day, After the move")

        // Escape leaves the title as it was, and the shortcuts work again.
        keyClick(Qt.Key_F2)
        waitForTitleField("Packing")
        keyClick("X")
        keyClick(Qt.Key_Escape)
        keyClick(Qt.Key_Down, Qt.ControlModifier)
        compare(topLevel(), "Prepare, Move day, Packing, After the move")
    }

    // The file name is relative: the plan goes to the test's working
    // directory.
    function test_saveAndOpen() {
        const saved = outline(window.plan.rootNodes)
        verify(window.editor.save("outline-roundtrip.json"))
        clickRow(1)
        keyClick(Qt.Key_Delete, Qt.ControlModifier)
        clickRow(0, 40)
        verify(outline(window.plan.rootNodes) !== saved)

        verify(window.editor.open("outline-roundtrip.json"))
        compare(outline(window.plan.rootNodes), saved)
        const prepare = window.plan.rootNodes[0]
        compare(prepare.done, true)
        compare(prepare.childNodes[0].priority, "high")
        compare(window.plan.data(window.plan.index(0, 0), doneRole), true)

        verify(!window.editor.open("no-such-plan.json"))
        compare(outline(window.plan.rootNodes), saved)
    }

    // The shortcuts open the file dialogs; what they choose goes to the
    // editor's save() and open(), tested above.
    function test_fileDialogs() {
        keyClick(Qt.Key_S, Qt.ControlModifier)
        tryVerify(() => window.saveDialog !== null && window.saveDialog.visible)
        window.saveDialog.close()
        keyClick(Qt.Key_O, Qt.ControlModifier)
        tryVerify(() => window.openDialog !== null && window.openDialog.visible)
        window.openDialog.close()
    }

    // The rows the view shows, as indentation by depth and the title.
    function shownRows() {
        const view = window.editor.view
        waitForItemPolished(view)
        const rows = []
        for (let row = 0; row < view.rows; ++row) {
            const item = view.itemAtCell(Qt.point(0, row))
            verify(item, "no delegate for row " + row)
            rows.push("  ".repeat(item.depth) + item.model.display)
        }
        return rows
    }

    // The rows the plan says the view should show, given which tasks it
    // shows expanded.
    function planRows(parentNode, depth) {
        const view = window.editor.view
        let rows = []
        for (const task of TreeEditing.children(parentNode)) {
            rows.push("  ".repeat(depth) + task.display)
            if (task.childCount > 0 && view.isExpanded(view.rowAtIndex(view.model.mapFromSource(TreeEditing.indexOf(task)))))
                rows = rows.concat(planRows(task, depth + 1))
        }
        return rows
    }

    // Qt's TreeView shows rows moved into an expanded task whose last
    // children were removed above that task; the editor works around it.
    function test_indentIntoATaskWhoseChildrenWereRemoved() {
        window.expandAll()
        compare(shownRows().slice(0, 4), ["Prepare", "  Sign the lease", "  Choose the movers", "Pack"])
        clickRow(2)
        keyClick(Qt.Key_Delete, Qt.ControlModifier)
        clickRow(1)
        keyClick(Qt.Key_Delete, Qt.ControlModifier)
        compare(shownRows().slice(0, 3), ["Prepare", "Pack", "  Label the boxes by room"])

        clickRow(1)
        keyClick(Qt.Key_Right, Qt.ControlModifier)
        compare(outline(window.plan.rootNodes[0].childNodes),
                "Pack(Label the boxes by room Back up the servers(File server Build machines))")
        const rows = shownRows()
        compare(rows.slice(0, 4), ["Prepare", "  Pack", "    Label the boxes by room", "    Back up the servers"])
        compare(rows, planRows(window.plan, 0))
        compare(TreeEditing.nodeAt(window.editor.view.selectionModel.currentIndex).display, "Pack")
        // A picture of the result, in the test's working directory.
        let saved = false
        window.editor.view.grabToImage(result => { saved = result.saveToFile("outline-after-indent.png") })
        tryVerify(() => saved)
    }

    // The row of the outline that shows row of the tree.
    function shownRow(row) {
        const view = window.editor.view
        waitForItemPolished(view)
        const item = view.itemAtCell(Qt.point(0, row))
        verify(item, "no row " + row)
        return item
    }

    // A click on the tick box writes the task's property; the model reads it.
    function test_toggleDone() {
        const plan = window.plan
        compare(plan.data(plan.index(0, 0), doneRole), true)
        clickRow(0, 40)
        compare(plan.rootNodes[0].done, false)
        compare(plan.data(plan.index(0, 0), doneRole), false)
        clickRow(1, 40)
        compare(plan.rootNodes[1].done, true)
        compare(plan.data(plan.index(1, 0), doneRole), true)
    }

    // What the program does to its tasks, the view shows.
    function test_taskPropertiesShowInTheRow() {
        const pack = window.plan.rootNodes[1]
        verify(!findChild(shownRow(1), "doneBox").checked)
        verify(!findChild(shownRow(1), "priorityBadge").visible)
        pack.done = true
        tryVerify(() => findChild(shownRow(1), "doneBox").checked)
        pack.priority = "high"
        tryVerify(() => findChild(shownRow(1), "priorityBadge").visible)
        compare(findChild(shownRow(1), "priorityBadge").text, "high")
    }

    function test_cyclePriority() {
        const pack = window.plan.rootNodes[1]
        clickRow(1)
        keyClick(Qt.Key_P, Qt.ControlModifier)
        compare(pack.priority, "high")
        compare(findChild(shownRow(1), "priorityBadge").text, "high")
        mouseClick(findChild(shownRow(1), "priorityBadge"))
        compare(pack.priority, "low")
        keyClick(Qt.Key_P, Qt.ControlModifier)
        compare(pack.priority, "normal")
        tryVerify(() => !findChild(shownRow(1), "priorityBadge").visible)
    }

    // The whole plan with each task's flags: "Prepare+(Sign the lease+!high ...)".
    function snapshot(list) {
        const parts = []
        for (let row = 0; row < list.length; ++row) {
            const task = list[row]
            let part = task.display + (task.done ? "+" : "")
                + (task.priority !== "normal" ? "!" + task.priority : "")
            if (task.childCount > 0)
                part += "(" + snapshot(task.childNodes) + ")"
            parts.push(part)
        }
        return parts.join(" ")
    }

    // The tool button of an action, wherever the toolbar has it.
    function buttonOf(action, item) {
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            if (child.action === action)
                return child
            const found = buttonOf(action, child)
            if (found)
                return found
        }
        return null
    }

    function undo(steps, viaToolbar) {
        for (let i = 0; i < steps; ++i) {
            if (viaToolbar)
                mouseClick(buttonOf(window.undoActions.undo, window.header))
            else
                keyClick(Qt.Key_Z, Qt.ControlModifier)
        }
    }

    function redo(steps, viaToolbar) {
        for (let i = 0; i < steps; ++i) {
            if (viaToolbar)
                mouseClick(buttonOf(window.undoActions.redo, window.header))
            else
                keyClick(Qt.Key_Z, Qt.ControlModifier | Qt.ShiftModifier)
        }
    }

    // Each edit made as its user makes it; its steps are undone and redone
    // from the keyboard or the toolbar, and the tree view shows what the
    // plan holds after each.
    function test_undoRedo_data() {
        const rows = [
            { tag: "rename", steps: 1, edit: () => {
                clickRow(3)
                keyClick(Qt.Key_F2)
                waitForTitleField("Pack")
                type("Packing")
            } },
            { tag: "tick", steps: 1, edit: () => clickRow(3, 40) },
            { tag: "priority", steps: 1, edit: () => {
                clickRow(3)
                keyClick(Qt.Key_P, Qt.ControlModifier)
            } },
            { tag: "priority badge", steps: 1, edit: () => mouseClick(findChild(shownRow(1), "priorityBadge")) },
            { tag: "add a child and name it", steps: 2, edit: () => {
                clickRow(3)
                keyClick(Qt.Key_N, Qt.ControlModifier | Qt.ShiftModifier)
                waitForTitleField("New task")
                type("Crates")
            } },
            { tag: "add a sibling", steps: 1, edit: () => {
                clickRow(0)
                keyClick(Qt.Key_N, Qt.ControlModifier)
                waitForTitleField("New task")
                keyClick(Qt.Key_Escape)
            } },
            { tag: "remove", steps: 1, edit: () => {
                clickRow(3)
                keyClick(Qt.Key_Delete, Qt.ControlModifier)
            } },
            { tag: "indent", steps: 1, edit: () => {
                clickRow(3)
                keyClick(Qt.Key_Right, Qt.ControlModifier)
            } },
            { tag: "outdent", steps: 1, edit: () => {
                clickRow(2)
                keyClick(Qt.Key_Left, Qt.ControlModifier)
            } },
            { tag: "move down", steps: 1, edit: () => {
                clickRow(0)
                keyClick(Qt.Key_Down, Qt.ControlModifier)
            } },
            { tag: "several edits", steps: 3, edit: () => {
                clickRow(3)
                keyClick(Qt.Key_Right, Qt.ControlModifier)
                settle()
                clickRow(0, 40)
                clickRow(1)
                keyClick(Qt.Key_Delete, Qt.ControlModifier)
            } },
        ]
        const both = []
        for (const row of rows) {
            both.push(Object.assign({}, row, { viaToolbar: false }))
            both.push(Object.assign({}, row, { tag: row.tag + " (toolbar)", viaToolbar: true }))
        }
        return both
    }

    // The view lays its rows out anew before the next click finds them.
    function settle() {
        waitForItemPolished(window.editor.view)
        waitForRendering(window.contentItem)
    }

    function test_undoRedo(data) {
        window.expandAll()
        settle()
        const before = snapshot(window.plan.rootNodes)
        const first = window.plan.rootNodes[0]
        verify(!window.undoActions.unsaved)
        verify(!window.undoActions.undo.enabled)
        data.edit()
        const after = snapshot(window.plan.rootNodes)
        verify(after !== before)
        verify(window.undoActions.unsaved)
        verify(window.title.startsWith("* "))
        compare(window.undoActions.stack.count, data.steps)

        undo(data.steps, data.viaToolbar)
        compare(snapshot(window.plan.rootNodes), before)
        verify(window.plan.rootNodes[0] === first)
        compare(shownRows(), planRows(window.plan, 0))
        verify(!window.undoActions.unsaved)
        verify(!window.title.startsWith("* "))
        verify(!window.undoActions.undo.enabled)
        verify(window.undoActions.redo.enabled)

        redo(data.steps, data.viaToolbar)
        compare(snapshot(window.plan.rootNodes), after)
        compare(shownRows(), planRows(window.plan, 0))
        verify(window.undoActions.unsaved)
        verify(!window.undoActions.redo.enabled)
    }

    // Opening a file replaces the plan in one step, which one Undo takes
    // back: the same tasks return. The plan opened is the one saved.
    function test_openIsOneStep_data() {
        return [ { tag: "open" }, { tag: "open without blocking", async: true } ]
    }

    function test_openIsOneStep(data) {
        const file = "outline-undo-" + (data.async ? "async" : "sync") + ".json"
        const saved = snapshot(window.plan.rootNodes)
        verify(window.editor.save(file))
        verify(!window.undoActions.unsaved)
        clickRow(0, 40)
        clickRow(1)
        keyClick(Qt.Key_Delete, Qt.ControlModifier)
        const edited = snapshot(window.plan.rootNodes)
        const kept = window.plan.rootNodes[0]
        verify(window.undoActions.unsaved)
        const steps = window.undoActions.stack.count

        if (data.async) {
            const reading = window.editor.openAsync(file)
            tryVerify(() => !reading.running)
        } else {
            verify(window.editor.open(file))
        }
        compare(snapshot(window.plan.rootNodes), saved)
        compare(window.undoActions.stack.count, steps + 1)
        verify(!window.undoActions.unsaved)
        compare(window.editor.incoming.rowCount(), 0)

        undo(1, false)
        compare(snapshot(window.plan.rootNodes), edited)
        verify(window.plan.rootNodes[0] === kept)
        verify(window.undoActions.unsaved)
        redo(1, false)
        compare(snapshot(window.plan.rootNodes), saved)
        verify(!window.undoActions.unsaved)
        compare(shownRows(), planRows(window.plan, 0))
    }

    // Saving marks the plan clean; stepping away from what was saved and
    // back shows and clears the mark again.
    function test_saveMarksClean() {
        clickRow(1)
        keyClick(Qt.Key_P, Qt.ControlModifier)
        verify(window.undoActions.unsaved)
        verify(window.editor.save("outline-clean.json"))
        verify(!window.undoActions.unsaved)
        undo(1, false)
        verify(window.undoActions.unsaved)
        redo(1, false)
        verify(!window.undoActions.unsaved)
        compare(window.plan.rootNodes[1].priority, "high")
    }
}
