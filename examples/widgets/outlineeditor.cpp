// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "outlineeditor.h"

#include <PLModels/TreeModel>
#include <PLModels/TreeNode>

#include <QtWidgets/qtreeview.h>

using Pl::TreeModel;
using Pl::TreeNode;

OutlineEditor::OutlineEditor(TreeModel *model, QTreeView *view)
    : QObject(view)
    , m_model(model)
    , m_view(view)
{
}

// The node of the current row; with no current row, the invisible root node
// stands in, so that "add child" adds a top-level row.
TreeNode *OutlineEditor::currentNode() const
{
    TreeNode *node = m_model->node(m_view->currentIndex());
    return node ? node : m_model->rootNode();
}

// Named before it is inserted, so that the new section arrives with its
// title: one insertion, and one step to undo.
TreeNode *OutlineEditor::newSection(TreeNode *parent, qsizetype row)
{
    auto *section = new TreeNode(parent);
    section->setDisplayData(tr("New section"));
    parent->insertNode(section, row);
    return section;
}

void OutlineEditor::select(TreeNode *node, bool edit)
{
    const QModelIndex index = node->modelIndex();
    m_view->expand(index.parent());
    m_view->setCurrentIndex(index);
    if (edit)
        m_view->edit(index);
}

void OutlineEditor::addChild()
{
    TreeNode *parent = currentNode();
    select(newSection(parent, -1), true);
}

void OutlineEditor::addSibling()
{
    TreeNode *node = currentNode();
    TreeNode *parent = node->parentNode();
    if (!parent)
        return addChild();
    select(newSection(parent, parent->indexOf(node) + 1), true);
}

// removeNodes() deletes the node (later, from the event loop) together with
// the nodes it owns; removeNode() would only detach it.
void OutlineEditor::remove()
{
    TreeNode *node = currentNode();
    if (TreeNode *parent = node->parentNode())
        parent->removeNodes(parent->indexOf(node), 1);
}

void OutlineEditor::moveUp()
{
    TreeNode *node = currentNode();
    TreeNode *parent = node->parentNode();
    const qsizetype row = parent ? parent->indexOf(node) : 0;
    if (row > 0)
        parent->moveNode(row, row - 1);
}

// The destination row counts rows before the move, as in
// QAbstractItemModel::moveRows(): one row down is row + 2.
void OutlineEditor::moveDown()
{
    TreeNode *node = currentNode();
    TreeNode *parent = node->parentNode();
    if (!parent)
        return;
    const qsizetype row = parent->indexOf(node);
    if (row + 1 < parent->childCount())
        parent->moveNode(row, row + 2);
}

// The row becomes the last child of the row above it.
void OutlineEditor::indent()
{
    TreeNode *node = currentNode();
    TreeNode *parent = node->parentNode();
    const qsizetype row = parent ? parent->indexOf(node) : 0;
    if (row < 1)
        return;
    TreeNode *above = parent->childNode(row - 1);
    parent->moveNodes(row, 1, above, -1);
    select(node);
}

// The row leaves its parent and follows it as the next sibling.
void OutlineEditor::outdent()
{
    TreeNode *node = currentNode();
    TreeNode *parent = node->parentNode();
    TreeNode *grandparent = parent ? parent->parentNode() : nullptr;
    if (!grandparent)
        return;
    parent->moveNodes(parent->indexOf(node), 1, grandparent, grandparent->indexOf(parent) + 1);
    select(node);
}
