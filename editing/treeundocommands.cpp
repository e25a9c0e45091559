// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "treeundocommands_p.h"
#include "treeundostack_p.h"
#include "editinglogging_p.h"

#include <treenode.h>
#include <treenode_p.h>
#include <treemodel.h>

#include <algorithm>

namespace Pl {

// Replays edits of a tree as undo steps: insertions, removals, moves, value changes and macros of
// these. undo() and redo() hand the command and a direction to the stack's replay(), and a refusal
// makes the command obsolete. The apply() methods carry out the edit forward or backward, after
// checking that the nodes and parents they remember still stand where the step expects them. Nodes
// are remembered through QPointer, so a destroyed one reads as null, and the nodes a command holds
// through the stack are released in its destructor; the stack must therefore outlive its commands.
TreeEditCommand::TreeEditCommand(TreeUndoStackPrivate *stack, const QString &text)
    : QUndoCommand(text), m_stack(stack)
{
}

TreeEditCommand::~TreeEditCommand()
{
    for (TreeNode *node : std::as_const(m_held))
        m_stack->release(node);
}

void TreeEditCommand::hold(const GuardedNodes &nodes)
{
    for (const QPointer<TreeNode> &node : nodes)
        hold(node.data());
}

void TreeEditCommand::hold(TreeNode *node)
{
    // Only nodes for which the stack's hold() answered true are listed, so the destructor releases
    // exactly what this command took.
    if (node && m_stack->hold(node))
        m_held.append(node);
}

void TreeEditCommand::undo()
{
    run(false);
}

void TreeEditCommand::redo()
{
    // QUndoStack::push() calls redo() at once. While m_recorded is set the edit is already done,
    // so this call only clears the flag; running it would apply the edit twice.
    if (m_recorded) {
        m_recorded = false;
        return;
    }
    run(true);
}

void TreeEditCommand::run(bool forward)
{
    // QUndoStack deletes an obsolete command after its undo or redo, so a step that failed is not
    // offered again.
    if (!m_stack->replay(this, forward))
        setObsolete(true);
}

// Returns false in each case, so that a caller can log the reason and refuse in one statement.
bool TreeEditCommand::warnRefused(const char *why) const
{
    qCWarning(lcPlModelsEditing, "TreeUndoStack: cannot %s \"%s\": %s; the step is dropped",
              m_stack->isReplaying() ? "carry out" : "record", qUtf8Printable(text()), why);
    return false;
}

// The parent if it still stands in the stack's model, or null.
TreeNode *TreeEditCommand::liveParent(const QPointer<TreeNode> &parent) const
{
    TreeNode *node = parent.data();
    if (!node || !m_stack->model || node->model() != m_stack->model)
        return nullptr;
    return node;
}

// True when nodes are the children of parent from row on, in the same order. The range is checked
// first: three nodes at row 2 of a parent with four children need five rows and fail. A destroyed
// node fails too, as its pointer is null.
bool TreeEditCommand::standAt(const TreeNode *parent, qsizetype row,
                              const GuardedNodes &nodes)
{
    if (row < 0 || row + nodes.size() > parent->childCount())
        return false;
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        if (!nodes.at(i) || parent->childNode(row + i) != nodes.at(i))
            return false;
    }
    return true;
}

// Destroyed nodes would come out as null here; the callers rule that out with allDetached() first.
static QList<TreeNode *> plain(const GuardedNodes &nodes)
{
    QList<TreeNode *> list;
    list.reserve(nodes.size());
    for (const QPointer<TreeNode> &node : nodes)
        list.append(node.data());
    return list;
}

// A destroyed node counts as not detached, while an empty list passes.
static bool allDetached(const GuardedNodes &nodes)
{
    return std::all_of(nodes.cbegin(), nodes.cend(), [](const QPointer<TreeNode> &node) {
        return node && !node->parentNode();
    });
}

TreeInsertCommand::TreeInsertCommand(TreeUndoStackPrivate *stack, TreeNode *parent,
                                     qsizetype row, GuardedNodes nodes,
                                     TreeNode *origin, qsizetype originRow)
    : TreeEditCommand(stack, stack->texts[TreeUndoStack::Insertion]),
      m_parent(parent), m_row(row), m_nodes(std::move(nodes)), m_origin(origin),
      m_originRow(originRow)
{
    // The parameter was moved from in the initializer list, so the member is what must be held.
    hold(m_nodes);
}

// The tree the nodes came from, while it stands outside the model.
TreeNode *TreeInsertCommand::liveOrigin() const
{
    // A detached origin, whose model differs from the stack's, qualifies as well; an origin inside
    // the stack's model is ignored.
    TreeNode *origin = m_origin.data();
    return origin && origin->model() != m_stack->model ? origin : nullptr;
}

