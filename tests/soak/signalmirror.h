// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLSOAK_SIGNALMIRROR_H
#define PLSOAK_SIGNALMIRROR_H

#include <QtCore/qabstractitemmodel.h>
#include <QtCore/qhash.h>
#include <QtCore/qlist.h>
#include <QtCore/qobject.h>

namespace Pl {
class TreeModel;
class TreeNode;
}
class NodeDirectory;
class ReferenceTree;

// A view that knows only what the model's notifications told it: it copies
// the rows an insertion announces (with the values of the roles it caches),
// drops the rows a removal announces, moves the rows a move announces and
// re-reads a value when dataChanged() names it. Whenever the notifications
// have been exact, it holds the model's tree. It also checks, at each
// about-to notification, that the rows named are the ones the model has there.
class SignalMirror : public QObject
{
    Q_OBJECT

public:
    SignalMirror(Pl::TreeModel *model, int rootId, const NodeDirectory &directory);

    using Node = const Pl::TreeNode *;

    // The roles whose values change only through setData(), and so always
    // with a dataChanged() notification.
    static const QList<int> &cachedRoles();

    // An empty string when the mirror holds the reference's tree of its model.
    QString verify(const ReferenceTree &reference) const;
    // Follows the same model for another soak; false unless it holds no row.
    bool rebind(int rootId, const NodeDirectory &directory);
    // The same for the rows right under the given nodes of the model only.
    QString verifyRowsUnder(const ReferenceTree &reference, const QList<int> &nodes) const;

private:
    struct Pending
    {
        Node parent;
        int first;
        int last;
        Node destination;
        int row;
    };

    void aboutToInsert(const QModelIndex &parent, int first, int last);
    void inserted(const QModelIndex &parent, int first, int last);
    void aboutToRemove(const QModelIndex &parent, int first, int last);
    void removed(const QModelIndex &parent, int first, int last);
    void aboutToMove(const QModelIndex &source, int first, int last, const QModelIndex &destination,
                     int row);
    void moved(const QModelIndex &source, int first, int last, const QModelIndex &destination, int row);
    void changed(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles);

    Node nodeOf(const QModelIndex &index) const;
    QString nameOf(Node node) const;
    bool rowsMatch(Node parent, const QModelIndex &parentIndex, int first, int last);
    bool takePending(Node parent, int first, int last, Node destination, int row);
    void copySubtree(Node node, const QModelIndex &index);
    void forgetSubtree(Node node);
    void fail(const QString &message);
    QString compare(const ReferenceTree &reference, int node, int *count, bool deep = true) const;

    Pl::TreeModel *m_model;
    int m_rootId;
    const NodeDirectory *m_directory;
    // Nodes are held by pointer: rows appear before the soak has numbered
    // the nodes a model operation made. The pointers are compared, never
    // followed.
    QHash<Node, QList<Node>> m_children;
    QHash<Node, QList<QVariant>> m_values;
    QList<Pending> m_pending;
    QString m_error;
};

#endif // PLSOAK_SIGNALMIRROR_H
