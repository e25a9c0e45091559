// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "treeinfo.h"
#include "treeinfo_p.h"
#include "treeediting.h"

#include <treemodel.h>
#include <treenode.h>

#include <QtCore/qtimer.h>

namespace Pl {

TreeInfoPrivate::TreeInfoPrivate(TreeInfo *q, TreeNode *node)
    : q_ptr(q)
    , node(node)
{
}

TreeInfoPrivate::~TreeInfoPrivate()
{
    unwatch();
}

QHash<const TreeNode *, TreeInfo *> &TreeInfoPrivate::infos()
{
    static QHash<const TreeNode *, TreeInfo *> registry;
    return registry;
}

void TreeInfoPrivate::structureChanged()
{
    const QList<TreeInfo *> all = infos().values();
    for (TreeInfo *info : all) {
        if (!info->d_func()->watched)
            info->d_func()->refresh();
    }
}

void TreeInfoPrivate::watch(TreeModel *model)
{
    unwatch();
    watched = model;
    if (!model)
        return;
    const auto changed = [this] { refresh(); };
    connections = {
        QObject::connect(model, &QAbstractItemModel::rowsInserted, q_ptr, changed),
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, q_ptr, changed),
        QObject::connect(model, &QAbstractItemModel::rowsMoved, q_ptr, changed),
        QObject::connect(model, &QAbstractItemModel::modelReset, q_ptr, changed),
        QObject::connect(model, &QAbstractItemModel::layoutChanged, q_ptr, changed),
        QObject::connect(model, &QObject::destroyed, q_ptr, changed),
    };
}

void TreeInfoPrivate::unwatch()
{
    for (const QMetaObject::Connection &connection : std::as_const(connections))
        QObject::disconnect(connection);
    connections.clear();
    watched = nullptr;
}

/*
    A move between two models reaches the source model as a removal, while
    the nodes are between the trees, and the destination as an insertion
    that this info does not hear. So an info that finds its node detached
    looks again once control returns to the event loop.
*/
void TreeInfoPrivate::queueRefresh()
{
    if (refreshQueued)
        return;
    refreshQueued = true;
    QTimer::singleShot(0, q_ptr, [this] {
        refreshQueued = false;
        refresh();
    });
}

void TreeInfoPrivate::refresh()
{
    // The connections tell whether a model was watched: a model being
    // destroyed has cleared the guarded pointer already.
    TreeModel *model = node ? node->model() : nullptr;
    const bool watching = !connections.isEmpty();
    if (model != watched.data() || watching != (model != nullptr)) {
        watch(model);
        if (!model && watching)
            queueRefresh();
    }
    const int newChildCount = node ? int(node->childCount()) : 0;
    const int newRow = int(TreeEditing::row(node));
    const int newDepth = TreeEditing::depth(node);
    TreeInfo *q = q_ptr;
    if (newChildCount != childCount) {
        childCount = newChildCount;
        Q_EMIT q->childCountChanged(childCount);
    }
    if (newRow != row) {
        row = newRow;
        Q_EMIT q->rowChanged(row);
    }
    if (newDepth != depth) {
        depth = newDepth;
        Q_EMIT q->depthChanged(depth);
    }
}

// The node's own part is gone by the time its QObject part announces the
// destruction; from then on the info must not read it.
void TreeInfoPrivate::nodeDestroyed()
{
    unwatch();
    infos().remove(node);
    node = nullptr;
}

/*!
    \class Pl::TreeInfo
    \inmodule PLModelsEditing
    \inheaderfile PLModels/TreeInfo
    \brief The TreeInfo class follows where a TreeNode stands: its number of
    children, its row and its depth, as properties with change signals.

    TreeNode's own \c childCount property has no change signal, so bindings
    on it never update. A TreeInfo announces every change of its node's
    child count, row and depth: for a node whose tree hangs under a model,
    whatever made the change (node operations, the QML list properties, the
    model's row operations); in a detached tree, changes made through
    TreeEditing and TreeJsonReader, since a detached tree announces nothing
    itself.

    A node has at most one info, made on the first request and destroyed
    with the node; a node that nobody asks about has none and costs nothing.
    In QML it is the attached property \c TreeInfo of a node:

    \qml
    Label { text: node.TreeInfo.childCount + " tasks" }
    Repeater { model: node.TreeInfo.childCount; delegate: Rectangle {} }
    \endqml

    \sa TreeEditing
*/

