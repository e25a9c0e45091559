// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "treenodehandover_p.h"
#include "treeeditscope_p.h"
#include "treenode_p.h"

#include <algorithm>

namespace Pl {

void TreeNodeHandOver::mark(TreeNode *node)
{
    static_assert(disposedHint == TreeNodePrivate::disposedRecordHint);
    TreeNodePrivate *record = TreeNodePrivate::get(node);
    Q_ASSERT(!record->parent);
    record->rowHint = TreeNodePrivate::disposedRecordHint;
}

// The set is made when the first marked node enters a list and dropped when
// its last mark goes, so that destructors find it null again.
void TreeNodeHandOver::keepMarkAside(const TreeNode *node)
{
    TreeThreadState::DisposalMarks *&marks = TreeThreadState::current().disposalMarksAside;
    if (!marks)
        marks = new TreeThreadState::DisposalMarks;
    marks->insert(node);
}

// Takes the mark off, so that nothing looks again.
bool TreeNodeHandOver::takeMark(TreeNode *node)
{
    TreeNodePrivate *record = TreeNodePrivate::get(node);
    bool marked = false;
    if (record->rowHint == TreeNodePrivate::disposedRecordHint) {
        record->rowHint = 0;
        marked = true;
    }
    TreeThreadState::DisposalMarks *&marks = TreeThreadState::current().disposalMarksAside;
    if (marks && marks->remove(node)) {
        marked = true;
        if (marks->isEmpty())
            delete std::exchange(marks, nullptr);
    }
    return marked;
}

void TreeNodeHandOver::handOverIfMarkedSlowly(TreeNode *node)
{
    if (takeMark(node))
        handOver(node);
}

void TreeNodeHandOver::handOver(TreeNode *disposed)
{
    takeMark(disposed);
    if (disposed->children().isEmpty())
        return;
    TreeNodeHandOver handOver(disposed);
    handOver.findStrays();
    handOver.handOverStrays();
}

// A node on its way into a tree, taken out of its list by a move whose
// removal a slot is being told of, counts as standing where it is headed.
static TreeNode *treeParentOf(const TreeNode *node)
{
    TreeNode *parent = TreeNodePrivate::get(node)->parent;
    return parent ? parent : TreeEditScope::destinationOf(node);
}

TreeNodeHandOver::TreeNodeHandOver(TreeNode *disposed)
    : m_disposed(disposed)
{
    m_tops.append(disposed);
}

/*
    Walks the QObject descendants that die with the disposed node. A node
    found under its own tree parent stands in a disposed tree like that
    parent, the common case, which needs no search; a node in no list is the
    top of a detached tree, disposed of too. Any other node is a stray unless
    a search up its tree finds one of the disposed trees' tops, which may be
    found later in the walk: those are searched again until no more are.
*/
void TreeNodeHandOver::findStrays()
{
    QVarLengthArray<const QObject *, 32> pending{m_disposed};
    for (;;) {
        while (!pending.isEmpty()) {
            const QObject *owner = pending.last();
            pending.removeLast();
            for (QObject *object : owner->children()) {
                auto *node = qobject_cast<TreeNode *>(object);
                const TreeNode *parent = node ? treeParentOf(node) : nullptr;
                if (node && !parent)
                    m_tops.append(node);
                if (!node || !parent || parent == owner)
                    pending.append(object);
                else
                    m_strays.append(node);
            }
        }
        const auto disposed = std::stable_partition(m_strays.begin(), m_strays.end(),
                                                    [this](const TreeNode *node) {
                                                        return !standsInDisposedTree(node);
                                                    });
        if (disposed == m_strays.end())
            return;
        for (auto it = disposed; it != m_strays.end(); ++it)
            pending.append(*it);
        m_strays.erase(disposed, m_strays.end());
    }
}

bool TreeNodeHandOver::standsInDisposedTree(const TreeNode *node) const
{
    for (const TreeNode *up = node; up; up = treeParentOf(up)) {
        if (m_tops.contains(up))
            return true;
    }
    return false;
}

/*
    A stray goes to its tree parent once that parent no longer dies with the
    disposed node: parents that are strays themselves, or are owned by one,
    survive once that stray has been handed over. Strays whose parent dies
    whatever is handed over go to their nearest surviving ancestor. What is
    left belongs to the disposed node through strays that stand in each
    other's detached trees, and keeps no QObject parent. Each round decides
    for all strays at once, so the outcome does not depend on the order in
    which the walk found them.

    A node that does not die with the disposed node is no QObject descendant
    of a stray, so no hand-over makes a loop of owners.
*/
void TreeNodeHandOver::handOverStrays()
{
    const auto handOver = [this](auto &&targetOf) {
        QVarLengthArray<std::pair<TreeNode *, TreeNode *>, 8> handed;
        m_strays.removeIf([&](TreeNode *stray) {
            TreeNode *target = targetOf(stray);
            if (target)
                handed.append({stray, target});
            return target != nullptr;
        });
        for (const auto &[stray, target] : handed) {
            Q_ASSERT(!diesWithDisposed(target));
            stray->setParent(target);
        }
        return !handed.isEmpty();
    };
    const auto survivingParent = [this](const TreeNode *stray) {
        TreeNode *parent = treeParentOf(stray);
        return diesWithDisposed(parent) ? nullptr : parent;
    };
    const auto survivingAncestor = [this](const TreeNode *stray) {
        return nearestSurvivingAncestor(stray);
    };
    while (!m_strays.isEmpty()) {
        if (handOver(survivingParent) || handOver(survivingAncestor))
            continue;
        for (TreeNode *stray : std::as_const(m_strays))
            stray->setParent(nullptr);
        m_strays.clear();
    }
}

bool TreeNodeHandOver::diesWithDisposed(const QObject *object) const
{
    for (const QObject *up = object; up; up = up->parent()) {
        if (up == m_disposed)
            return true;
    }
    return false;
}

TreeNode *TreeNodeHandOver::nearestSurvivingAncestor(const TreeNode *node) const
{
    for (TreeNode *up = treeParentOf(node); up; up = treeParentOf(up)) {
        if (!diesWithDisposed(up))
            return up;
    }
    return nullptr;
}

} // namespace Pl
