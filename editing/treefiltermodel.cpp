// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "treefiltermodel.h"
#include "treefiltermodel_p.h"
#include "editinglogging_p.h"

#include <treemodel.h>
#include <treenode.h>

#include <QtQml/qjsengine.h>
#include <QtQml/qqmlengine.h>

#include <algorithm>

namespace Pl {

qsizetype FilterNode::lowerBound(int sourceRow) const
{
    const auto it = std::lower_bound(shown.cbegin(), shown.cend(), sourceRow,
                                     [](const FilterNode *node, int row) { return node->row < row; });
    return it - shown.cbegin();
}

qsizetype FilterNode::shownPosition(const FilterNode *child) const
{
    const qsizetype position = lowerBound(child->row);
    Q_ASSERT(position < shown.size() && shown.at(position) == child);
    return position;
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

// A TreeModel's row goes to the function as its node; any other model's row
// as an object of its role values by role name.
bool TreeFilterModelPrivate::testFunction(const QModelIndex &source) const
{
    QJSEngine *engine = qjsEngine(q_ptr);
    if (!engine)
        engine = qjsEngine(q_ptr->sourceModel());
    if (!engine) {
        qCWarning(lcPlModelsEditing, "TreeFilterModel: a filter function needs a QML engine; "
                                     "the row is kept");
        return true;
    }
    QJSValue argument;
    if (const auto *model = qobject_cast<const TreeModel *>(source.model())) {
        TreeNode *node = model->node(source);
        // A node of a tree built in C++ must not become the garbage collector's.
        if (node && QQmlEngine::objectOwnership(node) == QQmlEngine::CppOwnership)
            QQmlEngine::setObjectOwnership(node, QQmlEngine::CppOwnership);
        argument = engine->newQObject(node);
    } else {
        argument = engine->newObject();
        const QHash<int, QByteArray> names = source.model()->roleNames();
        for (auto it = names.cbegin(); it != names.cend(); ++it)
            argument.setProperty(QString::fromUtf8(it.value()), engine->toScriptValue(source.data(it.key())));
    }
    const QJSValue result = filter.call({argument});
    if (result.isError()) {
        qCWarning(lcPlModelsEditing, "TreeFilterModel: the filter function failed (%s); "
                                     "the row does not pass", qPrintable(result.toString()));
        return false;
    }
    return result.toBool();
}

std::unique_ptr<FilterNode> TreeFilterModelPrivate::make(FilterNode *parent, int row,
                                                         const QModelIndex &sourceParent)
{
    auto node = std::make_unique<FilterNode>();
    node->parent = parent;
    node->row = row;
    node->accepted = q_ptr->acceptsRow(row, sourceParent);
    matchCount += node->accepted;
    build(node.get(), q_ptr->sourceModel()->index(row, 0, sourceParent));
    return node;
}

// Fills node's records from the source rows under source; nothing is announced.
void TreeFilterModelPrivate::build(FilterNode *node, const QModelIndex &source)
{
    const int rows = q_ptr->sourceModel()->rowCount(source);
    node->children.reserve(std::size_t(rows));
    for (int row = 0; row < rows; ++row) {
        node->children.push_back(make(node, row, source));
        FilterNode *child = node->children.back().get();
        child->visible = child->wants();
        if (child->visible)
            node->shown.append(child);
    }
}

void TreeFilterModelPrivate::rebuild()
{
    root.children.clear();
    root.shown.clear();
    const int before = matchCount;
    matchCount = 0;
    if (q_ptr->sourceModel())
        build(&root, {});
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
    Q_ASSERT(node->visible);
    return q_ptr->createIndex(int(node->parent->shownPosition(node)), column, node->parent);
}

QModelIndex TreeFilterModelPrivate::sourceIndexOf(const FilterNode *node, int column) const
{
    if (node == &root)
        return {};
    return q_ptr->sourceModel()->index(node->row, column, sourceIndexOf(node->parent));
}

// Shows nodes at position at of parent's shown list. Under a hidden parent
// they go in quietly and the parent appears in turn, so a view hears of the
// topmost row that appears only, with its rows under it.
void TreeFilterModelPrivate::insertShown(FilterNode *parent, qsizetype at, const QList<FilterNode *> &nodes)
{
    if (nodes.isEmpty())
        return;
    const bool exposed = parent == &root || parent->visible;
    if (exposed) {
        const QModelIndex proxyParent = proxyIndexOf(parent);
        q_ptr->beginInsertRows(proxyParent, int(at), int(at + nodes.size() - 1));
    }
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        nodes.at(i)->visible = true;
        parent->shown.insert(at + i, nodes.at(i));
    }
    if (exposed) {
        q_ptr->endInsertRows();
        return;
    }
    Q_ASSERT(!parent->accepted && parent->shown.size() == nodes.size());
    insertShown(parent->parent, parent->parent->lowerBound(parent->row), {parent});
}

// Hides parent's shown rows first ... end - 1. A parent left with nothing to
// show goes itself, announced as the topmost row that disappears.
void TreeFilterModelPrivate::removeShown(FilterNode *parent, qsizetype first, qsizetype end)
{
    if (first >= end)
        return;
    const bool parentHides = parent != &root && !parent->accepted && end - first == parent->shown.size();
    if (parentHides) {
        const qsizetype position = parent->parent->shownPosition(parent);
        removeShown(parent->parent, position, position + 1);
    } else {
        Q_ASSERT(parent == &root || parent->visible);
        q_ptr->beginRemoveRows(proxyIndexOf(parent), int(first), int(end - 1));
    }
    for (qsizetype i = first; i < end; ++i)
        parent->shown.at(i)->visible = false;
    parent->shown.remove(first, end - first);
    if (!parentHides)
        q_ptr->endRemoveRows();
}

void TreeFilterModelPrivate::setAccepted(FilterNode *node, bool accepted)
{
    node->accepted = accepted;
    setMatchCount(matchCount + (accepted ? 1 : -1));
    FilterNode *parent = node->parent;
    if (node->wants() && !node->visible) {
        insertShown(parent, parent->lowerBound(node->row), {node});
    } else if (!node->wants() && node->visible) {
        const qsizetype position = parent->shownPosition(node);
        removeShown(parent, position, position + 1);
    }
}

// A new filter: every row tested once, then the differences announced from the
// top down as runs of removed and inserted rows; rows that stay, stay.
void TreeFilterModelPrivate::refilter()
{
    if (!q_ptr->sourceModel())
        return;
    int count = 0;
    const auto retestAll = [&](const auto &self, FilterNode *node, const QModelIndex &source) -> void {
        for (const auto &child : node->children) {
            child->nextAccepted = q_ptr->acceptsRow(child->row, source);
            count += child->nextAccepted;
            self(self, child.get(), q_ptr->sourceModel()->index(child->row, 0, source));
            child->wanted = child->nextAccepted
                    || std::any_of(child->children.cbegin(), child->children.cend(),
                                   [](const auto &grandChild) { return grandChild->wanted; });
        }
    };
    retestAll(retestAll, &root, {});
    apply(&root, true);
    setMatchCount(count);
}

void TreeFilterModelPrivate::applyHidden(FilterNode *node)
{
    node->accepted = node->nextAccepted;
    node->shown.clear();
    for (const auto &child : node->children) {
        applyHidden(child.get());
        child->visible = child->wanted;
        if (child->visible)
            node->shown.append(child.get());
    }
}

void TreeFilterModelPrivate::apply(FilterNode *node, bool exposed)
{
    Q_ASSERT(exposed);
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
            child->visible = false;
        node->shown.remove(first, last - first + 1);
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
        apply(child, true);
    }
    qsizetype position = 0;
    for (std::size_t i = 0; i < node->children.size();) {
        FilterNode *child = node->children[i].get();
        if (child->visible) {
            ++position;
            ++i;
            continue;
        }
        QList<FilterNode *> run;
        for (; i < node->children.size() && !node->children[i]->visible; ++i) {
            FilterNode *candidate = node->children[i].get();
            applyHidden(candidate);
            if (candidate->wanted)
                run.append(candidate);
        }
        if (run.isEmpty())
            continue;
        q_ptr->beginInsertRows(proxyParent, int(position), int(position + run.size() - 1));
        for (qsizetype k = 0; k < run.size(); ++k) {
            run.at(k)->visible = true;
            node->shown.insert(position + k, run.at(k));
        }
        q_ptr->endInsertRows();
        position += run.size();
    }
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
    bool matchChanged = false;
    for (int row = topLeft.row(); row <= bottomRight.row() && row < int(parent->children.size()); ++row) {
        FilterNode *node = parent->children[std::size_t(row)].get();
        const bool accepted = q_ptr->acceptsRow(row, sourceParent);
        if (accepted != node->accepted) {
            matchChanged = true;
            setAccepted(node, accepted);
        }
    }
    if (parent != &root && !parent->visible)
        return;
    const qsizetype first = parent->lowerBound(topLeft.row());
    const qsizetype end = parent->lowerBound(bottomRight.row() + 1);
    if (first >= end)
        return;
    QList<int> forwarded = roles;
    if (matchChanged && !forwarded.isEmpty())
        forwarded.append(TreeFilterModel::MatchedRole);
    Q_EMIT q_ptr->dataChanged(proxyIndexOf(parent->shown.at(first), topLeft.column()),
                              proxyIndexOf(parent->shown.at(end - 1), bottomRight.column()), forwarded);
}

