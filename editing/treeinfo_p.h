// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PL_TREEINFO_P_H
#define PL_TREEINFO_P_H

//
//  W A R N I N G
//  -------------
//
// This file is not part of the PLModelsEditing API. It exists purely as an
// implementation detail. This header file may change from version to
// version without notice, or even be removed.
//

#include "treeinfo.h"

#include <QtCore/qhash.h>
#include <QtCore/qlist.h>
#include <QtCore/qpointer.h>

namespace Pl {

class TreeModel;

class TreeInfoPrivate
{
public:
    explicit TreeInfoPrivate(TreeInfo *q, TreeNode *node);
    ~TreeInfoPrivate();

    // Reads the node's place anew and announces what changed.
    void refresh();
    // Called after every edit made through TreeEditing and the JSON reader:
    // a detached tree announces nothing, so its infos look for themselves.
    static void structureChanged();

    static QHash<const TreeNode *, TreeInfo *> &infos();

    TreeInfo *q_ptr;
    TreeNode *node;
    // The model whose row notifications this info follows, null while the
    // node's tree is detached.
    QPointer<TreeModel> watched;
    QList<QMetaObject::Connection> connections;
    int childCount = 0;
    int row = -1;
    int depth = -1;
    bool refreshQueued = false;

    void nodeDestroyed();

private:
    void watch(TreeModel *model);
    void unwatch();
    void queueRefresh();
};

} // namespace Pl

#endif // PL_TREEINFO_P_H
