// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PL_EDITABLETREEMODEL_P_H
#define PL_EDITABLETREEMODEL_P_H

//
//  W A R N I N G
//  -------------
//
// This file is not part of the PLModelsEditing API. It exists purely as an
// implementation detail. This header file may change from version to
// version without notice, or even be removed.
//

#include "editabletreemodel.h"

#include <QtCore/qlist.h>
#include <QtCore/qmimedata.h>
#include <QtCore/qpointer.h>
#include <QtCore/qset.h>
#include <QtQml/qqmlcomponent.h>

namespace Pl {

class EditableTreeModelPrivate
{
public:
    struct Column
    {
        QByteArray role;
        QString title;
    };

    explicit EditableTreeModelPrivate(EditableTreeModel *q);

    // The role that the display and edit roles of a column stand for.
    int columnRoleNumber(int column) const;
    int roleNumber(const QByteArray &name) const;
    void forgetRoleNumbers();
    bool isEditableColumn(int column) const;

    TreeNode *parentNodeOf(const QModelIndex &parent) const;
    // The role that a cell stores for role: its column's role for the
    // display and edit roles, -1 where the column shows none.
    int storedRole(int column, int role) const;
    // The roles whose values the cell holds of its own (clearItemData()).
    QList<int> ownRoles(const QModelIndex &index) const;
    // Children on demand.
    int unloadedRoleNumber() const;
    bool hasUnloadedChildren(const QModelIndex &index) const;
    bool wasAsked(const TreeNode *node) const;
    void forgetAsked(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QList<int> &roles);

    void sortChildren(const QList<TreeNode *> &parents, int role, Qt::SortOrder order,
                      const QList<QPersistentModelIndex> &layoutParents);
    void relayDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                          const QList<int> &roles);

    // Drag and drop.
    QList<TreeNode *> draggedNodes(const QModelIndexList &indexes) const;
    bool refusesMove(const QList<TreeNode *> &nodes, const TreeNode *target) const;
    bool moveNodes(const QMimeData *data, const QList<TreeNode *> &nodes, TreeNode *target, int row);
    bool copyNodes(const QByteArray &json, TreeNode *target, int row);
    bool isPendingSourceRemoval(TreeNode *parent, int row, int count);

    EditableTreeModel *q_ptr;
    QList<Column> columns;
    QByteArrayList editableRoles;
    QPointer<QQmlComponent> nodeComponent;
    bool editable = true;
    bool dragDropEnabled = true;
    bool relaying = false;
    /*
        After a drop that moved rows, the view that started the drag removes
        its selected rows, as it does after the drop of a copy. That removal
        is the move's own and must change nothing. Within one model the
        selection follows the moved nodes, so it designates them at their
        new place (movedByDrop). Out of this model, a view in single
        selection selects the row that took the place of the moved ones, at
        the row where they stood or the one before (vacated). Both are
        expected only while the drag's data lives (QDrag deletes it after
        the source view's removal) and until the tree changes otherwise.
    */
    struct Vacated
    {
        QPointer<TreeNode> parent;
        qsizetype row;
    };
    void expectSourceRemoval(const QMimeData *data);
    void forgetDrop();
    QPointer<QMimeData> dropData;
    QList<QPointer<TreeNode>> movedByDrop;
    QList<Vacated> vacated;
    // Role numbers by column, looked up from the role names on first use.
    mutable QList<int> columnRoleNumbers;

    QString unloadedChildrenRole;
    static constexpr int unknownRole = -2;
    mutable int unloadedRoleNumberCache = unknownRole;
    // The nodes whose children fetchMore() has asked for, while the value
    // that says they have some to load stays as it was. The pointer tells a
    // node from a later one at the same address.
    QHash<const TreeNode *, QPointer<TreeNode>> askedForChildren;
};

} // namespace Pl

#endif // PL_EDITABLETREEMODEL_P_H
