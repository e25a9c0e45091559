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
//    |   +- a1 (x)            in source order, or in sorted order when the
//    +- B                     proxy sorts (ties in source order); a proxy
//                             row is a position in its parent's shown list
//
// A record is visible (in its parent's shown list) exactly when it wants to
// be: it passes, it lies under a passing row and descendants are shown, or
// its own shown list is not empty. Shown lists are kept for hidden records
// too, so a record that appears brings its rows with it. shownIn is the
// record whose shown list holds this one; it differs from parent only while
// a source move is passed on one row at a time.
struct FilterNode
{
    FilterNode *parent = nullptr;
    FilterNode *shownIn = nullptr;
    int row = 0;                    // source row under parent
    int shownRow = -1;              // position in shownIn->shown
    bool accepted = false;
    bool wanted = false;            // scratch of a full refilter
    bool nextAccepted = false;      // scratch of a full refilter
    std::vector<std::unique_ptr<FilterNode>> children;
    QList<FilterNode *> shown;

    bool visible() const { return shownIn; }
    void renumberShown(qsizetype from = 0);
};

class TreeFilterModelPrivate
{
public:
    explicit TreeFilterModelPrivate(TreeFilterModel *q);

    bool test(int sourceRow, const QModelIndex &sourceParent) const;
    bool testFunction(const QModelIndex &source) const;
    QJSValue scriptArgument(QJSEngine *engine, const QModelIndex &source) const;
    QJSEngine *scriptEngine() const;
    bool defaultLessThan(const QModelIndex &left, const QModelIndex &right) const;

    // Ordering of sibling records under parent, whose source index is sourceParent.
    bool sorting() const { return sortColumn >= 0; }
    bool keyLess(const FilterNode *left, const FilterNode *right, const QModelIndex &sourceParent) const;
    bool before(const FilterNode *left, const FilterNode *right, const QModelIndex &sourceParent) const;
    void sortQuietly(FilterNode *parent, const QModelIndex &sourceParent);
    qsizetype landing(FilterNode *parent, const FilterNode *node, const QModelIndex &sourceParent,
                      const FilterNode *skip = nullptr) const;
    void reposition(FilterNode *parent, FilterNode *node);
    void resortShown(FilterNode *parent);
    void moveShown(FilterNode *from, qsizetype position, FilterNode *to, qsizetype destination);
    void resortAll();

    // The descendants of passing rows.
    bool covered(const FilterNode *node) const;
    bool coversChildren(const FilterNode *node) const;
    bool selfWanted(const FilterNode *node) const;
    bool wants(const FilterNode *node) const { return selfWanted(node) || !node->shown.isEmpty(); }
    void markWanted(FilterNode *node, bool coveredBelow);
    void recover(FilterNode *node);

    void rebuild();
    void build(FilterNode *node, const QModelIndex &source, bool coveredBelow);
    std::unique_ptr<FilterNode> make(FilterNode *parent, int row, const QModelIndex &sourceParent,
                                     bool coveredBelow);
    void renumber(FilterNode *parent, std::size_t from);
    void refilter();
    void apply(FilterNode *node);
    void applyHidden(FilterNode *node);

    FilterNode *nodeFor(const QModelIndex &source) const;
    FilterNode *nodeOf(const QModelIndex &proxy) const;
    QModelIndex proxyIndexOf(const FilterNode *node, int column = 0) const;
    QModelIndex sourceIndexOf(const FilterNode *node, int column = 0) const;

    void insertShown(FilterNode *parent, QList<FilterNode *> nodes);
    void removeShown(FilterNode *parent, QList<FilterNode *> nodes);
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
    void moveRecords();
    void sourceLayoutAboutToBeChanged();
    void sourceLayoutChanged();

    TreeFilterModel *q_ptr;
    FilterNode root;
    QJSValue filter;
    int filterRole = Qt::DisplayRole;
    QString filterText;
    QRegularExpression filterExpression;
    bool showDescendants = false;
    int matchCount = 0;
    QList<QMetaObject::Connection> connections;

    int sortColumn = -1;
    int sortRole = Qt::DisplayRole;
    Qt::SortOrder sortOrder = Qt::AscendingOrder;
    QJSValue sortComparator;

    // A source move in progress: forwarded as one move, passed on row by row
    // to sorted places, taken out and put back as a removal and an insertion,
    // or (hidden rows only) a change of the records alone.
    enum class MoveKind { Hidden, Forwarded, Sorted, TakenOut, Recovered };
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
