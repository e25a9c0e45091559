// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "referencetree.h"

#include <algorithm>

// Applies the expected effect of each tree, lifetime and value operation to plain records indexed
// by node id. Public calls check their arguments first and then edit the child lists, largely
// through place() and detach(). Deletions either run at once in destroy() or wait in m_deferred
// until runDeferredDeletions(). A destroyed node keeps its record with alive set to false, so its
// id remains a valid index. Edits are logged in m_changes, m_touched, m_departures and
// m_roleChanges, and the take functions empty those lists for the caller.
int ReferenceTree::addNode(int owner)
{
    const int id = int(m_nodes.size());
    Node node;
    node.owner = owner;
    m_nodes.append(node);
    ++m_changes;
    m_touched.append(id);
    if (owner >= 0)
        m_nodes[owner].ownedNodes.append(id);
    return id;
}

int ReferenceTree::addModel()
{
    const int model = int(m_models.size());
    const int root = addNode(-1);
    // The root carries the model's number so that modelOf() can get from any node to its model
    // through top().
    m_nodes[root].rootOf = model;
    Model record;
    record.root = root;
    m_models.append(record);
    return model;
}

// The model is gone before its root node: nothing that happens while the
// root node and its QObject children die belongs to the model any more.
void ReferenceTree::destroyModel(int model)
{
    // With alive false, modelOf() answers -1 for the whole tree, so destroyOne() notes no
    // departures while the root goes.
    m_models[model].alive = false;
    m_touchedEverything = true;
    destroy(m_models.at(model).root);
}

int ReferenceTree::childAt(int node, qsizetype row) const
{
    const QList<int> &list = m_nodes.at(node).children;
    return (row >= 0 && row < list.size()) ? list.at(row) : -1;
}

// A node without a parent has no row and answers -1.
int ReferenceTree::row(int node) const
{
    const int up = m_nodes.at(node).parent;
    return up < 0 ? -1 : int(m_nodes.at(up).children.indexOf(node));
}

int ReferenceTree::top(int node) const
{
    while (m_nodes.at(node).parent >= 0)
        node = m_nodes.at(node).parent;
    return node;
}

bool ReferenceTree::isAncestorOrSelf(int ancestor, int node) const
{
    for (int up = node; up >= 0; up = m_nodes.at(up).parent) {
        if (up == ancestor)
            return true;
    }
    return false;
}

// Answers -1 both for a detached tree, whose top is no root, and for the tree of a dead model.
int ReferenceTree::modelOf(int node) const
{
    const int model = m_nodes.at(top(node)).rootOf;
    return (model >= 0 && m_models.at(model).alive) ? model : -1;
}

// All or nothing: every node is checked before place() changes anything, so one bad entry refuses
// the whole list.
bool ReferenceTree::insert(int parent, const QList<int> &nodes, qsizetype index)
{
    if (nodes.isEmpty())
        return false;
    const int topNode = top(parent);
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        const int node = nodes.at(i);
        // Candidates have no parent, so the only one that could be an ancestor of parent is the
        // top of its tree. Refusing that top is enough to prevent a cycle.
        if (node < 0 || m_nodes.at(node).parent >= 0 || node == topNode || isRoot(node))
            return false;
        // indexOf() finds the first occurrence, so a second entry of the same node is refused
        // here.
        if (nodes.indexOf(node) != i)
            return false;
    }
    const qsizetype size = childCount(parent);
    // An index outside the existing rows appends: with 3 children, both -1 and 5 become row 3.
    place(parent, nodes, (index >= 0 && index < size) ? index : size);
    return true;
}

// Expects detached nodes and a row from 0 to the child count; callers check both. The nodes keep
// their order: {7, 8} placed at row 1 of {4, 5} gives {4, 7, 8, 5}.
void ReferenceTree::place(int parent, const QList<int> &nodes, qsizetype row)
{
    QList<int> &list = m_nodes[parent].children;
    m_changes += nodes.isEmpty() ? 0 : 1;
    m_touched.append(parent);
    m_touched.append(nodes);
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        list.insert(row + i, nodes.at(i));
        m_nodes[nodes.at(i)].parent = parent;
    }
}

