// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers
#include "treenode_p.h"
#include "treemodel.h"
#include "treethreadstate_p.h"

#include <QtCore/qvarlengtharray.h>

// Where a node stands: its row in its parent's list, found from the row
// hint, and the model index made from the rows.

namespace Pl {

// Through the model's own index() at each level, from the top down: a
// subclass that replaces index() keeps its say over every index.
QModelIndex TreeNodePrivate::indexTopDown() const
{
    QVarLengthArray<const TreeNode *, 32> chain;
    for (const TreeNode *node = q_ptr; !get(node)->isRootRecord(); node = get(node)->parent)
        chain.append(node);
    QModelIndex index;
    for (qsizetype level = chain.size() - 1; level >= 0; --level) {
        const qsizetype row = get(chain.at(level))->rowInParent();
        index = model()->index(int(row), 0, index);
        Q_ASSERT(!index.isValid() || index.model() == model());
    }
    return index;
}

/*
    An edit shifts the rows behind it by its own size, so a stale hint is
    looked for outward from where it points (clamped to the list), reading
    only the parent's list. Renumbering the whole list writes into every
    sibling's record, so it is left for when the searching in that list
    since its last renumbering has cost several times its length: a large
    edit followed by a walk over all rows then renumbers once, a small one
    followed by a few lookups not at all.
*/
qsizetype TreeNodePrivate::findRowInParent() const
{
    if (!parent)
        return -1;
    const TreeNodePrivate *parentRecord = get(parent);
    const TreeNodeChildList &siblings = parentRecord->children;
    const qsizetype size = siblings.size();
    if (size == 0)
        return -1;

    constexpr qsizetype renumberingWeight = 8;
    qsizetype &spent = searchSpentIn(parentRecord);
    const TreeNode *const *rows = siblings.constData();
    const qsizetype hint = qBound(qsizetype(0), qsizetype(rowHint), size - 1);
    const qsizetype reach = qMin(size, (renumberingWeight * size - spent) / 2);
    for (qsizetype distance = 0; distance <= reach; ++distance) {
        qsizetype row = hint + distance;
        if (row >= size || rows[row] != q_ptr) {
            row = hint - distance;
            if (row < 0 || rows[row] != q_ptr)
                continue;
        }
        spent += 2 * distance;
        rowHint = int(row);
        return row;
    }
    spent = 0;
    parentRecord->refreshRowHints(0);
    if (rowHint >= 0 && rowHint < size && siblings.at(rowHint) == q_ptr)
        return rowHint;
    return -1;
}

// The searching done in a list since its last renumbering, kept for a few
// lists at once, so that lookups alternating between stale lists renumber
// each of them in time. A list not among them starts afresh in the place
// of the one that has waited longest.
qsizetype &TreeNodePrivate::searchSpentIn(const TreeNodePrivate *list)
{
    TreeThreadState &state = TreeThreadState::current();
    for (TreeThreadState::SearchBudget &budget : state.searchBudgets) {
        if (budget.list == list)
            return budget.spent;
    }
    TreeThreadState::SearchBudget &budget = state.searchBudgets[state.nextSearchBudget];
    state.nextSearchBudget = (state.nextSearchBudget + 1) % TreeThreadState::searchBudgetLists;
    budget = {list, 0};
    return budget.spent;
}

void TreeNodePrivate::refreshRowHints(qsizetype first) const
{
    for (qsizetype row = first; row < children.size(); ++row)
        get(children.at(row))->rowHint = int(row);
}

} // namespace Pl
