// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

// Children on demand: a row that says it has children not loaded yet shows
// as a row with children, and the first view that expands it asks the
// application for them, once.

#include "editabletreemodel.h"
#include "editabletreemodel_p.h"

#include <treenode.h>

namespace Pl {

int EditableTreeModelPrivate::unloadedRoleNumber() const
{
    if (unloadedRoleNumberCache == unknownRole)
        unloadedRoleNumberCache = unloadedChildrenRole.isEmpty() ? -1 : roleNumber(unloadedChildrenRole.toUtf8());
    return unloadedRoleNumberCache;
}

bool EditableTreeModelPrivate::hasUnloadedChildren(const QModelIndex &index) const
{
    const int role = unloadedRoleNumber();
    return role >= 0 && index.isValid() && index.column() == 0
        && q_ptr->TreeModel::data(index, role).toBool();
}

bool EditableTreeModelPrivate::wasAsked(const TreeNode *node) const
{
    const auto asked = askedForChildren.constFind(node);
    return asked != askedForChildren.cend() && asked->data() == node;
}

/*
    A node is asked again once the value that says it has children to load
    changes: the application may load them in pages.
*/
void EditableTreeModelPrivate::forgetAsked(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                           const QList<int> &roles)
{
    if (askedForChildren.isEmpty() || topLeft.column() != 0)
        return;
    const int role = unloadedRoleNumber();
    if (role < 0 || !(roles.isEmpty() || roles.contains(role)))
        return;
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row)
        askedForChildren.remove(q_ptr->node(topLeft.siblingAtRow(row)));
}

/*!
    \reimp
    A row also has children while the role that unloadedChildrenRole names
    is true for it, so that views offer to expand it.
*/
bool EditableTreeModel::hasChildren(const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return false;
    return TreeModel::hasChildren(parent) || d_editable->hasUnloadedChildren(parent);
}

/*!
    \reimp
    True for a row whose value for the role that unloadedChildrenRole names
    is true, until fetchMore() has asked for its children.
*/
bool EditableTreeModel::canFetchMore(const QModelIndex &parent) const
{
    Q_D(const EditableTreeModel);
    if (parent.model() != this || !d->hasUnloadedChildren(parent))
        return false;
    return !d->wasAsked(node(parent));
}

/*!
    \reimp
    Asks for the children of the row of \a parent with fetchChildren(), once:
    until the row's value for the role that unloadedChildrenRole names
    changes, canFetchMore() answers false for it.

    The request comes from the event loop. Views and model testers fetch
    from their slots of the model's signals too, and rows that the
    application inserted there would come in while another change is being
    announced. A request for a row that has left the model by then is
    dropped.
*/
void EditableTreeModel::fetchMore(const QModelIndex &parent)
{
    Q_D(EditableTreeModel);
    if (!canFetchMore(parent))
        return;
    TreeNode *node = this->node(parent);
    d->askedForChildren.insert(node, node);
    QMetaObject::invokeMethod(
            this,
            [this, alive = QPointer<TreeNode>(node)] {
                if (alive && alive->model() == this)
                    Q_EMIT fetchChildren(alive);
            },
            Qt::QueuedConnection);
}

/*!
    \property Pl::EditableTreeModel::unloadedChildrenRole
    \brief the name of the role whose true value says that a row has
    children not loaded yet; empty (the default) for none.

    The role is one of the model's roles, served like any other: for
    instance by a node property \c{property bool hasMore: true}. Such a row
    has children for views, and the first view that expands it makes the
    model ask for them with fetchChildren(). The application then inserts
    them and sets the value to false; a value left true, or set true again,
    says that there are more to load, which the model asks for at the next
    expansion after the value changed.
*/
QString EditableTreeModel::unloadedChildrenRole() const
{
    return d_editable->unloadedChildrenRole;
}

void EditableTreeModel::setUnloadedChildrenRole(const QString &role)
{
    if (d_editable->unloadedChildrenRole == role)
        return;
    d_editable->unloadedChildrenRole = role;
    d_editable->forgetRoleNumbers();
    d_editable->askedForChildren.clear();
    Q_EMIT unloadedChildrenRoleChanged();
}

/*!
    \fn void Pl::EditableTreeModel::fetchChildren(TreeNode *node)

    Asks the application for the children of \a node that are not loaded
    yet, once a view expands its row (see unloadedChildrenRole), from the
    event loop. Connect a function that inserts them, at once or when they
    arrive, and sets the node's value for the role to false:

    \code
    EditableTreeModel {
        roles: ["hasMore"]
        unloadedChildrenRole: "hasMore"
        onFetchChildren: node => folders.load(node)
    }
    \endcode
*/

} // namespace Pl
