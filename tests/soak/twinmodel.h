// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLSOAK_TWINMODEL_H
#define PLSOAK_TWINMODEL_H

#include <QtCore/qabstractitemmodel.h>
#include <QtCore/qhash.h>
#include <QtCore/qlist.h>

#include <memory>
#include <vector>

namespace Pl {
class TreeModel;
class TreeNode;
}

// A plain hand-written tree model that replays a tree model's changes: each
// row notification of the tree model is announced again with the same rows
// (a move with beginMoveRows()) and the same change made to its own nodes,
// each value change with dataChanged(). A client attached to both sees the
// same sequence of announcements; a fault that it shows on both is the
// client's, one that it shows on the tree model only is the library's.
// Its nodes keep the values of the roles that change only with dataChanged()
// and the tree model's node they stand for, which is compared, never followed.
class TwinModel : public QAbstractItemModel
{
public:
    explicit TwinModel(Pl::TreeModel *model);
    ~TwinModel() override;

    // The tree model's node that index stands for; null for the top.
    const Pl::TreeNode *sourceNode(const QModelIndex &index) const;
    // The index that stands for node, invalid for nodes not in the twin.
    QModelIndex indexOf(const Pl::TreeNode *node) const;
    // Whether the twin could follow every notification so far.
    QString error() const { return m_error; }

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    struct Node
    {
        Node *parent = nullptr;
        const Pl::TreeNode *source = nullptr;
        std::vector<std::unique_ptr<Node>> children;
        QHash<int, QVariant> values;
    };
    struct Pending
    {
        Node *parent;
        int first;
        int last;
        Node *destination;
        int row;
    };

    Node *nodeAt(const QModelIndex &sourceIndex) const;
    Node *twinOf(const QModelIndex &twinIndex) const;
    QModelIndex twinIndex(Node *node) const;
    int rowOf(const Node *node) const;
    std::unique_ptr<Node> copy(const QModelIndex &sourceIndex, Node *parent);
    void readValues(Node *node, const QModelIndex &sourceIndex);
    void forget(const Node *node);
    void fail(const QString &message);

    void aboutToInsert(const QModelIndex &parent, int first, int last);
    void inserted(const QModelIndex &parent, int first, int last);
    void aboutToRemove(const QModelIndex &parent, int first, int last);
    void removed();
    void aboutToMove(const QModelIndex &source, int first, int last, const QModelIndex &destination,
                     int row);
    void moved();
    void changed(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles);

    Pl::TreeModel *m_model;
    Node m_root;
    QHash<const Pl::TreeNode *, Node *> m_nodes;
    QList<Pending> m_pending;
    QString m_error;
};

#endif // PLSOAK_TWINMODEL_H
