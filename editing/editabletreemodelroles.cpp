// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

// The role-wise access of EditableTreeModel: every value of a cell at once,
// and the search of the tree by role.

#include "editabletreemodel.h"
#include "editabletreemodel_p.h"

#include "editinglogging_p.h"

#include <treenode.h>

namespace Pl {

/*
    Every stored role belongs to one cell of its row: the role that a column
    shows to that column's cell, every other role to the cell of column 0.
*/
QList<int> EditableTreeModelPrivate::ownRoles(const QModelIndex &index) const
{
    const int shown = columnRoleNumber(index.column());
    if (index.column() > 0)
        return shown < 0 ? QList<int>() : QList<int>{shown};
    QList<int> shownElsewhere;
    for (int column = 1; column < q_ptr->columnCount(); ++column)
        shownElsewhere.append(columnRoleNumber(column));
    QList<int> own;
    const QList<int> roles = q_ptr->itemData(index).keys();
    for (int role : roles) {
        const int stored = storedRole(0, role);
        if (stored >= 0 && !own.contains(stored) && !shownElsewhere.contains(stored))
            own.append(stored);
    }
    return own;
}

/*!
    \reimp
    Every role of the cell that answers a value: Qt's roles below
    Qt::UserRole, as QAbstractItemModel reads them, and the model's own
    roles. The display and edit roles are the value of the role that the
    cell's column shows.
*/
QMap<int, QVariant> EditableTreeModel::itemData(const QModelIndex &index) const
{
    QMap<int, QVariant> result = TreeModel::itemData(index);
    if (!index.isValid())
        return result;
    const QHash<int, QByteArray> names = roleNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        if (it.key() < Qt::UserRole)
            continue;
        const QVariant value = data(index, it.key());
        if (value.isValid())
            result.insert(it.key(), value);
    }
    return result;
}

/*!
    \reimp
    Stores each value of \a roles for its role in the node of \a index; the
    display and edit roles store the role that the cell's column shows (the
    edit role's value where both are given). Returns false, changing nothing,
    for an invalid index, no roles, or a display or edit role in a column
    that shows no role.
*/
bool EditableTreeModel::setItemData(const QModelIndex &index, const QMap<int, QVariant> &roles)
{
    Q_D(const EditableTreeModel);
    if (!index.isValid() || roles.isEmpty())
        return false;
    QMap<int, QVariant> stored;
    for (auto it = roles.cbegin(); it != roles.cend(); ++it) {
        const int role = d->storedRole(index.column(), it.key());
        if (role < 0)
            return false;
        // The edit role comes after the display role, and wins.
        stored.insert(role, it.value());
    }
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        TreeModel::setData(index, it.value(), it.key());
    return true;
}

/*!
    \reimp
    Clears the values that the cell of \a index holds of its own: the role
    that its column shows and, in column 0, every role that no other column
    shows. Once cleared, a role answers no value, also where a property of
    the node served it. Returns false for an invalid index.
*/
bool EditableTreeModel::clearItemData(const QModelIndex &index)
{
    Q_D(const EditableTreeModel);
    if (!index.isValid() || index.model() != this)
        return false;
    const QList<int> roles = d->ownRoles(index);
    for (int role : roles) {
        if (TreeModel::data(index, role).isValid())
            TreeModel::setData(index, QVariant(), role);
    }
    return true;
}

/*!
    \reimp
    As QAbstractItemModel::match(); with Qt::MatchRecursive it also searches
    the rows below each row, in tree order. A row whose children are yet to
    be fetched is searched as a row without children: the search fetches
    nothing.
*/
QModelIndexList EditableTreeModel::match(const QModelIndex &start, int role, const QVariant &value,
                                         int hits, Qt::MatchFlags flags) const
{
    // The base descends into a row that has children through the index of
    // its first child, which is invalid while they are not loaded; its
    // search from there would start over at the top level.
    if (!start.isValid())
        return {};
    return TreeModel::match(start, role, value, hits, flags);
}

/*!
    \overload
    Searches by the role that \a role names, such as a role of the model's
    roles list or \c display, as a QML delegate names it. A name that the
    model does not know finds nothing, with a warning.
*/
QModelIndexList EditableTreeModel::match(const QModelIndex &start, const QString &role,
                                         const QVariant &value, int hits,
                                         Qt::MatchFlags flags) const
{
    Q_D(const EditableTreeModel);
    const int number = d->roleNumber(role.toUtf8());
    if (number < 0) {
        qCWarning(lcPlModelsEditing, "Pl::EditableTreeModel: match() by the role %ls, which the model does not name",
                  qUtf16Printable(role));
        return {};
    }
    return match(start, number, value, hits, flags);
}

} // namespace Pl
