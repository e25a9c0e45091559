// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef OUTLINE_H
#define OUTLINE_H

#include <QtCore/qabstractitemmodel.h>
#include <QtCore/qstring.h>

// The rows of a model as an indented outline, with the value of the role
// named "owner" in brackets where there is one.
inline QString outline(const QAbstractItemModel &model, const QModelIndex &parent = {}, int depth = 0)
{
    const int ownerRole = model.roleNames().key("owner");
    QString text;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        text += QString(depth * 2, QLatin1Char(' ')) + QStringLiteral("- ") + index.data().toString();
        const QString owner = index.data(ownerRole).toString();
        if (!owner.isEmpty())
            text += QStringLiteral(" [%1]").arg(owner);
        text += QLatin1Char('\n');
        text += outline(model, index, depth + 1);
    }
    return text;
}

#endif // OUTLINE_H
