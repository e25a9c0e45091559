// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PL_EDITABLETREEMODEL_H
#define PL_EDITABLETREEMODEL_H

#include "plmodelsediting_export.h"

#include <treemodel.h>

#include <QtCore/qvariantlist.h>
#include <QtQml/qqmlregistration.h>

// Adds editing, columns, sorting, drag and drop and loading children on demand to the read side of
// TreeModel, for both item views and QML. Views work through the overridden QAbstractItemModel
// functions, while QML sets the properties and calls the invokable functions. A column stands for
// a role, so a cell's display and edit values lead to the role its column names. State lives in
// EditableTreeModelPrivate, reached through d_func().
QT_BEGIN_NAMESPACE
class QQmlComponent;
QT_END_NAMESPACE
Q_MOC_INCLUDE(<QtQml/qqmlcomponent.h>)
Q_MOC_INCLUDE(<treenode.h>)

namespace Pl {

// A forward declaration is enough for the pointers below, but moc's generated code needs the
// complete type to register them, hence the Q_MOC_INCLUDE lines above.
class TreeNode;
class EditableTreeModelPrivate;

// The base is named in full: Qt 6.4's type registrar looks it up by that name
// to give the QML type its prototype.
class PLMODELSEDITING_EXPORT EditableTreeModel : public Pl::TreeModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool editable READ isEditable WRITE setEditable NOTIFY editableChanged)
    Q_PROPERTY(QByteArrayList editableRoles READ editableRoles WRITE setEditableRoles NOTIFY editableRolesChanged)
    Q_PROPERTY(QQmlComponent *nodeComponent READ nodeComponent WRITE setNodeComponent NOTIFY nodeComponentChanged)
    Q_PROPERTY(QVariantList columns READ columns WRITE setColumns NOTIFY columnsChanged)
    Q_PROPERTY(bool dragDropEnabled READ isDragDropEnabled WRITE setDragDropEnabled NOTIFY dragDropEnabledChanged)
    Q_PROPERTY(QString unloadedChildrenRole READ unloadedChildrenRole WRITE setUnloadedChildrenRole
                       NOTIFY unloadedChildrenRoleChanged)

public:
    explicit EditableTreeModel(QObject *parent = nullptr);
    ~EditableTreeModel() override;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex sibling(int row, int column, const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    // May have to differ from rowCount(): a node with children still to load has no rows yet, but
    // a view offers to expand it only if this returns true.
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    // With a first column whose role is "name", the display and edit roles at column 0 both stand
    // for the number of "name".
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    QMap<int, QVariant> itemData(const QModelIndex &index) const override;
    bool setItemData(const QModelIndex &index, const QMap<int, QVariant> &roles) override;
    bool clearItemData(const QModelIndex &index) override;
    Q_INVOKABLE QModelIndexList match(const QModelIndex &start, int role, const QVariant &value,
                                      int hits = 1,
                                      Qt::MatchFlags flags = Qt::MatchFlags(Qt::MatchStartsWith
                                                                            | Qt::MatchWrap)) const override;
    // QML knows roles by name, not by number, so this overload takes the name.
    Q_INVOKABLE QModelIndexList match(const QModelIndex &start, const QString &role,
                                      const QVariant &value, int hits = 1,
                                      Qt::MatchFlags flags = Qt::MatchFlags(Qt::MatchStartsWith
                                                                            | Qt::MatchWrap)) const;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    Q_INVOKABLE bool sortChildren(const QModelIndex &parent, const QString &role,
                                  Qt::SortOrder order = Qt::AscendingOrder);
    // The private class remembers which nodes were asked for, so that one whose unloaded value
    // hasn't changed yet can be told from one never asked.
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    // A view also calls this to end a move drag, so a call may concern rows that the drop has
    // already moved.
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    // Qt counts destinationChild before the move: to put row 1 after row 3 of the same parent,
    // pass 4, not 3.
    bool moveRows(const QModelIndex &sourceParent, int sourceRow, int count,
                  const QModelIndex &destinationParent, int destinationChild) override;

    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    // Qt passes -1 for row and column when the drop lands on parent itself rather than between its
    // children.
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;

    bool isEditable() const;
    void setEditable(bool editable);
    QByteArrayList editableRoles() const;
    void setEditableRoles(const QByteArrayList &roles);
    QQmlComponent *nodeComponent() const;
    void setNodeComponent(QQmlComponent *component);
    QVariantList columns() const;
    // Role numbers are cached by column, so a change of columns makes the cached ones stale.
    void setColumns(const QVariantList &columns);
    QByteArray columnRole(int column) const;
    bool isDragDropEnabled() const;
    void setDragDropEnabled(bool enabled);
    QString unloadedChildrenRole() const;
    void setUnloadedChildrenRole(const QString &role);

    // Hides the d_func() inherited from QObject, so Q_D in this class yields the editing data.
    EditableTreeModelPrivate *d_func() { return d_editable; }
    const EditableTreeModelPrivate *d_func() const { return d_editable; }

Q_SIGNALS:
    void editableChanged();
    void editableRolesChanged();
    void nodeComponentChanged();
    void columnsChanged();
    void dragDropEnabledChanged();
    void unloadedChildrenRoleChanged();
    void fetchChildren(Pl::TreeNode *node);

protected:
    // Virtual, so a subclass can supply its own node type; a call made during this class's
    // constructor wouldn't reach the override.
    virtual TreeNode *createNode(TreeNode *parent);

private:
    Q_DISABLE_COPY_MOVE(EditableTreeModel)
    EditableTreeModelPrivate *d_editable;
    // Lets the private class call protected functions through q_ptr, such as createNode() and the
    // begin and end functions of QAbstractItemModel.
    friend class EditableTreeModelPrivate;
};

} // namespace Pl

#endif // PL_EDITABLETREEMODEL_H
