// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PL_TREEMODEL_H
#define PL_TREEMODEL_H

#include "plmodels_export.h"

#include <QtCore/qabstractitemmodel.h>
#include <QtCore/qbytearraylist.h>
#include <QtQml/qqmllist.h>
#include <QtQml/qqmlregistration.h>

namespace Pl {

// Presents a tree of TreeNode objects to Qt views and to QML as an item model. Callers reach a
// node through a model index, while the nodes announce their own changes through this class's
// protected row notifications, so an edit made on a node reaches the views too. The state,
// including the root node and the role table, sits in the private record behind d_record.
class TreeNode;
class TreeModelPrivate;

class PLMODELS_EXPORT TreeModel : public QAbstractItemModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_CLASSINFO("DefaultProperty", "rootNodes")

    Q_PROPERTY(QQmlListProperty<Pl::TreeNode> rootNodes READ rootNodesQml)
    Q_PROPERTY(QByteArrayList roles READ roles WRITE setRoles NOTIFY rolesChanged)

public:
    explicit TreeModel(QObject *parent = nullptr);
    ~TreeModel() override;

    // For a subclass that may override this, rowCount() or columnCount(), hasStockIndexing()
    // answers false because it compares exact types; an index must then not be made directly from
    // a node's row.
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    bool moveRows(const QModelIndex &sourceParent, int sourceRow, int count,
                  const QModelIndex &destinationParent, int destinationChild) override;
    // Served from a table that is rebuilt when the roles change; the returned hash shares its data
    // until one side is modified.
    QHash<int, QByteArray> roleNames() const override;

    TreeNode *node(const QModelIndex &index) const;
    // Parent of the top-level rows, but no row itself: its own modelIndex() is invalid.
    TreeNode *rootNode() const;

    QByteArrayList roles() const;
    void setRoles(const QByteArrayList &roles);

    TreeModelPrivate *d_func() { return d_record; }
    const TreeModelPrivate *d_func() const { return d_record; }

Q_SIGNALS:
    void rolesChanged(const QByteArrayList &roles);

private:
    QQmlListProperty<Pl::TreeNode> rootNodesQml() const;

    Q_DISABLE_COPY_MOVE(TreeModel)
    TreeModelPrivate *d_record;
    // The node operations announce their changes through the protected row
    // notifications.
    friend class TreeNodePrivate;
};

} // namespace Pl

#endif // PL_TREEMODEL_H