bool TreeInsertCommand::apply(bool forward)
{
    TreeNode *parent = liveParent(m_parent);
    if (!parent)
        return warnRefused("the parent is no longer in the model");
    const qsizetype count = m_nodes.size();
    TreeNode *origin = liveOrigin();
    if (!forward) {
        if (!standAt(parent, m_row, m_nodes))
            return warnRefused("the nodes no longer stand where they were inserted");
        // Going back to the origin needs its old row to exist, where a row equal to the child
        // count means the end. Otherwise the nodes are only detached, the state that redo accepts
        // through allDetached().
        if (origin && m_originRow <= origin->childCount())
            return TreeNodePrivate::get(parent)->move(m_row, count, origin, m_originRow);
        return TreeNodePrivate::get(parent)->takeOut(m_row, count, TreeNodePrivate::Fate::Detach);
    }
    if (m_row > parent->childCount())
        return warnRefused("the parent has fewer rows than before");
    // Redo has two starting points: the nodes stand in the origin as one block and are moved over,
    // or they have no parent and are inserted. Anything else is refused, so that a node is not
    // pulled out of a place the step knows nothing about.
    if (origin && standAt(origin, m_originRow, m_nodes))
        return TreeNodePrivate::get(origin)->move(m_originRow, count, parent, m_row);
    if (!allDetached(m_nodes))
        return warnRefused("a node was destroyed or stands elsewhere");
    return TreeNodePrivate::get(parent)->insert(plain(m_nodes), m_row);
}

TreeRemoveCommand::TreeRemoveCommand(TreeUndoStackPrivate *stack, TreeNode *parent,
                                     qsizetype row, GuardedNodes nodes)
    : TreeEditCommand(stack, stack->texts[TreeUndoStack::Removal]),
      m_parent(parent), m_row(row), m_nodes(std::move(nodes))
{
    hold(m_nodes);
}

/*
    Nodes that went to another tree stand there as one block, as the move
    that took them out left them; they come back by one move, so that both
    models hear of it. A block broken up since cannot come back whole.
*/
bool TreeRemoveCommand::apply(bool forward)
{
    TreeNode *parent = liveParent(m_parent);
    if (!parent)
        return warnRefused("the parent is no longer in the model");
    // A redo after nodes were fetched back from another tree sends them there again, using the
    // place that the undo noted. Without such a place they are just detached.
    if (forward) {
        if (!standAt(parent, m_row, m_nodes))
            return warnRefused("the nodes no longer stand where they were");
        if (TreeNode *elsewhere = m_elsewhere.data(); elsewhere && elsewhere->model() != m_stack->model)
            return TreeNodePrivate::get(parent)->move(m_row, m_nodes.size(), elsewhere, m_elsewhereRow);
        return TreeNodePrivate::get(parent)->takeOut(m_row, m_nodes.size(),
                                                     TreeNodePrivate::Fate::Detach);
    }
    if (m_row > parent->childCount())
        return warnRefused("the parent has fewer rows than before");
    // The noted place serves one redo only. It is forgotten here, so that nodes reinserted from
    // the detached state are not sent to an old tree by the next redo.
    m_elsewhere = nullptr;
    if (allDetached(m_nodes))
        return TreeNodePrivate::get(parent)->insert(plain(m_nodes), m_row);
    // An empty list has already passed allDetached(), so first() below has a node to return, and
    // this check makes sure that it is not null.
    if (std::any_of(m_nodes.cbegin(), m_nodes.cend(), [](const auto &node) { return !node; }))
        return warnRefused("a removed node was destroyed");
    TreeNode *holder = m_nodes.first()->parentNode();
    // The first node gives the place of the block; standAt() then confirms that the others follow
    // it directly.
    const qsizetype from = holder ? holder->indexOf(m_nodes.first()) : -1;
    if (!holder || holder->model() == m_stack->model || !standAt(holder, from, m_nodes))
        return warnRefused("the removed nodes stand elsewhere, apart");
    if (!TreeNodePrivate::get(holder)->move(from, m_nodes.size(), parent, m_row))
        return false;
    // Noted only after the move succeeded, so a refused undo leaves no place behind.
    m_elsewhere = holder;
    m_elsewhereRow = from;
    return true;
}

// Works out where the block ends up. Two nodes moved from row 1 to announced row 5 of the same
// parent land at row 3, since their own two rows above the target go away. Members are initialized
// in the order of their declaration, so m_landedRow must be declared before m_nodes, which empties
// the list whose size is read.
TreeMoveCommand::TreeMoveCommand(TreeUndoStackPrivate *stack, TreeNode *source, qsizetype from,
                                 TreeNode *destination, qsizetype announcedRow,
                                 GuardedNodes nodes)
    : TreeEditCommand(stack, stack->texts[TreeUndoStack::Move]),
      m_source(source), m_destination(destination), m_from(from), m_announcedRow(announcedRow),
      m_landedRow(source == destination && announcedRow > from ? announcedRow - nodes.size()
                                                                : announcedRow),
      m_nodes(std::move(nodes))
{
    hold(m_nodes);
}

