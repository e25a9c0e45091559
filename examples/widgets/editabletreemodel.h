// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef EDITABLETREEMODEL_H
#define EDITABLETREEMODEL_H

#include <PLModels/TreeModel>

// A TreeModel that Qt's item views can edit in place: its rows are editable,
// and the edit role reads and writes the display value.
class EditableTreeModel : public Pl::TreeModel
{
    Q_OBJECT

public:
    using Pl::TreeModel::TreeModel;

    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
};

#endif // EDITABLETREEMODEL_H