/*!
    \qmltype TreeInfo
    \instantiates Pl::TreeInfo
    \inqmlmodule Pelorin.Models.Editing
    \brief Attached to a TreeNode: its child count, row and depth, with
    change signals.

    Write \c node.TreeInfo.childCount (or \c TreeInfo.childCount inside a
    TreeNode declaration), or take the object from \c TreeEditing.info(node).
*/

/*!
    \qmlproperty TreeNode TreeInfo::node
    The node this object describes.
*/

/*!
    \qmlproperty int TreeInfo::childCount
    The number of the node's children.
*/

/*!
    \qmlproperty int TreeInfo::row
    The node's row among its parent's children; -1 when it stands in no
    child list.
*/

/*!
    \qmlproperty int TreeInfo::depth
    0 for a top-level row and for the topmost node of a detached tree, one
    more for each level below; -1 for a model's root node.
*/

TreeInfo::TreeInfo(TreeNode *node)
    : QObject(node)
    , d_record(new TreeInfoPrivate(this, node))
{
    if (!node)
        return;
    TreeInfoPrivate::infos().insert(node, this);
    connect(node, &QObject::destroyed, this, [this] { d_record->nodeDestroyed(); });
    d_record->refresh();
}

/*!
    Destroys the info; it goes with its node.
*/
TreeInfo::~TreeInfo()
{
    if (d_record->node)
        TreeInfoPrivate::infos().remove(d_record->node);
    delete d_record;
}

/*!
    Returns the info of \a node, made on the first request and owned by the
    node; null for a null node.
*/
TreeInfo *TreeInfo::of(TreeNode *node)
{
    if (!node)
        return nullptr;
    if (TreeInfo *known = TreeInfoPrivate::infos().value(node))
        return known;
    return new TreeInfo(node);
}

/*!
    \internal
    The attached object of \a object in QML: the info of a node, and for any
    other object an info that describes no node.
*/
TreeInfo *TreeInfo::qmlAttachedProperties(QObject *object)
{
    if (auto *node = qobject_cast<TreeNode *>(object))
        return of(node);
    auto *info = new TreeInfo(nullptr);
    info->setParent(object);
    return info;
}

/*!
    \property Pl::TreeInfo::node
    \brief the node this info describes; null once the node is destroyed.
*/
TreeNode *TreeInfo::node() const
{
    return d_record->node;
}

/*!
    \property Pl::TreeInfo::childCount
    \brief the number of the node's children.
*/
int TreeInfo::childCount() const
{
    return d_record->childCount;
}

/*!
    \property Pl::TreeInfo::row
    \brief the node's row among its parent's children, or -1.
*/
int TreeInfo::row() const
{
    return d_record->row;
}

/*!
    \property Pl::TreeInfo::depth
    \brief the node's depth, as TreeEditing::depth() counts it.
*/
int TreeInfo::depth() const
{
    return d_record->depth;
}

/*!
    \fn void Pl::TreeInfo::childCountChanged(int childCount)
    Emitted when the node's number of children changes to \a childCount.
*/

/*!
    \fn void Pl::TreeInfo::rowChanged(int row)
    Emitted when the node's row changes to \a row.
*/

/*!
    \fn void Pl::TreeInfo::depthChanged(int depth)
    Emitted when the node's depth changes to \a depth.
*/

/*!
    \fn Pl::TreeInfoPrivate *Pl::TreeInfo::d_func()
    \internal
*/

/*!
    \fn const Pl::TreeInfoPrivate *Pl::TreeInfo::d_func() const
    \internal
*/

} // namespace Pl