QList<int> ReferenceTree::detach(int parent, qsizetype index, qsizetype count)
{
    const int model = modelOf(parent);
    QList<int> &list = m_nodes[parent].children;
    const QList<int> taken = list.mid(index, count);
    list.remove(index, count);
    m_changes += taken.isEmpty() ? 0 : 1;
    m_touched.append(parent);
    m_touched.append(taken);
    for (int node : taken) {
        m_nodes[node].parent = -1;
        // The node is already cut off, so modelOf(node) would answer -1; the model was read from
        // the parent instead. Links below the node are untouched, which is what noteDeparture()
        // needs.
        if (model >= 0)
            noteDeparture(node, model);
    }
    return taken;
}

// A negative count means everything from index on, while a count that is too large is refused and
// not shortened. With 5 children and index 2, count -1 takes 3 nodes and count 4 takes none.
QList<int> ReferenceTree::takeOut(int parent, qsizetype index, qsizetype count)
{
    const qsizetype size = childCount(parent);
    if (index < 0 || index > size)
        return {};
    if (count < 0)
        count = size - index;
    if (count == 0 || count > size - index)
        return {};
    return detach(parent, index, count);
}

// Returns the row the node had, or -1 when it is not a child of parent.
qsizetype ReferenceTree::removeNode(int parent, int node)
{
    if (node < 0 || m_nodes.at(node).parent != parent)
        return -1;
    const qsizetype at = row(node);
    takeOut(parent, at, 1);
    return at;
}

bool ReferenceTree::move(int source, qsizetype from, qsizetype count, int destination,
                         qsizetype to)
{
    // Comparing count with the rows left after from avoids the sum from + count, which could
    // overflow.
    if (destination < 0 || from < 0 || count <= 0 || count > childCount(source) - from)
        return false;
    // Climbs from the destination to the child of source above it, if there is one. When that
    // child is among the moved rows, the destination lies inside a moved subtree and the move is
    // refused.
    for (int up = destination; up >= 0; up = m_nodes.at(up).parent) {
        if (m_nodes.at(up).parent == source) {
            const qsizetype at = row(up);
            if (at >= from && at < from + count)
                return false;
            break;
        }
    }
    if (destination == source)
        return moveWithinParent(source, from, count, to);

    const qsizetype size = childCount(destination);
    // The lists differ here, so cutting rows out of source does not shift this row.
    const qsizetype at = (to >= 0 && to < size) ? to : size;
    const int model = modelOf(source);
    QList<int> moving;
    // Within one live model the nodes never leave it, so they are cut out by hand: detach() would
    // note departures for the watched ones.
    if (model >= 0 && model == modelOf(destination)) {
        moving = m_nodes.at(source).children.mid(from, count);
        m_nodes[source].children.remove(from, count);
        m_touched.append(source);
        for (int node : moving)
            m_nodes[node].parent = -1;
    } else {
        moving = detach(source, from, count);
    }
    place(destination, moving, at);
    return true;
}

bool ReferenceTree::moveWithinParent(int parent, qsizetype from, qsizetype count, qsizetype to)
{
    const qsizetype size = childCount(parent);
    const qsizetype announced = (to >= 0 && to < size) ? to : size;
    // The target row counts the list before the cut, so any row from the first moved one to just
    // past the last leaves the order as it is. Such a move is refused in a live model and accepted
    // in a detached tree, and neither logs a change.
    if (announced >= from && announced <= from + count)
        return modelOf(parent) < 0;
    // Cutting out the moved rows shifts later rows down by count. For {a, b, c, d, e} with from 1,
    // count 2 and to 4, the row becomes 2 and the result is {a, d, b, c, e}.
    const qsizetype at = announced > from ? announced - count : announced;
    QList<int> &list = m_nodes[parent].children;
    const QList<int> moving = list.mid(from, count);
    m_touched.append(parent);
    list.remove(from, count);
    place(parent, moving, at);
    return true;
}

