// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

import QtQuick
import QtTest
import Pelorin.Models
import PLModelsTestSupport

TestCase {
    id: testCase
    name: "RoleBindings"

    TreeModel {
        id: treeModel
        roles: ["size", "label"]

        TreeNode {
            id: alpha
            display: "A"
            property int size: 3
            property string label: "alpha"

            TreeNode {
                id: alphaOne
                display: "A1"
                property int size: 5
            }
        }
    }

    ModelWatch {
        id: watch
        model: treeModel
    }

    // Bindings on every role property of A1.
    QtObject {
        id: mirror
        property var display: alphaOne.display
        property var decoration: alphaOne.decoration
        property var edit: alphaOne.edit
        property var toolTip: alphaOne.toolTip
        property var statusTip: alphaOne.statusTip
        property var whatsThis: alphaOne.whatsThis
    }

    function alphaOneIndex() {
        return treeModel.index(0, 0, treeModel.index(0, 0))
    }

    function init() {
        watch.takeSignals()
    }

    function test_bindingsFollowSetData_data() {
        return [
            { tag: "display", property: "display", role: 0 },
            { tag: "decoration", property: "decoration", role: 1 },
            { tag: "edit", property: "edit", role: 2 },
            { tag: "toolTip", property: "toolTip", role: 3 },
            { tag: "statusTip", property: "statusTip", role: 4 },
            { tag: "whatsThis", property: "whatsThis", role: 5 }
        ]
    }

    function test_bindingsFollowSetData(data) {
        const value = "set " + data.tag
        verify(treeModel.setData(alphaOneIndex(), value, data.role))
        compare(alphaOne[data.property], value)
        compare(mirror[data.property], value)
        compare(watch.takeSignals(), ["data " + alphaOne.display + " [" + data.role + "]"])

        verify(treeModel.setData(alphaOneIndex(), value, data.role))
        compare(watch.takeSignals(), [])
    }

    // A write to a role property from QML is the node's setter: the model
    // reads the new value and announces it.
    function test_propertyWritesReachTheModel() {
        alphaOne.toolTip = "tip"
        alphaOne.statusTip = "status"
        compare(treeModel.data(alphaOneIndex(), 3), "tip")
        compare(treeModel.data(alphaOneIndex(), 4), "status")
        compare(watch.takeSignals(), ["data " + alphaOne.display + " [3]", "data " + alphaOne.display + " [4]"])
    }

    Component {
        id: customRoleTree
        TreeModel {
            roles: ["size", "label"]

            TreeNode {
                display: "A"
                property int size: 3
                property string label: "alpha"

                TreeNode {
                    display: "A1"
                    property int size: 5
                }
            }
        }
    }

    SignalSpy {
        id: rolesChanged
        signalName: "rolesChanged"
    }

    // Custom roles are numbered from 257 in the order of roles; a node
    // answers one from its own property of that name until a value is
    // stored for the role.
    function test_customRolesReadDeclaredProperties() {
        const model = createTemporaryObject(customRoleTree, testCase)
        const a = model.rootNodes[0]
        const aIndex = model.index(0, 0)
        const a1Index = model.index(0, 0, aIndex)
        compare(model.data(aIndex, 257), 3)
        compare(model.data(aIndex, 258), "alpha")
        compare(model.data(a1Index, 257), 5)
        compare(model.data(a1Index, 258), undefined)

        a.size = 4
        compare(model.data(aIndex, 257), 4)

        verify(model.setData(aIndex, 10, 257))
        compare(model.data(aIndex, 257), 10)
        compare(a.size, 4)
    }

    function test_rolesAssignedFromQml() {
        const model = createTemporaryObject(customRoleTree, testCase)
        rolesChanged.target = model
        rolesChanged.clear()
        model.roles = ["label"]
        compare(rolesChanged.count, 1)
        compare(model.roles.length, 1)
        compare(model.data(model.index(0, 0), 257), "alpha")
        model.roles = ["label"]
        compare(rolesChanged.count, 1)
        model.roles = []
        compare(rolesChanged.count, 2)
        compare(model.data(model.index(0, 0), 257), undefined)
    }
}
