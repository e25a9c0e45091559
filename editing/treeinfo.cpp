// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "treeinfo.h"
#include "treeinfo_p.h"
#include "treeinforegistry_p.h"
#include "treeediting.h"
#include "editinglogging_p.h"

#include <treenode.h>

#include <QtCore/qpointer.h>
#include <QtCore/qthread.h>

namespace Pl {

TreeInfoPrivate::TreeInfoPrivate(TreeInfo *q, TreeNode *node)
    : q_ptr(q)
    , node(node)
    , childCount(currentChildCount())
    , row(currentRow())
    , depth(currentDepth())
{
}

int TreeInfoPrivate::currentChildCount() const
{
    return node ? int(node->childCount()) : 0;
}

int TreeInfoPrivate::currentRow() const
{
    return int(TreeEditing::row(node));
}

int TreeInfoPrivate::currentDepth() const
{
    return TreeEditing::depth(node);
}

void TreeInfoPrivate::announceChanges(quint8 changes)
{
    if (!node)
        return;
    const int newChildCount = changes & CountChange ? currentChildCount() : childCount;
    const int newRow = changes & PlaceChange ? currentRow() : row;
    const int newDepth = changes & PlaceChange ? currentDepth() : depth;
    // Each signal's slots may change the tree again; the values announced
    // are read before the first of them runs, and whatever the slots change
    // is announced after.
    TreeInfo *q = q_ptr;
    const bool countChanged = newChildCount != childCount;
    const bool rowChanged = newRow != row;
    const bool depthChanged = newDepth != depth;
    childCount = newChildCount;
    row = newRow;
    depth = newDepth;
    // A slot may also destroy the node, and this info with it.
    const QPointer<TreeInfo> alive(q);
    if (countChanged)
        Q_EMIT q->childCountChanged(newChildCount);
    if (rowChanged && alive)
        Q_EMIT q->rowChanged(newRow);
    if (depthChanged && alive)
        Q_EMIT q->depthChanged(newDepth);
}

/*!
    \class Pl::TreeInfo
    \inmodule PLModelsEditing
    \inheaderfile PLModels/TreeInfo
    \brief The TreeInfo class follows where a TreeNode stands: its number of
    children, its row and its depth, as properties with change signals.

    TreeNode's own \c childCount property has no change signal, so bindings
    on it never update. A TreeInfo follows its node from the moment it is
    made, whatever changes the tree: node operations, the QML list
    properties (also an assignment such as \c{node.childNodes = [a]}), a
    model's row operations, TreeEditing and TreeJsonReader; in a tree under
    a model and in a detached tree alike, across models, and when the node's
    model is destroyed (its top-level nodes then stand in no list: row -1,
    depth 0). The properties always read the node as it is; the change
    signals come before the operation that made the change returns, once for
    each value that changed. Slots of the model's own notifications already
    read the new values, and a slot of a change signal may edit the tree
    again: its changes are announced before the first operation returns.

    A node has at most one info, made on the first request and destroyed
    with the node; a node that nobody asks about has none and costs nothing,
    and a change costs nothing for the infos of nodes it does not touch: the
    infos of the changed list's parent and of its children from the changed
    row on, and of the nodes at or below moved ones. In QML it is the
    attached property \c TreeInfo of a node:

    \qml
    Label { text: node.TreeInfo.childCount + " tasks" }
    Repeater { model: node.TreeInfo.childCount; delegate: Rectangle {} }
    \endqml

    Infos belong to the thread that made them, which is their node's: each
    thread keeps its own, and of() refuses a node of another thread.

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
    It follows every change of the tree from the moment it exists, also for
    a node made detached and put into a tree later, and announces each
    change before the edit that made it returns.
*/

/*!
    \qmlproperty TreeNode TreeInfo::node
    The node this object describes; null once the node is destroyed, and for
    the attached object of anything that is no TreeNode.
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
    if (node)
        TreeInfoRegistry::forThread()->add(this);
}

/*!
    Destroys the info; it goes with its node.
*/
TreeInfo::~TreeInfo()
{
    if (TreeInfoRegistry *registry = TreeInfoRegistry::existing())
        registry->remove(this);
    delete d_record;
}

/*!
    Returns the info of \a node, made on the first request and owned by the
    node; null for a null node. An info follows its node on the thread that
    made it, which is the node's own: requested from another thread, there
    is none (null), with a warning.
*/
TreeInfo *TreeInfo::of(TreeNode *node)
{
    if (!node)
        return nullptr;
    if (node->thread() != QThread::currentThread()) {
        qCWarning(lcPlModelsEditing, "TreeInfo::of: refused a node of another thread");
        return nullptr;
    }
    TreeInfoRegistry *registry = TreeInfoRegistry::forThread();
    if (TreeInfo *known = registry->find(node))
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
    return d_record->currentChildCount();
}

/*!
    \property Pl::TreeInfo::row
    \brief the node's row among its parent's children, or -1.
*/
int TreeInfo::row() const
{
    return d_record->currentRow();
}

/*!
    \property Pl::TreeInfo::depth
    \brief the node's depth, as TreeEditing::depth() counts it.
*/
int TreeInfo::depth() const
{
    return d_record->currentDepth();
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
