// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "treefiltermodel.h"
#include "treefiltermodel_p.h"
#include "editinglogging_p.h"
#include "sortvalueorder_p.h"

#include <treemodel.h>
#include <treenode.h>

#include <QtQml/qjsengine.h>
#include <QtQml/qqmlengine.h>

#include <algorithm>

namespace Pl {

void FilterNode::renumberShown(qsizetype from)
{
    for (qsizetype i = from; i < shown.size(); ++i) {
        shown.at(i)->shownRow = int(i);
        shown.at(i)->shownIn = this;
    }
}

static void hide(FilterNode *node)
{
    node->shownIn = nullptr;
    node->shownRow = -1;
}

static bool byRow(const FilterNode *left, const FilterNode *right)
{
    return left->row < right->row;
}

// QList's own comparison hands memcmp() a null pointer for an empty list
// on Qt 6.4, which the undefined behaviour sanitizer reports.
static bool sameOrder(const QList<FilterNode *> &left, const QList<FilterNode *> &right)
{
    return std::equal(left.cbegin(), left.cend(), right.cbegin(), right.cend());
}

TreeFilterModelPrivate::TreeFilterModelPrivate(TreeFilterModel *q)
    : q_ptr(q)
{
}

bool TreeFilterModelPrivate::test(int sourceRow, const QModelIndex &sourceParent) const
{
    if (filter.isCallable())
        return testFunction(q_ptr->sourceModel()->index(sourceRow, 0, sourceParent));
    const QModelIndex source = q_ptr->sourceModel()->index(sourceRow, 0, sourceParent);
    if (!filterExpression.pattern().isEmpty() && filterExpression.isValid())
        return filterExpression.match(source.data(filterRole).toString()).hasMatch();
    if (!filterText.isEmpty())
        return source.data(filterRole).toString().contains(filterText, Qt::CaseInsensitive);
    return true;
}

QJSEngine *TreeFilterModelPrivate::scriptEngine() const
{
    QJSEngine *engine = qjsEngine(q_ptr);
    return engine ? engine : qjsEngine(q_ptr->sourceModel());
}

// A TreeModel's row goes to a function as its node; any other model's row
// as an object of its role values by role name.
QJSValue TreeFilterModelPrivate::scriptArgument(QJSEngine *engine, const QModelIndex &source) const
{
    if (const auto *model = qobject_cast<const TreeModel *>(source.model())) {
        TreeNode *node = model->node(source);
        // A node of a tree built in C++ must not become the garbage collector's.
        if (node && QQmlEngine::objectOwnership(node) == QQmlEngine::CppOwnership)
            QQmlEngine::setObjectOwnership(node, QQmlEngine::CppOwnership);
        return engine->newQObject(node);
    }
    QJSValue argument = engine->newObject();
    const QHash<int, QByteArray> names = source.model()->roleNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        argument.setProperty(QString::fromUtf8(it.value()), engine->toScriptValue(source.data(it.key())));
    return argument;
}

bool TreeFilterModelPrivate::testFunction(const QModelIndex &source) const
{
    QJSEngine *engine = scriptEngine();
    if (!engine) {
        qCWarning(lcPlModelsEditing, "TreeFilterModel: a filter function needs a QML engine; "
                                     "the row is kept");
        return true;
    }
    const QJSValue result = filter.call({scriptArgument(engine, source)});
    if (result.isError()) {
        qCWarning(lcPlModelsEditing, "TreeFilterModel: the filter function failed (%s); "
                                     "the row does not pass", qPrintable(result.toString()));
        return false;
    }
    return result.toBool();
}

bool TreeFilterModelPrivate::defaultLessThan(const QModelIndex &left, const QModelIndex &right) const
{
    if (!sortComparator.isCallable())
        return compareSortValues(left.data(sortRole), right.data(sortRole)) < 0;
    QJSEngine *engine = scriptEngine();
    if (!engine) {
        qCWarning(lcPlModelsEditing, "TreeFilterModel: a sort comparator needs a QML engine; "
                                     "the rows keep their order");
        return false;
    }
    const QJSValue result = sortComparator.call({scriptArgument(engine, left), scriptArgument(engine, right)});
    if (result.isError()) {
        qCWarning(lcPlModelsEditing, "TreeFilterModel: the sort comparator failed (%s); "
                                     "the rows keep their order", qPrintable(result.toString()));
        return false;
    }
    return result.toNumber() < 0;
}

bool TreeFilterModelPrivate::keyLess(const FilterNode *left, const FilterNode *right,
                                     const QModelIndex &sourceParent) const
{
    const QAbstractItemModel *model = q_ptr->sourceModel();
    const QModelIndex a = model->index(left->row, sortColumn, sourceParent);
    const QModelIndex b = model->index(right->row, sortColumn, sourceParent);
    return sortOrder == Qt::AscendingOrder ? q_ptr->lessThan(a, b) : q_ptr->lessThan(b, a);
}

// The order of a shown list: by sort key when sorting, ties (and everything
// when not) in source order, so the order is total and sorting stable.
bool TreeFilterModelPrivate::before(const FilterNode *left, const FilterNode *right,
                                    const QModelIndex &sourceParent) const
{
    if (!sorting())
        return left->row < right->row;
    if (keyLess(left, right, sourceParent))
        return true;
    if (keyLess(right, left, sourceParent))
        return false;
    return left->row < right->row;
}

// Puts sibling records in the order of a shown list: by row, then stably by
// sort key when sorting.
void TreeFilterModelPrivate::order(QList<FilterNode *> &nodes, const QModelIndex &sourceParent) const
{
    std::sort(nodes.begin(), nodes.end(), byRow);
    if (sorting()) {
        std::stable_sort(nodes.begin(), nodes.end(),
                         [&](const FilterNode *a, const FilterNode *b) { return keyLess(a, b, sourceParent); });
    }
}

// Puts parent's shown list in order without telling anyone.
void TreeFilterModelPrivate::sortQuietly(FilterNode *parent, const QModelIndex &sourceParent)
{
    order(parent->shown, sourceParent);
    parent->renumberShown();
}

// The position in parent's shown list (without skip) where node belongs.
qsizetype TreeFilterModelPrivate::landing(FilterNode *parent, const FilterNode *node,
                                          const QModelIndex &sourceParent, const FilterNode *skip) const
{
    const qsizetype skipAt = skip ? skip->shownRow : parent->shown.size();
    qsizetype low = 0;
    qsizetype high = parent->shown.size() - (skip ? 1 : 0);
    while (low < high) {
        const qsizetype middle = low + (high - low) / 2;
        const FilterNode *probe = parent->shown.at(middle < skipAt ? middle : middle + 1);
        if (before(probe, node, sourceParent))
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

// Moves the shown row at position of from to destination of to, counted as
// beginMoveRows() counts it; both parents are visible.
void TreeFilterModelPrivate::moveShown(FilterNode *from, qsizetype position, FilterNode *to, qsizetype destination)
{
    const bool moved = q_ptr->beginMoveRows(proxyIndexOf(from), int(position), int(position), proxyIndexOf(to),
                                            int(destination));
    Q_ASSERT(moved);
    Q_UNUSED(moved);
    FilterNode *node = from->shown.takeAt(position);
    const qsizetype at = from == to && destination > position ? destination - 1 : destination;
    to->shown.insert(at, node);
    if (from == to) {
        from->renumberShown(std::min(position, at));
    } else {
        from->renumberShown(position);
        to->renumberShown(at);
    }
    q_ptr->endMoveRows();
}

// The one changed row of a visible parent goes to its new place.
void TreeFilterModelPrivate::reposition(FilterNode *parent, FilterNode *node)
{
    const qsizetype position = node->shownRow;
    const qsizetype at = landing(parent, node, sourceIndexOf(parent), node);
    if (at != position)
        moveShown(parent, position, parent, at > position ? at + 1 : at);
}

// Brings parent's shown list back in order after several of its rows
// changed: the rows of a longest run already in order stay, every other
// row moves once, to the place after its predecessor in the new order.
void TreeFilterModelPrivate::resortShown(FilterNode *parent)
{
    QList<FilterNode *> target = parent->shown;
    order(target, sourceIndexOf(parent));
    if (sameOrder(target, parent->shown))
        return;
    if (parent != &root && !parent->visible()) {
        parent->shown = target;
        parent->renumberShown();
        return;
    }
    const qsizetype size = target.size();
    std::vector<qsizetype> rank(static_cast<std::size_t>(size));
    for (qsizetype i = 0; i < size; ++i)
        rank[std::size_t(target.at(i)->shownRow)] = i;
    // Longest increasing run of ranks in the current order (patience sorting).
    std::vector<qsizetype> tails;
    std::vector<qsizetype> tailAt;
    std::vector<qsizetype> previous(static_cast<std::size_t>(size), -1);
    for (qsizetype k = 0; k < size; ++k) {
        const qsizetype value = rank[std::size_t(k)];
        const auto it = std::lower_bound(tails.begin(), tails.end(), value);
        const std::size_t length = std::size_t(it - tails.begin());
        previous[std::size_t(k)] = length > 0 ? tailAt[length - 1] : -1;
        if (it == tails.end()) {
            tails.push_back(value);
            tailAt.push_back(k);
        } else {
            *it = value;
            tailAt[length] = k;
        }
    }
    std::vector<bool> stays(static_cast<std::size_t>(size), false);
    for (qsizetype k = tailAt.empty() ? -1 : tailAt.back(); k >= 0; k = previous[std::size_t(k)])
        stays[std::size_t(rank[std::size_t(k)])] = true;
    for (qsizetype f = 0; f < size; ++f) {
        if (stays[std::size_t(f)])
            continue;
        FilterNode *node = target.at(f);
        const qsizetype destination = f == 0 ? 0 : target.at(f - 1)->shownRow + 1;
        if (node->shownRow != destination)
            moveShown(parent, node->shownRow, parent, destination);
    }
    Q_ASSERT(sameOrder(parent->shown, target));
}

// A new order: every shown list sorted again, announced as one layout
// change (when anything moves) that keeps every persistent index on its row.
void TreeFilterModelPrivate::resortAll()
{
    if (!q_ptr->sourceModel())
        return;
    std::vector<std::pair<FilterNode *, QList<FilterNode *>>> changes;
    const auto collect = [&](const auto &self, FilterNode *node, const QModelIndex &source) -> void {
        QList<FilterNode *> sorted = node->shown;
        order(sorted, source);
        if (!sameOrder(sorted, node->shown))
            changes.emplace_back(node, std::move(sorted));
        for (const auto &child : node->children) {
            if (!child->children.empty())
                self(self, child.get(), q_ptr->sourceModel()->index(child->row, 0, source));
        }
    };
    collect(collect, &root, {});
    if (changes.empty())
        return;
    const QList<QPersistentModelIndex> noParents;
    Q_EMIT q_ptr->layoutAboutToBeChanged(noParents, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = q_ptr->persistentIndexList();
    QList<std::pair<const FilterNode *, int>> held;
    held.reserve(before.size());
    for (const QModelIndex &index : before)
        held.append({nodeOf(index), index.column()});
    for (auto &[node, sorted] : changes) {
        node->shown = std::move(sorted);
        node->renumberShown();
    }
    QModelIndexList after;
    after.reserve(before.size());
    for (const auto &[node, column] : std::as_const(held))
        after.append(node ? proxyIndexOf(node, column) : QModelIndex());
    q_ptr->changePersistentIndexList(before, after);
    Q_EMIT q_ptr->layoutChanged(noParents, QAbstractItemModel::VerticalSortHint);
}

// Whether a row lies under a passing row (only asked when descendants show).
bool TreeFilterModelPrivate::covered(const FilterNode *node) const
{
    for (const FilterNode *up = node->parent; up && up != &root; up = up->parent) {
        if (up->accepted)
            return true;
    }
    return false;
}

bool TreeFilterModelPrivate::coversChildren(const FilterNode *node) const
{
    return showDescendants && node != &root && (node->accepted || covered(node));
}

bool TreeFilterModelPrivate::selfWanted(const FilterNode *node) const
{
    return node->accepted || (showDescendants && covered(node));
}

// Works out, with every row's test as it stands, which rows under node want
// to be shown; apply() or applyHidden() then brings the shown lists there.
void TreeFilterModelPrivate::markWanted(FilterNode *node, bool coveredBelow)
{
    for (const auto &child : node->children) {
        child->nextAccepted = child->accepted;
        markWanted(child.get(), coveredBelow || (showDescendants && child->accepted));
        child->wanted = child->accepted || coveredBelow
                || std::any_of(child->children.cbegin(), child->children.cend(),
                               [](const auto &grandChild) { return grandChild->wanted; });
    }
}

// Whether the rows first ... last of the pending move's source parent, put
// under to, would show other rows than they show now (with every row passing
// they show the same, covered or not).
bool TreeFilterModelPrivate::coverChanges(const FilterNode *to, int first, int last)
{
    const bool coveredBelow = coversChildren(to);
    const auto differs = [](const auto &self, const FilterNode *node) -> bool {
        if (node->wanted != node->visible())
            return true;
        return std::any_of(node->children.cbegin(), node->children.cend(),
                           [&self](const auto &child) { return self(self, child.get()); });
    };
    for (int row = first; row <= last; ++row) {
        FilterNode *node = move.from->children[std::size_t(row)].get();
        node->nextAccepted = node->accepted;
        markWanted(node, coveredBelow || node->accepted);
        node->wanted = node->accepted || coveredBelow
                || std::any_of(node->children.cbegin(), node->children.cend(),
                               [](const auto &child) { return child->wanted; });
        if (differs(differs, node))
            return true;
    }
    return false;
}

std::unique_ptr<FilterNode> TreeFilterModelPrivate::make(FilterNode *parent, int row,
                                                         const QModelIndex &sourceParent, bool coveredBelow)
{
    auto node = std::make_unique<FilterNode>();
    node->parent = parent;
    node->row = row;
    node->accepted = q_ptr->acceptsRow(row, sourceParent);
    matchCount += node->accepted;
    build(node.get(), q_ptr->sourceModel()->index(row, 0, sourceParent),
          coveredBelow || (showDescendants && node->accepted));
    return node;
}

// Fills node's records from the source rows under source; nothing is announced.
void TreeFilterModelPrivate::build(FilterNode *node, const QModelIndex &source, bool coveredBelow)
{
    const int rows = q_ptr->sourceModel()->rowCount(source);
    node->children.reserve(std::size_t(rows));
    for (int row = 0; row < rows; ++row) {
        node->children.push_back(make(node, row, source, coveredBelow));
        FilterNode *child = node->children.back().get();
        if (child->accepted || coveredBelow || !child->shown.isEmpty())
            node->shown.append(child);
    }
    if (sorting())
        sortQuietly(node, source);
    else
        node->renumberShown();
}

void TreeFilterModelPrivate::rebuild()
{
    root.children.clear();
    root.shown.clear();
    const int before = matchCount;
    matchCount = 0;
    if (q_ptr->sourceModel())
        build(&root, {}, false);
    if (matchCount != before)
        Q_EMIT q_ptr->matchCountChanged(matchCount);
}

void TreeFilterModelPrivate::renumber(FilterNode *parent, std::size_t from)
{
    for (std::size_t i = from; i < parent->children.size(); ++i) {
        parent->children[i]->row = int(i);
        parent->children[i]->parent = parent;
    }
}

int TreeFilterModelPrivate::countAccepted(const FilterNode *node)
{
    int count = node->accepted;
    for (const auto &child : node->children)
        count += countAccepted(child.get());
    return count;
}

void TreeFilterModelPrivate::setMatchCount(int count)
{
    if (count == matchCount)
        return;
    matchCount = count;
    Q_EMIT q_ptr->matchCountChanged(count);
}

FilterNode *TreeFilterModelPrivate::nodeFor(const QModelIndex &source) const
{
    if (!source.isValid())
        return const_cast<FilterNode *>(&root);
    Q_ASSERT(source.model() == q_ptr->sourceModel());
    FilterNode *parent = nodeFor(source.parent());
    if (!parent || source.row() >= int(parent->children.size()))
        return nullptr;
    return parent->children[std::size_t(source.row())].get();
}

FilterNode *TreeFilterModelPrivate::nodeOf(const QModelIndex &proxy) const
{
    if (!proxy.isValid())
        return const_cast<FilterNode *>(&root);
    Q_ASSERT(proxy.model() == q_ptr);
    const auto *parent = static_cast<const FilterNode *>(proxy.internalPointer());
    return parent->shown.value(proxy.row());
}

QModelIndex TreeFilterModelPrivate::proxyIndexOf(const FilterNode *node, int column) const
{
    if (node == &root)
        return {};
    Q_ASSERT(node->visible() && node->shownIn->shown.at(node->shownRow) == node);
    return q_ptr->createIndex(node->shownRow, column, node->shownIn);
}

QModelIndex TreeFilterModelPrivate::sourceIndexOf(const FilterNode *node, int column) const
{
    if (node == &root)
        return {};
    return q_ptr->sourceModel()->index(node->row, column, sourceIndexOf(node->parent));
}

// Shows nodes, children of parent not shown yet, each at its place. Under a
// hidden parent they go in quietly and the parent appears in turn, so a view
// hears of the topmost row that appears only, with its rows under it.
// Nodes that land next to each other are announced together.
void TreeFilterModelPrivate::insertShown(FilterNode *parent, QList<FilterNode *> nodes)
{
    if (nodes.isEmpty())
        return;
    const QModelIndex sourceParent = sorting() ? sourceIndexOf(parent) : QModelIndex();
    order(nodes, sourceParent);
    if (parent != &root && !parent->visible()) {
        Q_ASSERT(!selfWanted(parent) && parent->shown.isEmpty());
        parent->shown = nodes;
        parent->renumberShown();
        insertShown(parent->parent, {parent});
        return;
    }
    const QModelIndex proxyParent = proxyIndexOf(parent);
    for (qsizetype i = 0; i < nodes.size();) {
        const qsizetype at = landing(parent, nodes.at(i), sourceParent);
        qsizetype end = i + 1;
        while (end < nodes.size()
               && (at == parent->shown.size() || before(nodes.at(end), parent->shown.at(at), sourceParent)))
            ++end;
        q_ptr->beginInsertRows(proxyParent, int(at), int(at + end - i - 1));
        for (qsizetype k = i; k < end; ++k)
            parent->shown.insert(at + k - i, nodes.at(k));
        parent->renumberShown(at);
        q_ptr->endInsertRows();
        i = end;
    }
}

// Hides nodes, rows shown under parent. A parent left with nothing to show
// goes itself, announced as the topmost row that disappears; otherwise each
// run of neighbouring rows is one removal.
void TreeFilterModelPrivate::removeShown(FilterNode *parent, QList<FilterNode *> nodes)
{
    if (nodes.isEmpty())
        return;
    if (parent != &root && nodes.size() == parent->shown.size() && !selfWanted(parent)) {
        removeShown(parent->shownIn, {parent});
        for (FilterNode *node : std::as_const(parent->shown))
            hide(node);
        parent->shown.clear();
        return;
    }
    Q_ASSERT(parent == &root || parent->visible());
    std::sort(nodes.begin(), nodes.end(),
              [](const FilterNode *a, const FilterNode *b) { return a->shownRow > b->shownRow; });
    const QModelIndex proxyParent = proxyIndexOf(parent);
    for (qsizetype i = 0; i < nodes.size();) {
        const qsizetype last = nodes.at(i)->shownRow;
        qsizetype first = last;
        qsizetype end = i + 1;
        while (end < nodes.size() && nodes.at(end)->shownRow == first - 1) {
            --first;
            ++end;
        }
        q_ptr->beginRemoveRows(proxyParent, int(first), int(last));
        for (qsizetype k = first; k <= last; ++k)
            hide(parent->shown.at(k));
        parent->shown.remove(first, last - first + 1);
        parent->renumberShown(first);
        q_ptr->endRemoveRows();
        i = end;
    }
}

void TreeFilterModelPrivate::setAccepted(FilterNode *node, bool accepted)
{
    node->accepted = accepted;
    setMatchCount(matchCount + (accepted ? 1 : -1));
    FilterNode *parent = node->parent;
    if (showDescendants && !covered(node)) {
        // The row's descendants come or go with it.
        node->nextAccepted = accepted;
        markWanted(node, accepted);
        const bool stays = accepted || std::any_of(node->children.cbegin(), node->children.cend(),
                                                   [](const auto &child) { return child->wanted; });
        if (node->visible() && stays) {
            apply(node);
        } else if (node->visible()) {
            removeShown(parent, {node});
            applyHidden(node);
        } else {
            applyHidden(node);
            if (stays)
                insertShown(parent, {node});
        }
        return;
    }
    if (wants(node) && !node->visible())
        insertShown(parent, {node});
    else if (!wants(node) && node->visible())
        removeShown(parent, {node});
}

// A new filter: every row tested once, then the differences announced from the
// top down as runs of removed and inserted rows; rows that stay, stay.
void TreeFilterModelPrivate::refilter()
{
    if (!q_ptr->sourceModel())
        return;
    int count = 0;
    const auto retestAll = [&](const auto &self, FilterNode *node, const QModelIndex &source,
                               bool coveredBelow) -> void {
        for (const auto &child : node->children) {
            child->nextAccepted = q_ptr->acceptsRow(child->row, source);
            count += child->nextAccepted;
            self(self, child.get(), q_ptr->sourceModel()->index(child->row, 0, source),
                 coveredBelow || (showDescendants && child->nextAccepted));
            child->wanted = child->nextAccepted || coveredBelow
                    || std::any_of(child->children.cbegin(), child->children.cend(),
                                   [](const auto &grandChild) { return grandChild->wanted; });
        }
    };
    retestAll(retestAll, &root, {}, false);
    apply(&root);
    setMatchCount(count);
}

// Brings a hidden record's rows to their wanted state quietly.
void TreeFilterModelPrivate::applyHidden(FilterNode *node)
{
    node->accepted = node->nextAccepted;
    for (FilterNode *child : std::as_const(node->shown))
        hide(child);
    node->shown.clear();
    for (const auto &child : node->children) {
        applyHidden(child.get());
        if (child->wanted)
            node->shown.append(child.get());
    }
    if (sorting())
        sortQuietly(node, sourceIndexOf(node));
    else
        node->renumberShown();
}

// Brings a visible record's rows (or the root's) to their wanted state,
// announcing runs of removed and inserted rows.
void TreeFilterModelPrivate::apply(FilterNode *node)
{
    Q_ASSERT(node == &root || node->visible());
    const QModelIndex proxyParent = proxyIndexOf(node);
    for (qsizetype last = node->shown.size() - 1; last >= 0; --last) {
        if (node->shown.at(last)->wanted)
            continue;
        qsizetype first = last;
        while (first > 0 && !node->shown.at(first - 1)->wanted)
            --first;
        const QList<FilterNode *> gone = node->shown.mid(first, last - first + 1);
        q_ptr->beginRemoveRows(proxyParent, int(first), int(last));
        for (FilterNode *child : gone)
            hide(child);
        node->shown.remove(first, last - first + 1);
        node->renumberShown(first);
        q_ptr->endRemoveRows();
        for (FilterNode *child : gone)
            applyHidden(child);
        last = first;
    }
    for (FilterNode *child : std::as_const(node->shown)) {
        const bool matchChanged = child->accepted != child->nextAccepted;
        child->accepted = child->nextAccepted;
        if (matchChanged) {
            const QModelIndex index = proxyIndexOf(child);
            Q_EMIT q_ptr->dataChanged(index, index, {TreeFilterModel::MatchedRole});
        }
        apply(child);
    }
    QList<FilterNode *> appearing;
    for (const auto &child : node->children) {
        if (child->visible())
            continue;
        applyHidden(child.get());
        if (child->wanted)
            appearing.append(child.get());
    }
    insertShown(node, appearing);
}

void TreeFilterModelPrivate::sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                               const QList<int> &roles)
{
    if (!topLeft.isValid() || !bottomRight.isValid() || topLeft.parent() != bottomRight.parent())
        return;
    const QModelIndex sourceParent = topLeft.parent();
    FilterNode *parent = nodeFor(sourceParent);
    if (!parent)
        return;
    const int end = std::min(bottomRight.row() + 1, int(parent->children.size()));
    bool matchChanged = false;
    for (int row = topLeft.row(); row < end; ++row) {
        FilterNode *node = parent->children[std::size_t(row)].get();
        const bool accepted = q_ptr->acceptsRow(row, sourceParent);
        if (accepted != node->accepted) {
            matchChanged = true;
            setAccepted(node, accepted);
        }
    }
    const bool orderChanges = sorting()
            && (sortComparator.isCallable()
                || (topLeft.column() <= sortColumn && sortColumn <= bottomRight.column()))
            && (roles.isEmpty() || roles.contains(sortRole) || sortComparator.isCallable());
    QList<FilterNode *> changed;
    for (int row = topLeft.row(); row < end; ++row) {
        if (parent->children[std::size_t(row)]->visible())
            changed.append(parent->children[std::size_t(row)].get());
    }
    if (orderChanges && changed.size() == 1 && (parent == &root || parent->visible()))
        reposition(parent, changed.first());
    else if (orderChanges && !changed.isEmpty())
        resortShown(parent);
    if (changed.isEmpty() || (parent != &root && !parent->visible()))
        return;
    QList<int> forwarded = roles;
    if (matchChanged && !forwarded.isEmpty())
        forwarded.append(TreeFilterModel::MatchedRole);
    // One signal per run of neighbouring shown rows.
    std::sort(changed.begin(), changed.end(),
              [](const FilterNode *a, const FilterNode *b) { return a->shownRow < b->shownRow; });
    for (qsizetype i = 0; i < changed.size();) {
        qsizetype last = i;
        while (last + 1 < changed.size() && changed.at(last + 1)->shownRow == changed.at(last)->shownRow + 1)
            ++last;
        Q_EMIT q_ptr->dataChanged(proxyIndexOf(changed.at(i), topLeft.column()),
                                  proxyIndexOf(changed.at(last), bottomRight.column()), forwarded);
        i = last + 1;
    }
}

void TreeFilterModelPrivate::sourceRowsInserted(const QModelIndex &sourceParent, int first, int last)
{
    FilterNode *parent = nodeFor(sourceParent);
    if (!parent)
        return;
    // make() counts the rows that pass; the signal comes once, at the end.
    const int before = matchCount;
    const bool coveredBelow = coversChildren(parent);
    std::vector<std::unique_ptr<FilterNode>> made;
    for (int row = first; row <= last; ++row)
        made.push_back(make(parent, row, sourceParent, coveredBelow));
    const int added = matchCount - before;
    matchCount = before;
    QList<FilterNode *> wanted;
    for (const auto &node : made) {
        if (node->accepted || coveredBelow || !node->shown.isEmpty())
            wanted.append(node.get());
    }
    parent->children.insert(parent->children.begin() + first, std::make_move_iterator(made.begin()),
                            std::make_move_iterator(made.end()));
    renumber(parent, std::size_t(first));
    insertShown(parent, wanted);
    setMatchCount(matchCount + added);
}

void TreeFilterModelPrivate::sourceRowsAboutToBeRemoved(const QModelIndex &sourceParent, int first, int last)
{
    FilterNode *parent = nodeFor(sourceParent);
    if (!parent)
        return;
    QList<FilterNode *> gone;
    for (int row = first; row <= last && row < int(parent->children.size()); ++row) {
        if (parent->children[std::size_t(row)]->visible())
            gone.append(parent->children[std::size_t(row)].get());
    }
    removeShown(parent, gone);
}

void TreeFilterModelPrivate::sourceRowsRemoved(const QModelIndex &sourceParent, int first, int last)
{
    FilterNode *parent = nodeFor(sourceParent);
    if (!parent || last >= int(parent->children.size()))
        return;
    int removed = 0;
    for (int row = first; row <= last; ++row)
        removed += countAccepted(parent->children[std::size_t(row)].get());
    parent->children.erase(parent->children.begin() + first, parent->children.begin() + last + 1);
    renumber(parent, std::size_t(first));
    setMatchCount(matchCount - removed);
}

// A move between two places that stay visible is forwarded: as one move in
// source order, row by row to the sorted places when sorting. One that leaves
// its old parent with nothing to show, or lands under a hidden parent, is a
// removal now and an insertion once the source has moved; one that takes rows
// in or out of the cover of a passing row (descendants shown) too, with the
// moved rows worked out again.
void TreeFilterModelPrivate::sourceRowsAboutToBeMoved(const QModelIndex &sourceParent, int first, int last,
                                                      const QModelIndex &destinationParent, int row)
{
    FilterNode *from = nodeFor(sourceParent);
    FilterNode *to = nodeFor(destinationParent);
    moveKind = MoveKind::Hidden;
    move = {from, to, first, last, row};
    moving.clear();
    if (!from || !to || last >= int(from->children.size())) {
        move = {};
        return;
    }
    QList<FilterNode *> shownMoved;
    for (int r = first; r <= last; ++r) {
        if (from->children[std::size_t(r)]->visible())
            shownMoved.append(from->children[std::size_t(r)].get());
    }
    if (showDescendants && coversChildren(from) != coversChildren(to) && coverChanges(to, first, last)) {
        removeShown(from, shownMoved);
        moveKind = MoveKind::Recovered;
        return;
    }
    if (shownMoved.isEmpty())
        return;
    const bool fromStays = from == &root || selfWanted(from) || from == to
            || shownMoved.size() < from->shown.size();
    const bool toExposed = to == &root || to->visible();
    if (fromStays && toExposed && sorting()) {
        moving = shownMoved;
        moveKind = MoveKind::Sorted;
        return;
    }
    if (fromStays && toExposed) {
        const qsizetype destination = std::lower_bound(to->shown.cbegin(), to->shown.cend(), row,
                                                       [](const FilterNode *node, int r) { return node->row < r; })
                - to->shown.cbegin();
        if (q_ptr->beginMoveRows(proxyIndexOf(from), shownMoved.first()->shownRow, shownMoved.last()->shownRow,
                                 proxyIndexOf(to), int(destination))) {
            moving = shownMoved;
            moveKind = MoveKind::Forwarded;
        }
        return;
    }
    moving = shownMoved;
    removeShown(from, shownMoved);
    moveKind = MoveKind::TakenOut;
}

// Moves the records of the pending move as the source has moved its rows;
// shown lists are left alone.
void TreeFilterModelPrivate::moveRecords()
{
    FilterNode *from = move.from;
    FilterNode *to = move.to;
    const int count = move.last - move.first + 1;
    std::vector<std::unique_ptr<FilterNode>> taken(std::make_move_iterator(from->children.begin() + move.first),
                                                   std::make_move_iterator(from->children.begin() + move.last + 1));
    from->children.erase(from->children.begin() + move.first, from->children.begin() + move.last + 1);
    renumber(from, std::size_t(move.first));
    int at = move.row;
    if (from == to && at > move.last)
        at -= count;
    at = std::clamp(at, 0, int(to->children.size()));
    to->children.insert(to->children.begin() + at, std::make_move_iterator(taken.begin()),
                        std::make_move_iterator(taken.end()));
    renumber(to, std::size_t(at));
    move.row = at;
}

void TreeFilterModelPrivate::sourceRowsMoved(const QModelIndex &sourceParent, int first, int last,
                                             const QModelIndex &destinationParent, int row)
{
    // The parents' source indexes may have shifted; the records of the move
    // were taken before it.
    Q_UNUSED(sourceParent);
    Q_UNUSED(destinationParent);
    Q_UNUSED(first);
    Q_UNUSED(last);
    Q_UNUSED(row);
    FilterNode *from = move.from;
    FilterNode *to = move.to;
    if (!from || !to) {
        moving.clear();
        moveKind = MoveKind::Hidden;
        return;
    }
    moveRecords();
    switch (moveKind) {
    case MoveKind::Hidden:
        break;
    case MoveKind::Forwarded: {
        from->shown.remove(moving.first()->shownRow, moving.size());
        from->renumberShown(moving.first()->shownRow);
        const qsizetype at = std::lower_bound(to->shown.cbegin(), to->shown.cend(), moving.first(), byRow)
                - to->shown.cbegin();
        for (qsizetype i = 0; i < moving.size(); ++i)
            to->shown.insert(at + i, moving.at(i));
        to->renumberShown(from == to ? 0 : at);
        q_ptr->endMoveRows();
        break;
    }
    case MoveKind::Sorted:
        if (from == to) {
            // Only ties can have changed places.
            resortShown(from);
        } else {
            const QModelIndex sourceTo = sourceIndexOf(to);
            order(moving, sourceTo);
            for (FilterNode *node : std::as_const(moving))
                moveShown(from, node->shownRow, to, landing(to, node, sourceTo));
        }
        break;
    case MoveKind::TakenOut:
        insertShown(to, moving);
        break;
    case MoveKind::Recovered: {
        const bool coveredBelow = coversChildren(to);
        QList<FilterNode *> wanted;
        for (int r = move.row; r <= move.row + move.last - move.first; ++r) {
            FilterNode *node = to->children[std::size_t(r)].get();
            node->nextAccepted = node->accepted;
            markWanted(node, coveredBelow || (showDescendants && node->accepted));
            node->wanted = node->accepted || coveredBelow
                    || std::any_of(node->children.cbegin(), node->children.cend(),
                                   [](const auto &child) { return child->wanted; });
            applyHidden(node);
            if (node->wanted)
                wanted.append(node);
        }
        insertShown(to, wanted);
        break;
    }
    }
    moving.clear();
    move = {};
    moveKind = MoveKind::Hidden;
}

void TreeFilterModelPrivate::sourceLayoutAboutToBeChanged()
{
    Q_EMIT q_ptr->layoutAboutToBeChanged();
    layoutProxy = q_ptr->persistentIndexList();
    layoutSource.clear();
    for (const QModelIndex &index : std::as_const(layoutProxy))
        layoutSource.append(q_ptr->mapToSource(index));
}

void TreeFilterModelPrivate::sourceLayoutChanged()
{
    rebuild();
    QModelIndexList now;
    for (const QPersistentModelIndex &source : std::as_const(layoutSource))
        now.append(q_ptr->mapFromSource(source));
    q_ptr->changePersistentIndexList(layoutProxy, now);
    layoutProxy.clear();
    layoutSource.clear();
    Q_EMIT q_ptr->layoutChanged();
}

/*!
    \class Pl::TreeFilterModel
    \inmodule PLModelsEditing
    \brief A proxy that shows the rows of a tree that pass a test, with the
    path of ancestors that leads to each of them.

    A row passes when acceptsRow() accepts it: by default when the filter
    function returns true for it, or else when the text of its filterRole
    matches filterRegularExpression or contains filterText (ignoring case);
    with none of them set every row passes. The ancestors of a passing row
    are shown too; the MatchedRole (named \c matched) tells the rows that
    pass from the ancestors shown only as their path.

    With showDescendants set, the rows under a passing row are shown too.

    The proxy also sorts, per parent, when sortColumn is 0 or more: by the
    values of sortRole in that column, by the JavaScript sortComparator, or
    by a C++ override of lessThan(); ascending or descending by sortOrder.
    The sort is stable: rows that compare equal keep their source order.

    The proxy follows every change of its source as it happens: a changed
    row is tested again and only the rows on its path to the top are
    reconsidered; a changed row moves to its new sorted place, announced as
    a move; inserted, removed and moved rows change only the affected
    paths; a move between two visible places reaches the views as moves
    (one per row when sorting, each to the row's sorted place). A new filter
    is applied in one pass that keeps the rows that stay; a new order is one
    layout change that keeps every persistent index on its row.
    The proxy holds a record per source row (its source row, whether it
    passes, and the list of its children that are shown), and expects the
    source's indexes to stay valid while their rows do not change, as
    QSortFilterProxyModel does.

    Over a source that loads children on demand, such as an
    EditableTreeModel with an unloadedChildrenRole, a shown row whose
    children are not loaded yet has children (see hasChildren()), and a view
    that expands it asks the source for them through the proxy, which maps
    the row to the source; the children are tested as they arrive. Rows are
    tested only once loaded: a row that does not pass and has no loaded row
    below it that passes stays hidden, and is not asked for its children.
*/

/*!
    \enum Pl::TreeFilterModel::Roles
    \value MatchedRole The role \c matched: true for a row that passes,
    false for an ancestor shown only as the path to one.
*/

/*!
    Constructs an empty filter model with the given \a parent.
*/
TreeFilterModel::TreeFilterModel(QObject *parent)
    : QAbstractProxyModel(parent)
    , d_record(new TreeFilterModelPrivate(this))
{
}

/*!
    Destroys the filter model.
*/
TreeFilterModel::~TreeFilterModel()
{
    delete d_record;
}

/*!
    Sets the model to filter to \a sourceModel; the proxy is reset.
*/
void TreeFilterModel::setSourceModel(QAbstractItemModel *sourceModel)
{
    Q_D(TreeFilterModel);
    if (sourceModel == this->sourceModel())
        return;
    beginResetModel();
    for (const QMetaObject::Connection &connection : std::as_const(d->connections))
        disconnect(connection);
    d->connections.clear();
    QAbstractProxyModel::setSourceModel(sourceModel);
    if (sourceModel) {
        using M = QAbstractItemModel;
        const auto reset = [this] { beginResetModel(); };
        const auto rebuilt = [this, d] { d->rebuild(); endResetModel(); };
        d->connections = {
            connect(sourceModel, &M::dataChanged, this,
                    [d](const QModelIndex &a, const QModelIndex &b, const QList<int> &roles) {
                        d->sourceDataChanged(a, b, roles);
                    }),
            connect(sourceModel, &M::rowsInserted, this,
                    [d](const QModelIndex &p, int f, int l) { d->sourceRowsInserted(p, f, l); }),
            connect(sourceModel, &M::rowsAboutToBeRemoved, this,
                    [d](const QModelIndex &p, int f, int l) { d->sourceRowsAboutToBeRemoved(p, f, l); }),
            connect(sourceModel, &M::rowsRemoved, this,
                    [d](const QModelIndex &p, int f, int l) { d->sourceRowsRemoved(p, f, l); }),
            connect(sourceModel, &M::rowsAboutToBeMoved, this,
                    [d](const QModelIndex &p, int f, int l, const QModelIndex &dp, int r) {
                        d->sourceRowsAboutToBeMoved(p, f, l, dp, r);
                    }),
            connect(sourceModel, &M::rowsMoved, this,
                    [d](const QModelIndex &p, int f, int l, const QModelIndex &dp, int r) {
                        d->sourceRowsMoved(p, f, l, dp, r);
                    }),
            connect(sourceModel, &M::layoutAboutToBeChanged, this, [d] { d->sourceLayoutAboutToBeChanged(); }),
            connect(sourceModel, &M::layoutChanged, this, [d] { d->sourceLayoutChanged(); }),
            connect(sourceModel, &M::modelAboutToBeReset, this, reset),
            connect(sourceModel, &M::modelReset, this, rebuilt),
            connect(sourceModel, &M::columnsAboutToBeInserted, this, reset),
            connect(sourceModel, &M::columnsInserted, this, rebuilt),
            connect(sourceModel, &M::columnsAboutToBeRemoved, this, reset),
            connect(sourceModel, &M::columnsRemoved, this, rebuilt),
            connect(sourceModel, &M::columnsAboutToBeMoved, this, reset),
            connect(sourceModel, &M::columnsMoved, this, rebuilt),
            connect(sourceModel, &QObject::destroyed, this, [this, d] {
                beginResetModel();
                d->rebuild();
                endResetModel();
            }),
        };
    }
    d->rebuild();
    endResetModel();
}

/*!
    \property Pl::TreeFilterModel::filter
    \brief The JavaScript function that tests a row.

    It is called with the row's TreeNode when the source is a TreeModel, and
    with an object of the row's values by role name otherwise; a row passes
    when it returns true. A function that reads state other than the row
    needs invalidate() when that state changes.
*/
QJSValue TreeFilterModel::filter() const
{
    return d_func()->filter;
}

void TreeFilterModel::setFilter(const QJSValue &filter)
{
    Q_D(TreeFilterModel);
    if (!filter.isCallable() && !filter.isUndefined() && !filter.isNull()) {
        qCWarning(lcPlModelsEditing, "TreeFilterModel: the filter must be a function; it is unchanged");
        return;
    }
    d->filter = filter;
    Q_EMIT filterChanged();
    d->refilter();
}

/*!
    \property Pl::TreeFilterModel::filterRole
    \brief The role whose text filterText and filterRegularExpression test;
    Qt::DisplayRole by default.
*/
int TreeFilterModel::filterRole() const
{
    return d_func()->filterRole;
}

void TreeFilterModel::setFilterRole(int role)
{
    Q_D(TreeFilterModel);
    if (role == d->filterRole)
        return;
    d->filterRole = role;
    Q_EMIT filterChanged();
    d->refilter();
}

/*!
    \property Pl::TreeFilterModel::filterText
    \brief A text that a passing row's filterRole contains, ignoring case.
*/
QString TreeFilterModel::filterText() const
{
    return d_func()->filterText;
}

void TreeFilterModel::setFilterText(const QString &text)
{
    Q_D(TreeFilterModel);
    if (text == d->filterText)
        return;
    d->filterText = text;
    Q_EMIT filterChanged();
    d->refilter();
}

/*!
    \property Pl::TreeFilterModel::filterRegularExpression
    \brief A regular expression that a passing row's filterRole matches; it
    takes precedence over filterText.
*/
QRegularExpression TreeFilterModel::filterRegularExpression() const
{
    return d_func()->filterExpression;
}

void TreeFilterModel::setFilterRegularExpression(const QRegularExpression &expression)
{
    Q_D(TreeFilterModel);
    if (expression == d->filterExpression)
        return;
    if (!expression.isValid()) {
        qCWarning(lcPlModelsEditing, "TreeFilterModel: invalid regular expression \"%s\" (%s) ignored",
                  qPrintable(expression.pattern()), qPrintable(expression.errorString()));
        return;
    }
    d->filterExpression = expression;
    Q_EMIT filterChanged();
    d->refilter();
}

/*!
    \property Pl::TreeFilterModel::showDescendants
    \brief Whether the rows under a passing row are shown too; false by
    default. They are shown with MatchedRole false, unless they pass
    themselves.
*/
bool TreeFilterModel::showDescendants() const
{
    return d_func()->showDescendants;
}

void TreeFilterModel::setShowDescendants(bool show)
{
    Q_D(TreeFilterModel);
    if (show == d->showDescendants)
        return;
    d->showDescendants = show;
    Q_EMIT filterChanged();
    d->refilter();
}

/*!
    \property Pl::TreeFilterModel::sortColumn
    \brief The column whose values order the rows under each parent, or -1
    (the default) for the source's order.

    sort() sets it together with sortOrder; a view's sortable header calls
    that.
*/
int TreeFilterModel::sortColumn() const
{
    return d_func()->sortColumn;
}

void TreeFilterModel::setSortColumn(int column)
{
    sort(column, sortOrder());
}

/*!
    \property Pl::TreeFilterModel::sortRole
    \brief The role whose values lessThan() compares; Qt::DisplayRole by
    default.

    Values compare by kind first (no value, numbers, text, others), numbers
    by value and text ignoring case first. A source dataChanged() that names
    its roles moves rows only when it names this one (or a sortComparator is
    set).
*/
int TreeFilterModel::sortRole() const
{
    return d_func()->sortRole;
}

void TreeFilterModel::setSortRole(int role)
{
    Q_D(TreeFilterModel);
    if (role == d->sortRole)
        return;
    d->sortRole = role;
    Q_EMIT sortChanged();
    d->resortAll();
}

/*!
    \property Pl::TreeFilterModel::sortOrder
    \brief Whether rows go in ascending (the default) or descending order.
    Rows that compare equal keep their source order either way.
*/
Qt::SortOrder TreeFilterModel::sortOrder() const
{
    return d_func()->sortOrder;
}

void TreeFilterModel::setSortOrder(Qt::SortOrder order)
{
    sort(sortColumn(), order);
}

/*!
    \property Pl::TreeFilterModel::sortComparator
    \brief A JavaScript function that compares two rows, in place of the
    values of sortRole.

    It is called with two rows, given as the filter function gets them, and
    returns a negative number when the first goes first, as the comparator
    of \c Array.prototype.sort() does. A comparator that reads state other
    than the two rows needs invalidate() when that state changes.
*/
QJSValue TreeFilterModel::sortComparator() const
{
    return d_func()->sortComparator;
}

void TreeFilterModel::setSortComparator(const QJSValue &comparator)
{
    Q_D(TreeFilterModel);
    if (!comparator.isCallable() && !comparator.isUndefined() && !comparator.isNull()) {
        qCWarning(lcPlModelsEditing, "TreeFilterModel: the sort comparator must be a function; it is unchanged");
        return;
    }
    d->sortComparator = comparator;
    Q_EMIT sortChanged();
    d->resortAll();
}

/*!
    Sorts the rows under every parent by \a column in \a order; a \a column
    of -1 brings back the source's order. The change reaches views as one
    layout change (when rows change places), which keeps their expansion,
    selection and persistent indexes.
*/
void TreeFilterModel::sort(int column, Qt::SortOrder order)
{
    Q_D(TreeFilterModel);
    column = std::max(column, -1);
    if (column == d->sortColumn && order == d->sortOrder)
        return;
    d->sortColumn = column;
    d->sortOrder = order;
    Q_EMIT sortChanged();
    d->resortAll();
}

/*!
    Returns whether the source row \a sourceLeft goes before \a sourceRight
    in ascending order; both are in the sort column under the same parent.
    By default it calls sortComparator when one is set, and otherwise
    compares the values of sortRole. Override it to sort in C++, and call
    invalidate() when its answer changes for another reason than a change
    of the rows' sortRole.
*/
bool TreeFilterModel::lessThan(const QModelIndex &sourceLeft, const QModelIndex &sourceRight) const
{
    return d_func()->defaultLessThan(sourceLeft, sourceRight);
}

/*!
    \property Pl::TreeFilterModel::matchCount
    \brief The number of source rows that pass, shown or not as ancestors.
*/
int TreeFilterModel::matchCount() const
{
    return d_func()->matchCount;
}

/*!
    Tests and sorts every row again, for a filter or an order that reads
    state the proxy does not see change. Rows that still pass or lead to a
    pass stay; rows whose place changes move in one layout change.
*/
void TreeFilterModel::invalidate()
{
    Q_D(TreeFilterModel);
    d->refilter();
    if (d->sorting())
        d->resortAll();
}

/*!
    Returns whether the source row \a sourceRow under \a sourceParent passes.
    Override it to filter in C++; call invalidate() when its answer changes
    for another reason than a change of the row.
*/
bool TreeFilterModel::acceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    return d_func()->test(sourceRow, sourceParent);
}

/*!
    Returns the source index of the proxy index \a proxyIndex.
*/
QModelIndex TreeFilterModel::mapToSource(const QModelIndex &proxyIndex) const
{
    Q_D(const TreeFilterModel);
    if (!proxyIndex.isValid() || !sourceModel())
        return {};
    const FilterNode *node = d->nodeOf(proxyIndex);
    return node ? d->sourceIndexOf(node, proxyIndex.column()) : QModelIndex();
}

/*!
    Returns the proxy index of the source index \a sourceIndex, or an invalid
    index when that row is not shown.
*/
QModelIndex TreeFilterModel::mapFromSource(const QModelIndex &sourceIndex) const
{
    Q_D(const TreeFilterModel);
    if (!sourceIndex.isValid() || sourceIndex.model() != sourceModel())
        return {};
    const FilterNode *node = d->nodeFor(sourceIndex);
    return node && node->visible() ? d->proxyIndexOf(node, sourceIndex.column()) : QModelIndex();
}

/*!
    \reimp
*/
QModelIndex TreeFilterModel::index(int row, int column, const QModelIndex &parent) const
{
    Q_D(const TreeFilterModel);
    if (row < 0 || column < 0 || parent.column() > 0)
        return {};
    const FilterNode *node = d->nodeOf(parent);
    if (!node || row >= node->shown.size() || column >= columnCount(parent))
        return {};
    return createIndex(row, column, node);
}

/*!
    \reimp
*/
QModelIndex TreeFilterModel::parent(const QModelIndex &child) const
{
    Q_D(const TreeFilterModel);
    if (!child.isValid())
        return {};
    const auto *parent = static_cast<const FilterNode *>(child.internalPointer());
    return d->proxyIndexOf(parent);
}

/*!
    \reimp
*/
int TreeFilterModel::rowCount(const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return 0;
    const FilterNode *node = d_func()->nodeOf(parent);
    return node ? int(node->shown.size()) : 0;
}

/*!
    \reimp
*/
int TreeFilterModel::columnCount(const QModelIndex &parent) const
{
    return sourceModel() ? sourceModel()->columnCount(mapToSource(parent)) : 0;
}

/*!
    \reimp
    A row has children when it shows some. A row whose children the source
    has not loaded yet (it can fetch more, or holds no rows and says it has
    some) has children as the source answers, so that a view offers to
    expand it; expanding it makes the view fetch them through the proxy.
*/
bool TreeFilterModel::hasChildren(const QModelIndex &parent) const
{
    Q_D(const TreeFilterModel);
    if (parent.column() > 0 || !sourceModel())
        return false;
    const FilterNode *node = d->nodeOf(parent);
    if (!node)
        return false;
    if (!node->shown.isEmpty())
        return true;
    const QModelIndex source = d->sourceIndexOf(node);
    return sourceModel()->hasChildren(source)
            && (node->children.empty() || sourceModel()->canFetchMore(source));
}

/*!
    \reimp
*/
QVariant TreeFilterModel::data(const QModelIndex &index, int role) const
{
    if (role == MatchedRole) {
        const FilterNode *node = index.isValid() ? d_func()->nodeOf(index) : nullptr;
        return node ? QVariant(node->accepted) : QVariant();
    }
    return QAbstractProxyModel::data(index, role);
}

/*!
    \reimp
*/
QHash<int, QByteArray> TreeFilterModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractProxyModel::roleNames();
    names.insert(MatchedRole, QByteArrayLiteral("matched"));
    return names;
}

/*!
    \reimp
*/
QModelIndex TreeFilterModel::sibling(int row, int column, const QModelIndex &index) const
{
    return this->index(row, column, parent(index));
}

} // namespace Pl
