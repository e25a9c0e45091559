// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "treenodemimedata_p.h"

#include <treenode.h>

namespace Pl {

// Carries dragged nodes in two forms: as JSON bytes under two MIME types, and as guarded pointers,
// which nodes() filters down to the nodes still alive.
QString TreeNodeMimeData::nodesMimeType()
{
    return QStringLiteral("application/x-pelorin-tree-nodes");
}

QString TreeNodeMimeData::jsonMimeType()
{
    return QStringLiteral("application/json");
}

TreeNodeMimeData::TreeNodeMimeData(const QList<TreeNode *> &nodes, const QByteArray &json)
{
    // Guarded pointers turn null when a node is destroyed during the drag.
    m_nodes.reserve(nodes.size());
    for (TreeNode *node : nodes)
        m_nodes.append(node);
    setData(nodesMimeType(), json);
    setData(jsonMimeType(), json);
}

QList<TreeNode *> TreeNodeMimeData::nodes() const
{
    QList<TreeNode *> alive;
    for (const QPointer<TreeNode> &node : m_nodes) {
        if (node)
            alive.append(node.data());
    }
    return alive;
}

} // namespace Pl
