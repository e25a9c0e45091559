// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLTEST_NATIVEEDITS_H
#define PLTEST_NATIVEEDITS_H

#include <treemodel.h>
#include <treenode.h>

#include <QtQml/qqmlregistration.h>

// Lets a QML test change a tree through the library's C++ interface, the
// node operations and the model's row operations, which QML itself cannot
// call.
class NativeEdits : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Appends the nodes described as "X(X1) Y" to parent; they have parent as
    // their QObject parent.
    Q_INVOKABLE void build(Pl::TreeNode *parent, const QString &description);
    // insertNodes(index, names.size()), then names the new nodes.
    Q_INVOKABLE void insertNodes(Pl::TreeNode *parent, qsizetype index, const QStringList &names);
    Q_INVOKABLE void removeNodes(Pl::TreeNode *parent, qsizetype index, qsizetype count);
    Q_INVOKABLE bool moveNodes(Pl::TreeNode *parent, qsizetype from, qsizetype count,
                               Pl::TreeNode *destination, qsizetype to);
    Q_INVOKABLE void setParentNode(Pl::TreeNode *node, Pl::TreeNode *parent);

    // The model's row operations under the row of parent.
    Q_INVOKABLE bool insertRows(Pl::TreeModel *model, int row, int count, Pl::TreeNode *parent);
    Q_INVOKABLE bool removeRows(Pl::TreeModel *model, int row, int count, Pl::TreeNode *parent);
    Q_INVOKABLE bool moveRows(Pl::TreeModel *model, Pl::TreeNode *sourceParent, int row, int count,
                              Pl::TreeNode *destinationParent, int destinationRow);

    // Deletes object at once, where QML's destroy() would wait for the
    // event loop.
    Q_INVOKABLE void destroyNow(QObject *object);
};

#endif // PLTEST_NATIVEEDITS_H
