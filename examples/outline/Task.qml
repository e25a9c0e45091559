import Pelorin.Models

// One task of the plan. The model's roles "done", "priority" and "task" read
// these properties, and announce their changes to the views: the delegate
// ticks a task off and changes its priority by writing the properties.
TreeNode {
    id: self

    property bool done: false
    property string priority: "normal"
    // The task itself, so that a delegate reaches it through its row.
    readonly property TreeNode task: self

    function cyclePriority() {
        priority = priority === "normal" ? "high" : priority === "high" ? "low" : "normal"
    }
}
