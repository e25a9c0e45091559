// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "treemodelcontender.h"

#include <treemodel.h>
#include <treenode.h>

TreeModelContender::TreeModelContender()
    : m_model(new Pl::TreeModel)
{
}

TreeModelContender::~TreeModelContender()
{
    destroyModel();
}

QAbstractItemModel *TreeModelContender::model() const
{
    return m_model;
}

qsizetype TreeModelContender::build(const QList<int> &fanOuts, BuildStyle style)
{
    const int before = m_made;
    switch (style) {
    case BuildStyle::Bulk:
        buildBulk(m_model->rootNode(), fanOuts, 0);
        break;
    case BuildStyle::OneByOne:
        buildOneByOne(m_model->rootNode(), fanOuts, 0);
        break;
    case BuildStyle::Detached:
        buildDetached(fanOuts);
        break;
    }
    return m_made - before;
}

// The top-level nodes belong to the root node as QObjects from the start, as
// the nodes that insertNodes(index, count) makes do, but enter its child list
// only once their subtrees are complete.
void TreeModelContender::buildDetached(const QList<int> &fanOuts)
{
    Pl::TreeNode *root = m_model->rootNode();
    QList<Pl::TreeNode *> tops;
    tops.reserve(fanOuts.at(0));
    for (int i = 0; i < fanOuts.at(0); ++i) {
        auto *node = new Pl::TreeNode(root);
        node->setDisplayData(m_made++);
        if (fanOuts.size() > 1)
            buildBulk(node, fanOuts, 1);
        tops.append(node);
    }
    root->insertNodes(tops, -1);
}

void TreeModelContender::buildBulk(Pl::TreeNode *parent, const QList<int> &fanOuts,
                                   qsizetype level)
{
    const QList<Pl::TreeNode *> made = parent->insertNodes(-1, fanOuts.at(level));
    for (Pl::TreeNode *node : made)
        node->setDisplayData(m_made++);
    if (level + 1 == fanOuts.size())
        return;
    for (Pl::TreeNode *node : made)
        buildBulk(node, fanOuts, level + 1);
}

void TreeModelContender::buildOneByOne(Pl::TreeNode *parent, const QList<int> &fanOuts,
                                       qsizetype level)
{
    for (int i = 0; i < fanOuts.at(level); ++i) {
        auto *node = new Pl::TreeNode(parent);
        node->setDisplayData(m_made++);
        parent->insertNode(node, -1);
        if (level + 1 < fanOuts.size())
            buildOneByOne(node, fanOuts, level + 1);
    }
}

// Every node of the chain is a QObject child of the root node, so that
// destroying the model deletes them one after the other, not nested.
void TreeModelContender::buildChain(int depth)
{
    Pl::TreeNode *root = m_model->rootNode();
    Pl::TreeNode *parent = root;
    for (int level = 0; level < depth; ++level) {
        auto *node = new Pl::TreeNode(root);
        node->setDisplayData(m_made++);
        parent->insertNode(node, -1);
        parent = node;
    }
}

void TreeModelContender::moveRows(const QModelIndex &sourceParent, int row, int count,
                                  const QModelIndex &destinationParent, int destinationRow)
{
    m_model->moveRows(sourceParent, row, count, destinationParent, destinationRow);
}

void TreeModelContender::provideLabelsFromProperty()
{
    m_model->setRoles({QByteArrayLiteral("label")});
    QList<Pl::TreeNode *> pending = m_model->rootNode()->childNodes();
    while (!pending.isEmpty()) {
        Pl::TreeNode *node = pending.takeLast();
        node->setProperty("label", node->displayData());
        pending.append(node->childNodes());
    }
}

void TreeModelContender::destroyModel()
{
    delete m_model;
    m_model = nullptr;
    flushDeferredDeletes();
}