void ReferenceTree::reparent(int node, int newParent)
{
    const int current = m_nodes.at(node).parent;
    if (current < 0) {
        if (newParent >= 0)
            insert(newParent, {node}, -1);
        return;
    }
    // Naming the current parent again is a move to the end of its own list.
    if (newParent < 0)
        takeOut(current, row(node), 1);
    else
        move(current, row(node), 1, newParent, -1);
}

bool ReferenceTree::canAdopt(int parent, int node) const
{
    return node >= 0 && !isRoot(node) && !isAncestorOrSelf(node, parent);
}

void ReferenceTree::listAppend(int parent, int node)
{
    if (node < 0)
        return;
    if (m_nodes.at(node).parent >= 0)
        reparent(node, parent);
    else
        insert(parent, {node}, -1);
}

void ReferenceTree::listReplace(int parent, qsizetype index, int node)
{
    const int replaced = childAt(parent, index);
    // Every refusal comes before the first edit, so a refused call leaves both lists as they were.
    if (replaced < 0 || node == replaced || !canAdopt(parent, node))
        return;
    // Taking the node out first also keeps it out of the disposed subtree if it stood below the
    // replaced node.
    if (m_nodes.at(node).parent >= 0)
        removeNode(m_nodes.at(node).parent, node);
    // The row is read again because removing an earlier sibling shifts it. Replacing row 2 of {a,
    // b, c} with a leaves {b, c}, so c is now at row 1 and the result is {b, a}.
    const qsizetype at = row(replaced);
    dispose(takeOut(parent, at, 1));
    insert(parent, {node}, at);
}

void ReferenceTree::scheduleDeletion(const QList<int> &nodes)
{
    for (int node : nodes)
        m_deferred.append({node, false});
}

void ReferenceTree::dispose(const QList<int> &nodes)
{
    for (int node : nodes) {
        // The mark makes destroy() hand over strays whichever way the node dies. A node made by
        // QML has only the disposal flag of its queue entry.
        if (!m_nodes.at(node).madeByQml)
            m_disposalMarks.insert(node);
        m_deferred.append({node, true});
    }
}

void ReferenceTree::runDeferredDeletions()
{
    const QList<Deletion> due = std::exchange(m_deferred, {});
    for (const Deletion &deletion : due) {
        // A node can be queued twice, or die with an owner deleted earlier in this loop.
        if (!isAlive(deletion.node))
            continue;
        // Marked nodes are left to destroy(), so the hand-over is not done twice.
        if (deletion.disposal && !m_disposalMarks.contains(deletion.node))
            handOverStrays(deletion.node);
        destroy(deletion.node);
    }
}

QList<int> ReferenceTree::pendingDisposals() const
{
    QList<int> nodes;
    for (const Deletion &deletion : m_deferred) {
        if (deletion.disposal && isAlive(deletion.node))
            nodes.append(deletion.node);
    }
    return nodes;
}

// A node leaves its parent's list and lets go of its children before its
// QObject children are destroyed.
void ReferenceTree::destroy(int node)
{
    // Must come before destroyOne(), because finding strays and their new owners relies on tree
    // links that destroyOne() clears.
    if (m_disposalMarks.remove(node))
        handOverStrays(node);
    destroyOne(node);
    // Read after the hand-over, so strays given away above are not destroyed. It is a copy because
    // nested calls can edit owner lists through setOwner().
    const QList<int> owned = m_nodes.at(node).ownedNodes;
    for (int child : owned) {
        if (isAlive(child))
            destroy(child);
    }
}

// Counts a node as owned by itself, and answers false for node -1.
bool ReferenceTree::isOwnedBy(int owner, int node) const
{
    for (int up = node; up >= 0; up = m_nodes.at(up).owner) {
        if (up == owner)
            return true;
    }
    return false;
}

bool ReferenceTree::standsBelowOneOf(const QList<int> &tops, int node) const
{
    for (int up = node; up >= 0; up = m_nodes.at(up).parent) {
        if (tops.contains(up))
            return true;
    }
    return false;
}

