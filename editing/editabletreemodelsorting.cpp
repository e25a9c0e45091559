// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

// The sorting of EditableTreeModel: child lists put in order in place, as
// one layout change, so that the nodes, and the indexes that follow them,
// stay what they are.

#include "editabletreemodel.h"
#include "editabletreemodel_p.h"

#include "editinglogging_p.h"

#include <treenode.h>
#include <treenode_p.h>
#include <treestructurewatch_p.h>

#include <algorithm>
#include <numeric>

namespace Pl {

// The order of QSortFilterProxyModel: no value after every value, and
// values that do not compare by their text.
static bool isLess(const QVariant &left, const QVariant &right)
{
    if (!left.isValid())
        return false;
    if (!right.isValid())
        return true;
    const QPartialOrdering ordering = QVariant::compare(left, right);
    if (ordering == QPartialOrdering::Unordered)
        return left.toString() < right.toString();
    return ordering == QPartialOrdering::Less;
}

// The children of parent in the order of their values for role; equal
// values keep their order, in either direction.
static QList<TreeNode *> sortedChildren(const TreeNode *parent, int role, Qt::SortOrder order)
{
    const QList<TreeNode *> children = parent->childNodes();
    QList<QVariant> values;
    values.reserve(children.size());
    for (const TreeNode *child : children)
        values.append(child->data(role));
    QList<qsizetype> rows(children.size());
    std::iota(rows.begin(), rows.end(), 0);
    std::stable_sort(rows.begin(), rows.end(), [&values, order](qsizetype a, qsizetype b) {
        return order == Qt::AscendingOrder ? isLess(values.at(a), values.at(b))
                                           : isLess(values.at(b), values.at(a));
    });
    QList<TreeNode *> sorted;
    sorted.reserve(children.size());
    for (qsizetype row : std::as_const(rows))
        sorted.append(children.at(row));
    return sorted;
}

/*
    Puts the child lists of parents in order. Views hear one layout change
    for all of them (for layoutParents, or the whole model when that is
    empty) and none when no list changes; the persistent indexes of the
    moved rows go with their nodes.
*/
void EditableTreeModelPrivate::sortChildren(const QList<TreeNode *> &parents, int role,
                                            Qt::SortOrder order,
                                            const QList<QPersistentModelIndex> &layoutParents)
{
    QList<QPair<TreeNode *, QList<TreeNode *>>> changed;
    for (TreeNode *parent : parents) {
        QList<TreeNode *> sorted = sortedChildren(parent, role, order);
        if (sorted != parent->childNodes())
            changed.append({parent, std::move(sorted)});
    }
    if (changed.isEmpty())
        return;

    Q_EMIT q_ptr->layoutAboutToBeChanged(layoutParents, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = q_ptr->persistentIndexList();
    QHash<const TreeNode *, int> rows;
    TreeStructureWatch *watch = TreeStructureWatch::current();
    for (const auto &entry : std::as_const(changed)) {
        TreeNodePrivate *record = TreeNodePrivate::get(entry.first);
        Q_ASSERT(record->children.size() == entry.second.size());
        record->children = entry.second;
        for (qsizetype row = 0; row < entry.second.size(); ++row) {
            TreeNodePrivate::get(entry.second.at(row))->rowHint = int(row);
            rows.insert(entry.second.at(row), int(row));
        }
        if (watch)
            watch->rowsChanged(entry.first, 0);
    }
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &index : before) {
        const TreeNode *node = q_ptr->node(index);
        const auto row = rows.constFind(node);
        after.append(row == rows.cend()
                             ? index
                             : q_ptr->createIndex(*row, index.column(), index.internalPointer()));
    }
    q_ptr->changePersistentIndexList(before, after);
    Q_EMIT q_ptr->layoutChanged(layoutParents, QAbstractItemModel::VerticalSortHint);
    if (watch)
        watch->editFinished();
}

/*!
    \reimp
    Sorts the children of every row, and the top-level rows, by the values
    that \a column shows, in \a order, as QTreeView's sortable header asks.
    See sortChildren().
*/
void EditableTreeModel::sort(int column, Qt::SortOrder order)
{
    Q_D(EditableTreeModel);
    const int role = d->columnRoleNumber(column);
    if (role < 0)
        return;
    QList<TreeNode *> parents;
    TreeNodePrivate::get(rootNode())->forEachInSubtree([&parents](TreeNodePrivate *record) {
        if (record->children.size() > 1)
            parents.append(record->q_ptr);
    });
    d->sortChildren(parents, role, order, {});
}

/*!
    Sorts the children of the node of \a parent, or the top-level rows for
    the invalid index, by their values for the role that \a role names, in
    \a order. The sort is stable: rows with equal values keep their order.
    Numbers compare as numbers and text as text, case by case; rows without
    a value come last in ascending order.

    The nodes stay the same objects and only their order changes: views
    hear one layout change, and persistent indexes, a view's selection and
    its expanded rows follow the rows. Nothing is sent when the order is
    already right.

    Returns false, changing nothing, for a name that the model does not
    know or an index of another model or of a column other than 0.
*/
bool EditableTreeModel::sortChildren(const QModelIndex &parent, const QString &role,
                                     Qt::SortOrder order)
{
    Q_D(EditableTreeModel);
    TreeNode *node = d->parentNodeOf(parent);
    if (!node)
        return false;
    const int number = d->roleNumber(role.toUtf8());
    if (number < 0) {
        qCWarning(lcPlModelsEditing, "Pl::EditableTreeModel: cannot sort by the role %ls, which the model does not name",
                  qUtf16Printable(role));
        return false;
    }
    // A change of the top-level rows is one of the whole layout, which
    // every view takes.
    const QList<QPersistentModelIndex> layoutParents =
            parent.isValid() ? QList<QPersistentModelIndex>{parent} : QList<QPersistentModelIndex>();
    d->sortChildren({node}, number, order, layoutParents);
    return true;
}

} // namespace Pl
