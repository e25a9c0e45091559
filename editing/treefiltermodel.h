// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PL_TREEFILTERMODEL_H
#define PL_TREEFILTERMODEL_H

#include "plmodelsediting_export.h"

#include <QtCore/qabstractproxymodel.h>
#include <QtCore/qregularexpression.h>
#include <QtQml/qjsvalue.h>
#include <QtQml/qqmlregistration.h>

namespace Pl {

// Proxies a tree model, keeping the rows that pass a filter and, optionally, sorting siblings. The
// private record mirrors the whole source tree, and a proxy row is a position in its parent's list
// of shown records, so index mapping goes through those lists. A row is shown when it passes, when
// it leads to a passing row, or when it lies under one and descendants are shown. Source changes
// update the mirror first-hand, so hidden rows are tracked too.
class TreeFilterModelPrivate;

class PLMODELSEDITING_EXPORT TreeFilterModel : public QAbstractProxyModel
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QJSValue filter READ filter WRITE setFilter NOTIFY filterChanged)
    Q_PROPERTY(int filterRole READ filterRole WRITE setFilterRole NOTIFY filterChanged)
    Q_PROPERTY(QString filterText READ filterText WRITE setFilterText NOTIFY filterChanged)
    Q_PROPERTY(QRegularExpression filterRegularExpression READ filterRegularExpression
               WRITE setFilterRegularExpression NOTIFY filterChanged)
    Q_PROPERTY(bool showDescendants READ showDescendants WRITE setShowDescendants NOTIFY filterChanged)
    Q_PROPERTY(int matchCount READ matchCount NOTIFY matchCountChanged)
    Q_PROPERTY(int sortColumn READ sortColumn WRITE setSortColumn NOTIFY sortChanged)
    Q_PROPERTY(int sortRole READ sortRole WRITE setSortRole NOTIFY sortChanged)
    Q_PROPERTY(Qt::SortOrder sortOrder READ sortOrder WRITE setSortOrder NOTIFY sortChanged)
    Q_PROPERTY(QJSValue sortComparator READ sortComparator WRITE setSortComparator NOTIFY sortChanged)

public:
    // Evaluates to 0x1100 (0x100 + 0x1000), leaving source roles from Qt::UserRole up to 0x10FF
    // free of collision.
    enum Roles { MatchedRole = Qt::UserRole + 0x1000 };
    Q_ENUM(Roles)

    explicit TreeFilterModel(QObject *parent = nullptr);
    ~TreeFilterModel() override;

    void setSourceModel(QAbstractItemModel *sourceModel) override;

    QJSValue filter() const;
    void setFilter(const QJSValue &filter);
    int filterRole() const;
    void setFilterRole(int role);
    QString filterText() const;
    void setFilterText(const QString &text);
    QRegularExpression filterRegularExpression() const;
    void setFilterRegularExpression(const QRegularExpression &expression);
    bool showDescendants() const;
    void setShowDescendants(bool show);
    // Counts rows that pass by themselves: a failing parent shown only for one passing child adds
    // nothing, so two visible rows give 1.
    int matchCount() const;

    // Starts at -1; a negative column means no sorting, and shown rows then keep source order.
    int sortColumn() const;
    void setSortColumn(int column);
    int sortRole() const;
    void setSortRole(int role);
    Qt::SortOrder sortOrder() const;
    void setSortOrder(Qt::SortOrder order);
    QJSValue sortComparator() const;
    void setSortComparator(const QJSValue &comparator);
    Q_INVOKABLE void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    Q_INVOKABLE void invalidate();
    // Proxy and source rows differ once something is hidden: with the middle of three siblings
    // hidden, proxy row 1 is source row 2.
    Q_INVOKABLE QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    Q_INVOKABLE QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;
    QModelIndex sibling(int row, int column, const QModelIndex &index) const override;

    TreeFilterModelPrivate *d_func() { return d_record; }
    const TreeFilterModelPrivate *d_func() const { return d_record; }

Q_SIGNALS:
    // Shared by five properties, so a handler cannot tell from the signal which one changed.
    void filterChanged();
    void matchCountChanged(int matchCount);
    void sortChanged();

protected:
    // Takes source coordinates and judges the row alone; a rejected row can still appear because
    // of a passing descendant or ancestor.
    virtual bool acceptsRow(int sourceRow, const QModelIndex &sourceParent) const;
    // Compares source indexes; siblings that tie stay in source order.
    virtual bool lessThan(const QModelIndex &sourceLeft, const QModelIndex &sourceRight) const;

private:
    Q_DISABLE_COPY_MOVE(TreeFilterModel)
    TreeFilterModelPrivate *d_record;
    // Lets the private record reach the protected hooks above and the base model's protected
    // begin/end notifications.
    friend class TreeFilterModelPrivate;
};

} // namespace Pl

#endif // PL_TREEFILTERMODEL_H