// The trees a node disposed of takes along are its subtree and the detached
// trees whose top it owns through nodes of those trees; a tree found adds
// its nodes' owned nodes. Owned nodes that stand anywhere else are strays.
QList<int> ReferenceTree::straysOf(int disposed) const
{
    QList<int> tops{disposed};
    // Repeats until a pass finds no new top, since a top found late can cover a node already
    // judged a stray. If the disposed node owns A and then B, and A is a child of the detached B,
    // the first pass lists A as a stray and the second finds it below B.
    for (;;) {
        const qsizetype known = tops.size();
        QList<int> strays;
        QList<int> owners{disposed};
        while (!owners.isEmpty()) {
            for (int owned : m_nodes.at(owners.takeLast()).ownedNodes) {
                if (!isAlive(owned))
                    continue;
                if (m_nodes.at(owned).parent < 0 && !tops.contains(owned))
                    tops.append(owned);
                // Only nodes that go along are followed further; what a stray owns stays with the
                // stray.
                if (standsBelowOneOf(tops, owned))
                    owners.append(owned);
                else
                    strays.append(owned);
            }
        }
        if (tops.size() == known)
            return strays;
    }
}

// Before a disposal deletes a node, each stray gets an owner that
// survives it: its tree parent once that parent survives, else the nearest
// ancestor that does, else none. Each round decides for all strays at once.
void ReferenceTree::handOverStrays(int disposed)
{
    QList<int> strays = straysOf(disposed);
    if (!strays.isEmpty()) {
        ++m_handOvers.first;
        m_handOvers.second += strays.size();
    }
    const auto survives = [this, disposed](int node) { return !isOwnedBy(disposed, node); };
    // Each round hands over at least one stray, so the loop ends. If S1 stands under a survivor
    // and S2 under S1, round one gives S1 to that survivor; S1 then survives too, and round two
    // gives S2 to S1.
    while (!strays.isEmpty()) {
        QList<QPair<int, int>> handed;
        for (int stray : std::as_const(strays)) {
            // A stray has a tree parent, since straysOf() turns parentless owned nodes into tops.
            if (survives(m_nodes.at(stray).parent))
                handed.append({stray, m_nodes.at(stray).parent});
        }
        const qsizetype handedToParents = handed.size();
        // Runs only when no stray has a surviving parent in this round.
        for (qsizetype i = 0; handedToParents == 0 && i < strays.size(); ++i) {
            for (int up = m_nodes.at(strays.at(i)).parent; up >= 0; up = m_nodes.at(up).parent) {
                if (survives(up)) {
                    handed.append({strays.at(i), up});
                    break;
                }
            }
        }
        if (handed.isEmpty()) {
            for (int stray : std::as_const(strays))
                handed.append({stray, -1});
        }
        // Owners change only after the round has been decided, because setOwner() alters what
        // survives() answers.
        for (const auto &[stray, owner] : std::as_const(handed)) {
            setOwner(stray, owner);
            strays.removeOne(stray);
        }
    }
}

// Keeps the owner field and the owners' ownedNodes lists in step; -1 leaves the node without an
// owner.
void ReferenceTree::setOwner(int node, int owner)
{
    if (m_nodes.at(node).owner >= 0)
        m_nodes[m_nodes.at(node).owner].ownedNodes.removeOne(node);
    m_nodes[node].owner = owner;
    if (owner >= 0)
        m_nodes[owner].ownedNodes.append(node);
}

void ReferenceTree::destroyOne(int node)
{
    Node &record = m_nodes[node];
    // Logged before the links are cleared below. The parent may be -1, which takeTouched() drops.
    m_touched.append(node);
    m_touched.append(record.parent);
    m_touched.append(record.children);
    if (record.parent >= 0) {
        // The model and the watched descendants can only be found while the node still hangs in
        // its tree and has its children.
        const int model = modelOf(node);
        if (model >= 0)
            noteDeparture(node, model);
        m_nodes[record.parent].children.removeOne(node);
        record.parent = -1;
    }
    // Children are cut loose, not destroyed: each becomes the top of a detached tree.
    for (int child : std::as_const(record.children))
        m_nodes[child].parent = -1;
    record.children.clear();
    // The owner links stay in place, so code that walks ownedNodes has to check isAlive().
    record.alive = false;
    ++m_changes;
}

