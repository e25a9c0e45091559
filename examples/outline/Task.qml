import Pelorin.Models

// One task of the plan. The model's roles "done" and "priority" read these
// properties until a view writes a value for the role.
TreeNode {
    property bool done: false
    property string priority: "normal"
}
