// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "treeundoregistry_p.h"
#include "treeundostack_p.h"

namespace Pl {

// Made with the thread's first stack and deleted with its last, so that a
// thread without stacks has no keeper to ask.
static thread_local TreeUndoRegistry *threadRegistry = nullptr;

// Runs from the constructor of TreeUndoStackPrivate, and the destructor must run on the same
// thread, since each thread has its own registry.
void TreeUndoRegistry::add(TreeUndoStackPrivate *stack)
{
    if (!threadRegistry) {
        threadRegistry = new TreeUndoRegistry;
        Q_ASSERT(!TreeDisposalKeeper::current());
        setCurrent(threadRegistry);
    }
    threadRegistry->m_stacks.append(stack);
}

void TreeUndoRegistry::remove(TreeUndoStackPrivate *stack)
{
    Q_ASSERT(threadRegistry);
    threadRegistry->m_stacks.removeOne(stack);
    if (threadRegistry->m_stacks.isEmpty()) {
        // Withdrawn as keeper before the delete, or the thread would be left with a dangling one.
        if (current() == threadRegistry)
            setCurrent(nullptr);
        delete threadRegistry;
        threadRegistry = nullptr;
    }
}

QList<TreeUndoStack *> TreeUndoRegistry::stacksOf(const TreeModel *model)
{
    QList<TreeUndoStack *> stacks;
    // A stack that follows no model has a null model too, and would match a null argument.
    if (!threadRegistry || !model)
        return stacks;
    for (TreeUndoStackPrivate *stack : std::as_const(threadRegistry->m_stacks)) {
        if (stack->model == model)
            stacks.append(stack->q_ptr);
    }
    return stacks;
}

void TreeUndoRegistry::markSaved(const TreeModel *model)
{
    const QList<TreeUndoStack *> stacks = stacksOf(model);
    for (TreeUndoStack *stack : stacks)
        stack->setClean();
}

QList<TreeUndoRegistry::SaveMark> TreeUndoRegistry::saveMarks(const TreeModel *model)
{
    QList<SaveMark> marks;
    const QList<TreeUndoStack *> stacks = stacksOf(model);
    for (TreeUndoStack *stack : stacks)
        marks.append({stack, stack->d_func()->revision});
    return marks;
}

void TreeUndoRegistry::markSaved(const QList<SaveMark> &marks)
{
    for (const SaveMark &mark : marks) {
        // A stack marked at revision 7 that has since recorded an edit stands at 8 and stays as it
        // is; so does one at 9 after an undo and a redo.
        if (mark.stack && mark.stack->d_func()->revision == mark.revision)
            mark.stack->setClean();
    }
}

// Stops at the first stack that accepts, as that one will dispose of the node: a second would
// dispose of it again.
bool TreeUndoRegistry::keep(TreeNode *node)
{
    for (TreeUndoStackPrivate *stack : std::as_const(m_stacks)) {
        if (stack->keep(node))
            return true;
    }
    return false;
}

// Every stack is told, whatever its model; rowsAboutToBeRemoved() then finds the node in dying and
// leaves the removal unrecorded.
void TreeUndoRegistry::nodeLeavingAsItDies(const TreeNode *node)
{
    for (TreeUndoStackPrivate *stack : std::as_const(m_stacks))
        stack->dying.append(node);
}

// Takes the address out again, or a later node allocated there would pass for a dying one.
void TreeUndoRegistry::nodeLeftAsItDied(const TreeNode *node)
{
    for (TreeUndoStackPrivate *stack : std::as_const(m_stacks))
        stack->dying.removeOne(node);
}

} // namespace Pl
