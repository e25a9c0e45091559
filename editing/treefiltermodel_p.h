// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PL_TREEFILTERMODEL_P_H
#define PL_TREEFILTERMODEL_P_H

//
//  W A R N I N G
//  -------------
//
// This file is not part of the PLModelsEditing API. It exists purely as an
// implementation detail. This header file may change from version to
// version without notice, or even be removed.
//

#include "treefiltermodel.h"

#include <QtCore/qlist.h>
#include <QtCore/qpointer.h>

#include <memory>
#include <vector>

namespace Pl {

// One record per source row, the whole source tree mirrored:
//
//   root            children: every source row, in source order
//    +- A  shown    shown:    the children that pass or lead to a pass,
//    |   +- a1 (x)            in source order; a proxy row is a position in
//    +- B                     its parent's shown list
//
// A record is visible (in its parent's shown list) exactly when it is
// accepted or its own shown list is not empty. Shown lists are kept for
// hidden records too, so a record that appears brings its rows with it.
struct FilterNode
{
    FilterNode *parent = nullptr;
    int row = 0;                    // source row under parent
    bool accepted = false;
    bool visible = false;
    bool wanted = false;            // scratch of a full refilter
    bool nextAccepted = false;      // scratch of a full refilter
    std::vector<std::unique_ptr<FilterNode>> children;
    QList<FilterNode *> shown;

    bool wants() const { return accepted || !shown.isEmpty(); }
    // The position in shown of the first record whose source row is row or later.
    qsizetype lowerBound(int sourceRow) const;
    qsizetype shownPosition(const FilterNode *child) const;
};

class TreeFilterModelPrivate
{
public:
    explicit TreeFilterModelPrivate(TreeFilterModel *q);

    bool test(int sourceRow, const QModelIndex &sourceParent) const;
    bool testFunction(const QModelIndex &source) const;

    void rebuild();
    void build(FilterNode *node, const QModelIndex &source);
    std::unique_ptr<FilterNode> make(FilterNode *parent, int row, const QModelIndex &sourceParent);
    void renumber(FilterNode *parent, std::size_t from);
    void refilter();
    void retest(FilterNode *node, const QModelIndex &source);
    void apply(FilterNode *node, bool exposed);
    void applyHidden(FilterNode *node);

    FilterNode *nodeFor(const QModelIndex &source) const;
    FilterNode *nodeOf(const QModelIndex &proxy) const;
    QModelIndex proxyIndexOf(const FilterNode *node, int column = 0) const;
    QModelIndex sourceIndexOf(const FilterNode *node, int column = 0) const;

    void insertShown(FilterNode *parent, qsizetype at, const QList<FilterNode *> &nodes);
    void removeShown(FilterNode *parent, qsizetype first, qsizetype end);
    void setAccepted(FilterNode *node, bool accepted);
    void setMatchCount(int count);
    static int countAccepted(const FilterNode *node);

    void sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                           const QList<int> &roles);
    void sourceRowsInserted(const QModelIndex &parent, int first, int last);
    void sourceRowsAboutToBeRemoved(const QModelIndex &parent, int first, int last);
    void sourceRowsRemoved(const QModelIndex &parent, int first, int last);
    void sourceRowsAboutToBeMoved(const QModelIndex &parent, int first, int last,
                                  const QModelIndex &destination, int row);
    void sourceRowsMoved(const QModelIndex &parent, int first, int last,
                         const QModelIndex &destination, int row);
    void sourceLayoutAboutToBeChanged();
    void sourceLayoutChanged();

    TreeFilterModel *q_ptr;
    FilterNode root;
    QJSValue filter;
    int filterRole = Qt::DisplayRole;
    QString filterText;
    QRegularExpression filterExpression;
    int matchCount = 0;
    QList<QMetaObject::Connection> connections;

    // A source move in progress: forwarded as a move, or taken out and put
    // back as a removal and an insertion.
    enum class MoveKind { Hidden, Forwarded, TakenOut };
    MoveKind moveKind = MoveKind::Hidden;
    QList<FilterNode *> moving;
    struct PendingMove
    {
        FilterNode *from = nullptr;
        FilterNode *to = nullptr;
        int first = 0;
        int last = 0;
        int row = 0;
    } move;

    QModelIndexList layoutProxy;
    QList<QPersistentModelIndex> layoutSource;
};

} // namespace Pl

#endif // PL_TREEFILTERMODEL_P_H
