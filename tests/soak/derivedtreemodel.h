// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLSOAK_DERIVEDTREEMODEL_H
#define PLSOAK_DERIVEDTREEMODEL_H

#include <treemodel.h>

// A model class derived from TreeModel that replaces index() and roleNames()
// with the same answers: the library must then build indexes and look up
// role names through the virtual calls, as it does for any subclass.
class DerivedTreeModel : public Pl::TreeModel
{
public:
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override
    {
        return Pl::TreeModel::index(row, column, parent);
    }
    QHash<int, QByteArray> roleNames() const override { return Pl::TreeModel::roleNames(); }
};

#endif // PLSOAK_DERIVEDTREEMODEL_H
