// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PL_TREEVIEWCOLLAPSE_P_H
#define PL_TREEVIEWCOLLAPSE_P_H

//
//  W A R N I N G
//  -------------
//
// This file is not part of the PLModelsEditing API. It exists purely as an
// implementation detail. This header file may change from version to
// version without notice, or even be removed.
//

#include <QtCore/qpointer.h>

QT_BEGIN_NAMESPACE
class QAbstractItemModel;
QT_END_NAMESPACE

namespace Pl {

class TreeNode;

/*
    Collapses the row of a Qt Quick TreeView that shows a node expanded, for
    the length of an edit, and expands it again afterwards. The edit may
    destroy the node, the models the view shows or the view itself: every one
    of them is held by a guarded pointer, and the row is expanded again only
    when all of them are still there and the view still shows the same model.
*/
class TreeViewCollapse
{
public:
    // Whether object has what a TreeView offers for this: a model and rows
    // that expand and collapse.
    static bool isTreeView(const QObject *object);

    TreeViewCollapse(QObject *view, TreeNode *node);
    ~TreeViewCollapse();
    Q_DISABLE_COPY_MOVE(TreeViewCollapse)

private:
    const QObject *shownModelObject() const;
    bool showsSameModels() const;
    int viewRow() const;

    QPointer<QObject> m_view;
    QPointer<TreeNode> m_node;
    // The model the view showed before the edit. Its address tells whether
    // the view still shows it, without reading a model that may be gone.
    const QObject *m_shownAddress = nullptr;
    QPointer<QAbstractItemModel> m_shown;
    bool m_collapsed = false;
};

} // namespace Pl

#endif // PL_TREEVIEWCOLLAPSE_P_H
