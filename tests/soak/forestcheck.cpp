// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "forestcheck.h"
#include "nodedirectory.h"
#include "referencetree.h"
#include "variantcompare.h"

#include <treemodel.h>
#include <treenode.h>

using Pl::TreeNode;

// Compares living nodes with the reference tree, looking each one up by the number both sides
// share. A check returns an empty text on agreement and otherwise describes the first difference
// it meets, with nodes written as n7, or null for a negative number. liveness() has to pass before
// node() is called, because node() uses the node it looks up without testing it for null.
QString ForestCheck::name(int id) const
{
    return id < 0 ? QStringLiteral("null") : QStringLiteral("n%1").arg(id);
}

QString ForestCheck::liveness() const
{
    for (int id = 0; id < m_reference.nodeCount(); ++id) {
        if ((m_directory.nodeOf(id) != nullptr) != m_reference.isAlive(id)) {
            return m_reference.isAlive(id) ? QStringLiteral("%1 was destroyed").arg(name(id))
                                           : QStringLiteral("%1 is still alive").arg(name(id));
        }
    }
    return {};
}

QString ForestCheck::node(int id, const Pl::TreeModel *expectedModel) const
{
    static const int roles[] = {-1, 0, 2, 10, 256, 257, 258};
    const TreeNode *node = m_directory.nodeOf(id);
    const int parent = m_reference.parent(id);
    if (node->parentNode() != m_directory.nodeOf(parent)) {
        return QStringLiteral("parentNode() of %1 is %2, expected %3")
            .arg(name(id), name(m_directory.idOf(node->parentNode())), name(parent));
    }
    const QList<int> &children = m_reference.children(id);
    const QList<TreeNode *> actual = node->childNodes();
    // Both counts are settled before the loop, which reads actual.at(row) for each expected row.
    // The message shows only childCount(): if that is 3 as expected but childNodes() holds 2, it
    // reads "3 children, expected 3".
    if (node->childCount() != children.size() || actual.size() != children.size()) {
        return QStringLiteral("%1 has %2 children, expected %3")
            .arg(name(id)).arg(node->childCount()).arg(children.size());
    }
    for (qsizetype row = 0; row < children.size(); ++row) {
        TreeNode *child = m_directory.nodeOf(children.at(row));
        if (actual.at(row) != child || node->childNode(row) != child || node->indexOf(child) != row)
            return QStringLiteral("row %1 of %2 is not %3").arg(row).arg(name(id), name(children.at(row)));
    }
    // With three children this asks for rows -1 and 3, the nearest ones outside the list.
    if (node->childNode(-1) || node->childNode(children.size()) || node->indexOf(nullptr) != -1)
        return QStringLiteral("%1 answers rows outside its child list").arg(name(id));

    if (node->model() != expectedModel)
        return QStringLiteral("model() of %1 is wrong").arg(name(id));
    const QModelIndex index = node->modelIndex();
    // An invalid index is the right answer without a model and also for a root, which Qt's models
    // represent by the invalid index.
    if (!expectedModel || m_reference.isRoot(id)) {
        if (index.isValid())
            return QStringLiteral("modelIndex() of %1 is valid").arg(name(id));
    } else if (!index.isValid() || index.model() != expectedModel || index.row() != m_reference.row(id)
               || expectedModel->node(index) != node) {
        return QStringLiteral("modelIndex() of %1 is wrong").arg(name(id));
    }
    for (int role : roles) {
        const QVariant value = node->data(role);
        const QVariant expected = m_reference.data(id, role);
        if (!sameValue(value, expected)) {
            return QStringLiteral("%1.data(%2) is %3, expected %4")
                .arg(name(id)).arg(role).arg(describeValue(value), describeValue(expected));
        }
    }
    return {};
}
