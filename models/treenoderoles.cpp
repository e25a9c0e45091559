// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers
#include "treenode_p.h"
#include "treemodel.h"
#include "treemodel_p.h"

// A node's role values beyond the stored ones: the custom roles read from
// its properties, and the change signals of the standard roles.

namespace Pl {

QVariant TreeNodePrivate::unstoredData(const TreeModel *model, int role) const
{
    if (role < Qt::UserRole || !model)
        return {};
    return model->d_func()->roleProperties.read(q_ptr, role);
}

// The standard roles' lists are made once and passed by reference, so that
// a change of such a value neither allocates a list nor counts a reference
// to one up and down.
void TreeNodePrivate::emitDataChanged(const Location &location, int role)
{
    static const QList<int> standardRoles[] = {
        {Qt::DisplayRole}, {Qt::DecorationRole}, {Qt::EditRole},
        {Qt::ToolTipRole}, {Qt::StatusTipRole}, {Qt::WhatsThisRole},
    };
    const QModelIndex &index = location.index;
    if (role >= Qt::DisplayRole && role <= Qt::WhatsThisRole)
        Q_EMIT location.model->dataChanged(index, index, standardRoles[role]);
    else
        Q_EMIT location.model->dataChanged(index, index, {role});
}

void TreeNodePrivate::emitRoleSignal(int role, const QVariant &value)
{
    TreeNode *q = q_ptr;
    switch (role) {
    case Qt::DisplayRole:
        Q_EMIT q->displayDataChanged(value);
        break;
    case Qt::DecorationRole:
        Q_EMIT q->decorationDataChanged(value);
        break;
    case Qt::EditRole:
        Q_EMIT q->editDataChanged(value);
        break;
    case Qt::ToolTipRole:
        Q_EMIT q->toolTipDataChanged(value);
        break;
    case Qt::StatusTipRole:
        Q_EMIT q->statusTipDataChanged(value);
        break;
    case Qt::WhatsThisRole:
        Q_EMIT q->whatsThisDataChanged(value);
        break;
    default:
        break;
    }
}

} // namespace Pl