bool ReferenceTree::setData(int node, int role, const QVariant &value)
{
    if (!storeData(node, role, value))
        return false;
    if (role >= Qt::DisplayRole && role <= Qt::WhatsThisRole)
        m_roleChanges.append({node, role, value});
    return true;
}

bool ReferenceTree::storeData(int node, int role, const QVariant &value)
{
    for (auto &entry : m_nodes[node].roleData) {
        if (entry.first == role) {
            // Only a repeat of a stored value is refused. The first write for a role is a change
            // even if the value is invalid.
            if (entry.second == value)
                return false;
            entry.second = value;
            ++m_changes;
            m_touched.append(node);
            return true;
        }
    }
    m_nodes[node].roleData.append({role, value});
    ++m_changes;
    m_touched.append(node);
    return true;
}

// The present flag tells a stored invalid value from no value at all.
QVariant ReferenceTree::storedData(int node, int role, bool *present) const
{
    for (const auto &entry : m_nodes.at(node).roleData) {
        if (entry.first == role) {
            if (present)
                *present = true;
            return entry.second;
        }
    }
    if (present)
        *present = false;
    return {};
}

QVariant ReferenceTree::data(int node, int role) const
{
    bool present = false;
    const QVariant stored = storedData(node, role, &present);
    // A stored value wins over the property that a custom role is named after.
    if (present || role < Qt::UserRole)
        return stored;
    const int model = modelOf(node);
    if (model < 0)
        return {};
    const QByteArrayList &names = m_models.at(model).roles;
    // Custom roles start one above Qt::UserRole, which is 256: role 257 reads the first name, and
    // role 256 gives -1 and so no value.
    const qsizetype position = qsizetype(role) - Qt::UserRole - 1;
    if (position < 0 || position >= names.size())
        return {};
    return property(node, names.at(position));
}

void ReferenceTree::setProperty(int node, const QByteArray &name, const QVariant &value)
{
    // Counts as a change even when the value equals the old one; an invalid value removes the
    // property.
    ++m_changes;
    m_touched.append(node);
    if (value.isValid())
        m_nodes[node].dynamicProperties.insert(name, value);
    else
        m_nodes[node].dynamicProperties.remove(name);
}

// The properties a node has: the six role properties, its child count, its
// object name (kept with the dynamic properties) and the dynamic properties
// set on it.
QVariant ReferenceTree::property(int node, const QByteArray &name) const
{
    static const QByteArrayList roleProperties = {"display",   "decoration", "edit",
                                                  "toolTip",   "statusTip",  "whatsThis"};
    // The list is in the order of Qt's role numbers, so the position found is the role itself,
    // from 0 for display to 5 for whatsThis.
    const qsizetype role = roleProperties.indexOf(name);
    if (role >= 0)
        return storedData(node, int(role));
    if (name == "childCount")
        return QVariant::fromValue(childCount(node));
    if (name == "objectName")
        return m_nodes.at(node).dynamicProperties.value(name, QVariant(QString()));
    return m_nodes.at(node).dynamicProperties.value(name);
}

// Called while the subtree under node is still whole.
void ReferenceTree::noteDeparture(int node, int model)
{
    for (int watched : std::as_const(m_watched)) {
        if (isAncestorOrSelf(node, watched))
            m_departures.append({watched, model});
    }
}

QList<ReferenceTree::Departure> ReferenceTree::takeDepartures()
{
    return std::exchange(m_departures, {});
}

QList<int> ReferenceTree::takeTouched()
{
    // Clears the flag as well, so touchedEverything() has to be read before this call.
    m_touchedEverything = false;
    QList<int> touched = std::exchange(m_touched, {});
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    // Sorting and removing duplicates leaves at most one -1, at the front: {7, -1, 3, -1, 7}
    // becomes {3, 7}.
    if (!touched.isEmpty() && touched.first() < 0)
        touched.removeFirst();
    return touched;
}
