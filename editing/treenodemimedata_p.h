// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PL_TREENODEMIMEDATA_P_H
#define PL_TREENODEMIMEDATA_P_H

//
//  W A R N I N G
//  -------------
//
// This file is not part of the PLModelsEditing API. It exists purely as an
// implementation detail. This header file may change from version to
// version without notice, or even be removed.
//

#include <QtCore/qlist.h>
#include <QtCore/qmimedata.h>
#include <QtCore/qpointer.h>

namespace Pl {

class TreeNode;

// The data of a drag of nodes: the tree document of the nodes for every
// reader, and, for a drop in the same process, the very nodes, so that a
// move keeps them.
class TreeNodeMimeData : public QMimeData
{
    Q_OBJECT

public:
    static QString nodesMimeType();
    static QString jsonMimeType();

    explicit TreeNodeMimeData(const QList<TreeNode *> &nodes, const QByteArray &json);

    // The dragged nodes that still exist, in the order of the drag.
    QList<TreeNode *> nodes() const;

private:
    QList<QPointer<TreeNode>> m_nodes;
};

} // namespace Pl

#endif // PL_TREENODEMIMEDATA_P_H
