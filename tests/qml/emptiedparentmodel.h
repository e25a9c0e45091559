// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLTEST_EMPTIEDPARENTMODEL_H
#define PLTEST_EMPTIEDPARENTMODEL_H

#include <QtCore/qabstractitemmodel.h>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

// A hand-written model without the library, the smallest that shows Qt Quick
// TreeView misplacing rows moved into an expanded node that was emptied:
// top-level rows A (with the child A1) and B.
//     removeA1()  beginRemoveRows(A, 0, 0) ... endRemoveRows()
//     moveBIntoA()  beginMoveRows(root, 1, 1, A, 0) ... endMoveRows()
class EmptiedParentModel : public QAbstractItemModel
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit EmptiedParentModel(QObject *parent = nullptr);
    ~EmptiedParentModel() override;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    Q_INVOKABLE void removeA1();
    Q_INVOKABLE void moveBIntoA();

private:
    struct Item
    {
        QString name;
        Item *parent = nullptr;
        std::vector<Item *> children;
    };
    Item *itemOf(const QModelIndex &index) const;
    QModelIndex indexOf(Item *item) const;
    int rowOf(const Item *item) const;

    std::vector<std::unique_ptr<Item>> m_items;
    Item m_root;
};

#endif // PLTEST_EMPTIEDPARENTMODEL_H
