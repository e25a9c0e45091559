// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef OUTLINEEDITOR_H
#define OUTLINEEDITOR_H

#include <QtCore/qobject.h>

QT_BEGIN_NAMESPACE
class QTreeView;
QT_END_NAMESPACE

namespace Pl {
class TreeModel;
class TreeNode;
}

// Reshapes the tree shown in a QTreeView around the view's current row, with
// the node operations of the rows concerned.
class OutlineEditor : public QObject
{
    Q_OBJECT

public:
    OutlineEditor(Pl::TreeModel *model, QTreeView *view);

public Q_SLOTS:
    void addChild();
    void addSibling();
    void remove();
    void moveUp();
    void moveDown();
    void indent();
    void outdent();

private:
    Pl::TreeNode *currentNode() const;
    Pl::TreeNode *newSection(Pl::TreeNode *parent, qsizetype row);
    void select(Pl::TreeNode *node, bool edit = false);

    Pl::TreeModel *m_model;
    QTreeView *m_view;
};

#endif // OUTLINEEDITOR_H
