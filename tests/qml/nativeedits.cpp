// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "nativeedits.h"
#include "treebuilder.h"

namespace {

// A null node gives the invalid index, which the item-model interface takes as the root, so a test
// passes null to reach the top-level rows.
QModelIndex indexOf(const Pl::TreeNode *node)
{
    return node ? node->modelIndex() : QModelIndex();
}

} // namespace

void NativeEdits::build(Pl::TreeNode *parent, const QString &description)
{
    TreeBuilder::build(parent, description);
}

void NativeEdits::insertNodes(Pl::TreeNode *parent, qsizetype index, const QStringList &names)
{
    const QList<Pl::TreeNode *> made = parent->insertNodes(index, names.size());
    // The nodes go in first and are named afterwards, name i to node i of the returned list.
    // Looping over what was made rather than over names means that an empty result names nothing.
    for (qsizetype i = 0; i < made.size(); ++i)
        made.at(i)->setDisplayData(names.at(i));
}

void NativeEdits::removeNodes(Pl::TreeNode *parent, qsizetype index, qsizetype count)
{
    parent->removeNodes(index, count);
}

bool NativeEdits::moveNodes(Pl::TreeNode *parent, qsizetype from, qsizetype count, Pl::TreeNode *destination,
                            qsizetype to)
{
    return parent->moveNodes(from, count, destination, to);
}

void NativeEdits::setParentNode(Pl::TreeNode *node, Pl::TreeNode *parent)
{
    node->setParentNode(parent);
}

bool NativeEdits::insertRows(Pl::TreeModel *model, int row, int count, Pl::TreeNode *parent)
{
    return model->insertRows(row, count, indexOf(parent));
}

bool NativeEdits::removeRows(Pl::TreeModel *model, int row, int count, Pl::TreeNode *parent)
{
    return model->removeRows(row, count, indexOf(parent));
}

bool NativeEdits::moveRows(Pl::TreeModel *model, Pl::TreeNode *sourceParent, int row, int count,
                           Pl::TreeNode *destinationParent, int destinationRow)
{
    // Both indexes are made for this call and not kept, since a plain QModelIndex may no longer be
    // valid after an edit.
    return model->moveRows(indexOf(sourceParent), row, count, indexOf(destinationParent), destinationRow);
}

void NativeEdits::destroyNow(QObject *object)
{
    // The destructor has run by the time this returns, so a test can check the effects on its next
    // line. Null is accepted, as delete ignores it.
    delete object;
}