// The announced row counts the rows before the move: a block moved down
// within its parent lands count rows above it, and goes back to the row
// count below its old first row.
bool TreeMoveCommand::apply(bool forward)
{
    TreeNode *source = liveParent(m_source);
    TreeNode *destination = liveParent(m_destination);
    if (!source || !destination)
        return warnRefused("a parent is no longer in the model");
    const qsizetype count = m_nodes.size();
    if (forward) {
        if (!standAt(source, m_from, m_nodes))
            return warnRefused("the nodes no longer stand where they were");
        return TreeNodePrivate::get(source)->move(m_from, count, destination, m_announcedRow);
    }
    if (!standAt(destination, m_landedRow, m_nodes))
        return warnRefused("the nodes no longer stand where they were moved");
    // A block that was moved up needs its own rows added again. Two nodes moved from row 4 to row
    // 1 go back with announced row 6, which lands them at 4.
    const qsizetype back = source == destination && m_from > m_landedRow ? m_from + count : m_from;
    if (source != destination && m_from > source->childCount())
        return warnRefused("the parent has fewer rows than before");
    return TreeNodePrivate::get(destination)->move(m_landedRow, count, source, back);
}

/*
    QUndoStack asks mergeWith() only of commands of equal ids: an id drawn
    from the node and the role spares that call for edits of other cells,
    which most consecutive edits are. Ids of two cells may still be equal;
    mergeWith() tells them apart.
*/
static int mergeIdOf(const TreeNode *node, int role)
{
    // The mask clears the sign bit, which keeps the id from being -1, the value by which
    // QUndoStack knows a command that does not merge.
    return int(qHashMulti(0, quintptr(node), role) & 0x7fffffff);
}

TreeDataCommand::TreeDataCommand(TreeUndoStackPrivate *stack, TreeNode *node, int role,
                                 QVariant before, const QVariant &after, bool byProperty,
                                 bool merges)
    : TreeEditCommand(stack, stack->texts[TreeUndoStack::DataChange]),
      m_role(role), m_mergeId(merges ? mergeIdOf(node, role) : -1), m_byProperty(byProperty),
      m_node(node), m_before(std::move(before)), m_after(after)
{
    hold(node);
}

bool TreeDataCommand::apply(bool forward)
{
    TreeNode *node = m_node.data();
    TreeModel *model = m_stack->model;
    if (!node || !model || node->model() != model)
        return warnRefused("the node is no longer in the model");
    const QVariant &value = forward ? m_after : m_before;
    // Once a value is stored for the role, the property no longer shows:
    // the value is stored in its place.
    if (m_byProperty && !TreeNodePrivate::get(node)->roleData().contains(m_role)) {
        // The role's name serves as the property's name, so a role the model has no name for
        // cannot be written this way.
        const QByteArray name = model->roleNames().value(m_role);
        if (name.isEmpty() || !node->setProperty(name.constData(), value))
            return warnRefused("the role's property cannot be written");
        return true;
    }
    return node->setData(value, m_role);
}

int TreeDataCommand::id() const
{
    return m_mergeId;
}

// Typing into one role of one node makes one step; typing the old value
// back leaves none.
bool TreeDataCommand::mergeWith(const QUndoCommand *other)
{
    const auto *edit = dynamic_cast<const TreeDataCommand *>(other);
    // Two pointers to destroyed nodes are both null and compare equal, hence the separate test of
    // m_node.
    if (!edit || edit->m_node != m_node || edit->m_role != m_role || !m_node)
        return false;
    // m_before stays, so the merged step spans both edits: "a" to "ab" followed by "ab" to "abc"
    // becomes "a" to "abc".
    m_after = edit->m_after;
    m_byProperty = edit->m_byProperty;
    if (m_after == m_before)
        setObsolete(true);
    return true;
}

TreeMacroCommand::TreeMacroCommand(TreeUndoStackPrivate *stack, const QString &text)
    : TreeEditCommand(stack, text)
{
}

void TreeMacroCommand::append(TreeEditCommand *command)
{
    // The list takes ownership of the command, which the caller must not delete.
    m_commands.emplace_back(command);
}

bool TreeMacroCommand::apply(bool forward)
{
    const qsizetype count = qsizetype(m_commands.size());
    // Undo runs the commands last to first, because later edits may rest on rows that earlier ones
    // made. With three commands, step 0 is index 2 when going backward.
    const auto at = [&](qsizetype step) {
        return m_commands[size_t(forward ? step : count - 1 - step)].get();
    };
    for (qsizetype step = 0; step < count; ++step) {
        if (at(step)->apply(forward))
            continue;
        // All or nothing: when step 2 fails, steps 1 and 0 are applied in the opposite direction,
        // the latest first. The index still follows the original direction, so at() finds the
        // commands that were just carried out. A step that cannot be taken back is logged and the
        // rest continue.
        while (--step >= 0) {
            if (!at(step)->apply(!forward))
                qCWarning(lcPlModelsEditing, "TreeUndoStack: cannot take \"%s\" back",
                          qUtf8Printable(at(step)->text()));
        }
        return warnRefused("one of its edits cannot be carried out");
    }
    return true;
}

} // namespace Pl
