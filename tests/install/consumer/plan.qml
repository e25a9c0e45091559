import QtQml
import Pelorin.Models

TreeModel {
    roles: ["owner"]

    TreeNode {
        display: "Design"

        TreeNode {
            property string owner: "Ada"
            display: "Proposal"
        }
    }
    TreeNode {
        id: build
        display: "Build"
    }

    Component.onCompleted: build.parentNode().moveNode(1, 0)
}
