// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "treeinforegistry_p.h"
#include "treeinfo_p.h"

#include <treenode.h>

#include <QtCore/qscopeguard.h>
#include <QtCore/qvarlengtharray.h>

#include <algorithm>

namespace Pl {

namespace {

// Each thread's registry lives until the thread ends.
struct RegistryOwner
{
    TreeInfoRegistry *registry = nullptr;
    ~RegistryOwner()
    {
        delete registry;
        registry = nullptr;
    }
};
thread_local RegistryOwner owner;

bool listedBefore(const TreeInfo *info, qsizetype row)
{
    return info->d_func()->listedRow < row;
}

} // namespace

TreeInfoRegistry *TreeInfoRegistry::forThread()
{
    if (!owner.registry)
        owner.registry = new TreeInfoRegistry;
    return owner.registry;
}

TreeInfoRegistry *TreeInfoRegistry::existing()
{
    return owner.registry;
}

TreeInfoRegistry::TreeInfoRegistry()
{
    Q_ASSERT(!current());
    setCurrent(this);
}

// Infos that outlive their thread's registry keep their last values.
TreeInfoRegistry::~TreeInfoRegistry()
{
    if (current() == this)
        setCurrent(nullptr);
    for (const Entry &entry : std::as_const(m_nodes)) {
        if (entry.info) {
            entry.info->d_func()->listedUnder = nullptr;
            entry.info->d_func()->pending = 0;
        }
    }
}

void TreeInfoRegistry::add(TreeInfo *info)
{
    TreeNode *node = info->d_func()->node;
    Entry &entry = m_nodes[node];
    Q_ASSERT(node && !entry.info);
    entry.info = info;
    ++m_infoCount;
    list(info);
}

void TreeInfoRegistry::remove(TreeInfo *info)
{
    TreeInfoPrivate *d = info->d_func();
    unlist(info);
    const auto entry = d->node ? m_nodes.find(d->node) : m_nodes.end();
    if (entry != m_nodes.end() && entry->info == info) {
        entry->info = nullptr;
        --m_infoCount;
        eraseIfEmpty(entry);
    }
    if (d->pending) {
        m_pending.removeOne(info);
        d->pending = 0;
    }
}

void TreeInfoRegistry::markPending(TreeInfo *info, quint8 changes)
{
    TreeInfoPrivate *d = info->d_func();
    if (!d->pending)
        m_pending.append(info);
    d->pending |= changes;
}

// Lists info among the infos of its node's siblings, by the row it has now.
void TreeInfoRegistry::list(TreeInfo *info)
{
    TreeInfoPrivate *d = info->d_func();
    Q_ASSERT(!d->listedUnder);
    const TreeNode *parent = d->node ? d->node->parentNode() : nullptr;
    if (!parent)
        return;
    Siblings &siblings = m_nodes[parent].children;
    d->listedUnder = parent;
    d->listedRow = d->currentRow();
    const auto exactEnd = siblings.infos.begin() + siblings.firstStale;
    const auto at = std::lower_bound(siblings.infos.begin(), exactEnd, d->listedRow, listedBefore);
    if (at == exactEnd && siblings.firstStale < siblings.infos.size()) {
        // Behind the exact entries of a list that waits to be ordered anew:
        // it is ordered with them.
        siblings.infos.append(info);
        markPending(info, TreeInfoPrivate::PlaceChange);
        return;
    }
    siblings.infos.insert(at, info);
    ++siblings.firstStale;
}

void TreeInfoRegistry::unlist(TreeInfo *info)
{
    TreeInfoPrivate *d = info->d_func();
    const TreeNode *parent = d->listedUnder;
    if (!parent)
        return;
    d->listedUnder = nullptr;
    const auto found = m_nodes.find(parent);
    Q_ASSERT(found != m_nodes.end());
    Siblings &siblings = found->children;
    const auto exactEnd = siblings.infos.begin() + siblings.firstStale;
    auto at = std::lower_bound(siblings.infos.begin(), exactEnd, d->listedRow, listedBefore);
    if (at == exactEnd || *at != info)
        at = std::find(exactEnd, siblings.infos.end(), info);
    Q_ASSERT(at != siblings.infos.end());
    if (at < exactEnd)
        --siblings.firstStale;
    siblings.infos.erase(at);
    if (siblings.infos.isEmpty()) {
        siblings.firstStale = 0;
        m_staleParents.removeOne(parent);
        eraseIfEmpty(found);
    }
}

void TreeInfoRegistry::eraseIfEmpty(Entries::iterator entry)
{
    if (entry->isEmpty())
        m_nodes.erase(entry);
}

void TreeInfoRegistry::rowsChanged(const TreeNode *parent, qsizetype row)
{
    const auto found = m_nodes.find(parent);
    if (found == m_nodes.end())
        return;
    if (found->info)
        markPending(found->info, TreeInfoPrivate::CountChange);
    if (!found->children.infos.isEmpty())
        markStaleFrom(parent, found->children, row);
}

// The exact entries at or behind row may have changed: they become stale.
void TreeInfoRegistry::markStaleFrom(const TreeNode *parent, Siblings &siblings, qsizetype row)
{
    // Rows appended behind the last exact entry, the common case, are seen
    // from that entry alone.
    if (siblings.firstStale == 0 || listedBefore(siblings.infos.at(siblings.firstStale - 1), row))
        return;
    const auto exactEnd = siblings.infos.begin() + siblings.firstStale;
    const auto first = std::lower_bound(siblings.infos.begin(), exactEnd, row, listedBefore);
    if (first == exactEnd)
        return;
    for (auto it = first; it != exactEnd; ++it)
        markPending(*it, TreeInfoPrivate::PlaceChange);
    if (siblings.firstStale == siblings.infos.size())
        m_staleParents.append(parent);
    siblings.firstStale = first - siblings.infos.begin();
}

// A leaf without an info has nothing below it to follow.
void TreeInfoRegistry::nodeMoved(const TreeNode *node)
{
    TreeInfo *info = find(node);
    if (!info && node->childCount() == 0)
        return;
    m_moved.append(node);
    if (info)
        markPending(info, TreeInfoPrivate::PlaceChange);
}

void TreeInfoRegistry::nodeDestroying(const TreeNode *node)
{
    m_dying.append(node);
}

void TreeInfoRegistry::nodeDestroyed(const TreeNode *node)
{
    m_dying.removeOne(node);
    m_moved.removeAll(node);
    auto found = m_nodes.find(node);
    if (found == m_nodes.end())
        return;
    if (TreeInfo *info = found->info) {
        found->info = nullptr;
        --m_infoCount;
        unlist(info);
        info->d_func()->node = nullptr;
        // Unlisting may have erased entries, this one's among them.
        found = m_nodes.find(node);
        if (found == m_nodes.end())
            return;
    }
    const QList<TreeInfo *> children = found->children.infos;
    m_nodes.erase(found);
    m_staleParents.removeOne(node);
    for (TreeInfo *info : children) {
        info->d_func()->listedUnder = nullptr;
        markPending(info, TreeInfoPrivate::PlaceChange);
    }
}

// Reads the stale entries of parent's list anew: those whose nodes stand in
// it still are ordered by their rows, the others leave it.
void TreeInfoRegistry::reorder(const TreeNode *parent)
{
    const auto found = m_nodes.find(parent);
    if (found == m_nodes.end())
        return;
    Siblings &siblings = found->children;
    qsizetype kept = siblings.firstStale;
    for (qsizetype i = siblings.firstStale; i < siblings.infos.size(); ++i) {
        TreeInfo *info = siblings.infos.at(i);
        TreeInfoPrivate *d = info->d_func();
        Q_ASSERT(d->pending);
        if (d->node && d->node->parentNode() == parent) {
            d->listedRow = d->currentRow();
            siblings.infos[kept++] = info;
        } else {
            d->listedUnder = nullptr;
        }
    }
    siblings.infos.resize(kept);
    std::sort(siblings.infos.begin() + siblings.firstStale, siblings.infos.end(),
              [](const TreeInfo *a, const TreeInfo *b) { return a->d_func()->listedRow < b->d_func()->listedRow; });
    siblings.firstStale = siblings.infos.size();
    eraseIfEmpty(found);
}

// A node came into a list or left one: its info is listed where it stands
// now, and the depths below it may have changed.
void TreeInfoRegistry::followMoved(const TreeNode *node)
{
    if (TreeInfo *info = find(node)) {
        TreeInfoPrivate *d = info->d_func();
        if (d->listedUnder != node->parentNode()) {
            unlist(info);
            list(info);
        }
        markPending(info, TreeInfoPrivate::PlaceChange);
    }
    if (node->childCount() > 0)
        markInfosBelow(node);
}

/*
    The infos below node: found by walking its subtree when that is small
    beside the number of infos, by climbing from every info otherwise, so
    that moving a large subtree costs no more than the infos there are.
*/
void TreeInfoRegistry::markInfosBelow(const TreeNode *node)
{
    qsizetype budget = 4 * m_infoCount + 16;
    QVarLengthArray<const TreeNode *, 64> pending{node};
    while (!pending.isEmpty()) {
        const TreeNode *next = pending.back();
        pending.pop_back();
        const QList<TreeNode *> children = next->childNodes();
        budget -= children.size();
        if (budget < 0)
            break;
        for (const TreeNode *child : children) {
            if (TreeInfo *info = find(child))
                markPending(info, TreeInfoPrivate::PlaceChange);
            if (child->childCount() > 0)
                pending.append(child);
        }
    }
    if (budget >= 0)
        return;
    for (const Entry &entry : std::as_const(m_nodes)) {
        TreeInfo *info = entry.info;
        if (!info)
            continue;
        for (const TreeNode *up = info->d_func()->node->parentNode(); up; up = up->parentNode()) {
            if (up == node) {
                markPending(info, TreeInfoPrivate::PlaceChange);
                break;
            }
        }
    }
}

/*
    Announcing runs slots, which may edit trees again: their notes are taken
    as during any edit, and this loop, which is still running, handles them
    before it ends.
*/
void TreeInfoRegistry::editFinished()
{
    if (m_flushing || !m_dying.isEmpty())
        return;
    m_flushing = true;
    const auto done = qScopeGuard([this] { m_flushing = false; });
    while (flushOnce()) {
    }
}

bool TreeInfoRegistry::flushOnce()
{
    if (m_staleParents.isEmpty() && m_moved.isEmpty() && m_pending.isEmpty())
        return false;
    while (!m_staleParents.isEmpty())
        reorder(m_staleParents.takeLast());
    while (!m_moved.isEmpty())
        followMoved(m_moved.takeLast());
    while (!m_pending.isEmpty() && m_staleParents.isEmpty() && m_moved.isEmpty()) {
        TreeInfo *info = m_pending.takeFirst();
        const quint8 changes = info->d_func()->pending;
        info->d_func()->pending = 0;
        info->d_func()->announceChanges(changes);
    }
    return true;
}

} // namespace Pl
