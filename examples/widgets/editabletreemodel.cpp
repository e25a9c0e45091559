// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "editabletreemodel.h"

// A node keeps one value per role and never lets one role stand in for
// another, while Qt's item delegates edit through Qt::EditRole. This model
// folds the edit role onto the display role, so that what the delegate edits
// is what the view shows.
static int storedRole(int role)
{
    return role == Qt::EditRole ? Qt::DisplayRole : role;
}

Qt::ItemFlags EditableTreeModel::flags(const QModelIndex &index) const
{
    const Qt::ItemFlags base = Pl::TreeModel::flags(index);
    return index.isValid() ? base | Qt::ItemIsEditable : base;
}

QVariant EditableTreeModel::data(const QModelIndex &index, int role) const
{
    return Pl::TreeModel::data(index, storedRole(role));
}

bool EditableTreeModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    return Pl::TreeModel::setData(index, value, storedRole(role));
}