void TreeFilterModelPrivate::sourceRowsInserted(const QModelIndex &sourceParent, int first, int last)
{
    FilterNode *parent = nodeFor(sourceParent);
    if (!parent)
        return;
    // make() counts the rows that pass; the signal comes once, at the end.
    const int before = matchCount;
    std::vector<std::unique_ptr<FilterNode>> made;
    for (int row = first; row <= last; ++row)
        made.push_back(make(parent, row, sourceParent));
    const int added = matchCount - before;
    matchCount = before;
    QList<FilterNode *> wanted;
    for (const auto &node : made) {
        if (node->wants())
            wanted.append(node.get());
    }
    parent->children.insert(parent->children.begin() + first, std::make_move_iterator(made.begin()),
                            std::make_move_iterator(made.end()));
    renumber(parent, std::size_t(first));
    insertShown(parent, parent->lowerBound(first), wanted);
    setMatchCount(matchCount + added);
}

void TreeFilterModelPrivate::sourceRowsAboutToBeRemoved(const QModelIndex &sourceParent, int first, int last)
{
    FilterNode *parent = nodeFor(sourceParent);
    if (!parent)
        return;
    removeShown(parent, parent->lowerBound(first), parent->lowerBound(last + 1));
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

// A move between two places that stay visible is forwarded as a move; one
// that leaves its old parent with nothing to show, or lands under a hidden
// parent, is a removal now and an insertion once the source has moved.
void TreeFilterModelPrivate::sourceRowsAboutToBeMoved(const QModelIndex &sourceParent, int first, int last,
                                                      const QModelIndex &destinationParent, int row)
{
    FilterNode *from = nodeFor(sourceParent);
    FilterNode *to = nodeFor(destinationParent);
    moveKind = MoveKind::Hidden;
    move = {from, to, first, last, row};
    moving.clear();
    if (!from || !to)
        return;
    const qsizetype shownFirst = from->lowerBound(first);
    const qsizetype shownEnd = from->lowerBound(last + 1);
    if (shownFirst == shownEnd)
        return;
    const bool fromStays = from == &root || from->accepted || from == to
            || shownEnd - shownFirst < from->shown.size();
    const bool toExposed = to == &root || to->visible;
    if (fromStays && toExposed) {
        if (q_ptr->beginMoveRows(proxyIndexOf(from), int(shownFirst), int(shownEnd - 1),
                                 proxyIndexOf(to), int(to->lowerBound(row))))
            moveKind = MoveKind::Forwarded;
        return;
    }
    moving = from->shown.mid(shownFirst, shownEnd - shownFirst);
    removeShown(from, shownFirst, shownEnd);
    moveKind = MoveKind::TakenOut;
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
    if (!from || !to)
        return;
    const int count = move.last - move.first + 1;
    const qsizetype shownFirst = from->lowerBound(move.first);
    const qsizetype shownEnd = from->lowerBound(move.last + 1);
    QList<FilterNode *> shownMoved = from->shown.mid(shownFirst, shownEnd - shownFirst);
    from->shown.remove(shownFirst, shownEnd - shownFirst);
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
    const qsizetype landing = to->lowerBound(at);
    switch (moveKind) {
    case MoveKind::Hidden:
    case MoveKind::Forwarded:
        for (qsizetype i = 0; i < shownMoved.size(); ++i)
            to->shown.insert(landing + i, shownMoved.at(i));
        if (moveKind == MoveKind::Forwarded)
            q_ptr->endMoveRows();
        break;
    case MoveKind::TakenOut:
        insertShown(to, landing, moving);
        break;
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

    The proxy follows every change of its source as it happens: a changed
    row is tested again and only the rows on its path to the top are
    reconsidered; inserted, removed and moved rows change only the affected
    paths; a move between two visible places reaches the views as a move.
    A new filter is applied in one pass that keeps the rows that stay.
    The proxy holds a record per source row (its source row, whether it
    passes, and the list of its children that are shown), and expects the
    source's indexes to stay valid while their rows do not change, as
    QSortFilterProxyModel does.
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
    \property Pl::TreeFilterModel::matchCount
    \brief The number of source rows that pass, shown or not as ancestors.
*/
int TreeFilterModel::matchCount() const
{
    return d_func()->matchCount;
}

/*!
    Tests every row again, for a filter that reads state the proxy does not
    see change. Rows that still pass or lead to a pass stay where they are.
*/
void TreeFilterModel::invalidate()
{
    d_func()->refilter();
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
    return node && node->visible ? d->proxyIndexOf(node, sourceIndex.column()) : QModelIndex();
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
*/
bool TreeFilterModel::hasChildren(const QModelIndex &parent) const
{
    return rowCount(parent) > 0;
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
