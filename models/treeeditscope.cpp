// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "treeeditscope_p.h"
#include "treethreadstate_p.h"

namespace Pl {

// Keeps the pointers and rows of edits in progress valid while slots run. The static functions
// walk the thread's chain from the innermost scope outward through m_outer, to answer a question
// or to correct the scopes concerned. Outer scopes are corrected too, since a nested edit may
// upset them.
static TreeEditScope *innermostScope()
{
    return TreeThreadState::current().innermostScope;
}

// Without a model even an Announcing scope does not announce, so isAnnouncing() finds no match for
// null.
TreeEditScope::TreeEditScope(TreeModel *model, TreeNode *node, Kind kind)
    : m_model(model)
    , m_node(node)
    , m_announcing(kind == Announcing && model)
{
    TreeEditScope *&innermost = TreeThreadState::current().innermostScope;
    m_outer = innermost;
    innermost = this;
}

// Scopes end in the reverse order of their making, since they live on the
// stack of one thread.
TreeEditScope::~TreeEditScope()
{
    TreeEditScope *&innermost = TreeThreadState::current().innermostScope;
    Q_ASSERT(innermost == this);
    innermost = m_outer;
}

bool TreeEditScope::isAnnouncing(const TreeModel *model)
{
    for (const TreeEditScope *scope = innermostScope(); scope; scope = scope->m_outer) {
        if (scope->m_announcing && scope->m_model == model)
            return true;
    }
    return false;
}

TreeNode *TreeEditScope::destinationOf(const TreeNode *incoming)
{
    for (const TreeEditScope *scope = innermostScope(); scope; scope = scope->m_outer) {
        for (qsizetype i = 0; i < scope->m_incomingCount; ++i) {
            if (scope->m_incoming[i] == incoming)
                return scope->m_destination;
        }
    }
    return nullptr;
}

void TreeEditScope::nodeDestroyed(const TreeNode *node)
{
    for (TreeEditScope *scope = innermostScope(); scope; scope = scope->m_outer) {
        if (scope->m_node == node)
            scope->m_node = nullptr;
        if (scope->m_destination == node)
            scope->m_destination = nullptr;
        for (qsizetype i = 0; i < scope->m_incomingCount; ++i) {
            // Written into the array that setIncoming() was given; the count stays, so the edit
            // has to expect null entries.
            if (scope->m_incoming[i] == node)
                scope->m_incoming[i] = nullptr;
        }
    }
}

// A row of parent left its list unannounced, during an announcement.
void TreeEditScope::rowVanished(const TreeNode *parent, qsizetype row)
{
    for (TreeEditScope *scope = innermostScope(); scope; scope = scope->m_outer) {
        if (scope->m_node == parent) {
            // With rows 4 to 6 held (first 4, count 3), losing row 2 gives first 3, losing row 5
            // gives count 2, and losing row 7 changes nothing.
            if (row < scope->m_first)
                --scope->m_first;
            else if (row < scope->m_first + scope->m_count)
                --scope->m_count;
        }
    }
    rowsTaken(parent, row, 1);
}

void TreeEditScope::rowsTaken(const TreeNode *parent, qsizetype row, qsizetype count)
{
    for (TreeEditScope *scope = innermostScope(); scope; scope = scope->m_outer) {
        // With row 5 held, taking rows 3 to 6 subtracts min(4, 2) and leaves 3, where the gap
        // closed.
        if (scope->m_destination == parent && row < scope->m_row)
            scope->m_row -= qMin(count, scope->m_row - row);
    }
}

void TreeEditScope::rowsPlaced(const TreeNode *parent, qsizetype row, qsizetype count)
{
    for (TreeEditScope *scope = innermostScope(); scope; scope = scope->m_outer) {
        // Rows placed exactly at the held row shift it too: with 5 held, two rows placed at 5 give
        // 7, where the node from row 5 now stands.
        if (scope->m_destination == parent && row <= scope->m_row)
            scope->m_row += count;
    }
}

void TreeEditScope::modelDestroyed(const TreeModel *model)
{
    for (TreeEditScope *scope = innermostScope(); scope; scope = scope->m_outer) {
        if (scope->m_model == model) {
            scope->m_model = nullptr;
            scope->m_announcing = false;
        }
    }
}

} // namespace Pl
