// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLTEST_TREEBUILDER_H
#define PLTEST_TREEBUILDER_H

#include <QtCore/qabstractitemmodel.h>
#include <QtCore/qhash.h>
#include <QtCore/qstring.h>

namespace Pl {
class TreeNode;
}

// Builds trees from a compact description and describes trees the same way:
// "A(A1 A2) B" is two top-level nodes A and B, A with the children A1 and A2.
// Each node's name is its display value.
class TreeBuilder
{
public:
    // Appends the described nodes to parent; the nodes have parent as their
    // QObject parent. Returns every node made, by name.
    static QHash<QString, Pl::TreeNode *> build(Pl::TreeNode *parent, const QString &description);

    // The tree under parent, read through the item-model interface only.
    static QString describe(const QAbstractItemModel *model, const QModelIndex &parent = {});
    // The tree under node, read through the node's own structure queries.
    static QString describe(const Pl::TreeNode *node);

    static QString nameOf(const QModelIndex &index);
    static QString nameOf(const Pl::TreeNode *node);
};

#endif // PLTEST_TREEBUILDER_H
