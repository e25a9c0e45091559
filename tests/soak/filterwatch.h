// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLSOAK_FILTERWATCH_H
#define PLSOAK_FILTERWATCH_H

#include <QtCore/qabstractproxymodel.h>
#include <QtCore/qlist.h>
#include <QtCore/qpointer.h>
#include <QtCore/qstring.h>

#include <memory>
#include <vector>

namespace Pl {
class TreeModel;
class TreeNode;
}
class ChoiceSource;
class QAbstractItemModelTester;
class SoakWorld;

// A filtering and sorting proxy on every model of a soak world, each under
// Qt's model tester (fatal on any violation). Between the world's operations
// the watch now and then changes a proxy's filter text, its order (none,
// ascending, descending by display text) or whether descendants of a match
// show; verify() reads every proxy back and compares it with the filter and
// order worked out from the reference tree, and checks that the persistent
// indexes taken on the proxy still name their nodes.
//
// The proxy is the editing module's TreeFilterModel, or for comparison Qt's
// QSortFilterProxyModel with recursive filtering (its own notion of shown
// descendants is autoAcceptChildRows).
class FilterWatch
{
public:
    enum class Proxy { TreeFilterModel, QSortFilterProxyModel };

    explicit FilterWatch(ChoiceSource &choices, Proxy kind = Proxy::TreeFilterModel);
    ~FilterWatch();
    FilterWatch(const FilterWatch &) = delete;
    FilterWatch &operator=(const FilterWatch &) = delete;

    // Puts a proxy on each model the world makes, before the world's own
    // slots connect (a slot that edits the model from a notification must
    // not reach the proxy before the notification does).
    void watch(SoakWorld &world);
    // Drops the proxies of deleted models and sometimes changes one proxy's
    // settings; returns what changed, for the log, or an empty text.
    QString step(const SoakWorld &world);
    QString verify(const SoakWorld &world, qint64 *checks);
    // Without comparing, verify() only reads every proxy row, leaving the
    // model tester (and the sanitizers) to find faults.
    void setComparing(bool comparing) { m_comparing = comparing; }
    // Takes the proxies off their models.
    void clear();

private:
    struct Settings
    {
        QString text;
        int sortColumn = -1;
        Qt::SortOrder order = Qt::AscendingOrder;
        bool descendants = false;
    };
    struct Held
    {
        QPersistentModelIndex index;
        QPointer<Pl::TreeNode> node;
    };
    struct Watched
    {
        int modelId = -1;
        Pl::TreeModel *model = nullptr;
        std::unique_ptr<QAbstractProxyModel> proxy;
        std::unique_ptr<QAbstractItemModelTester> tester;
        Settings settings;
        QList<Held> held;
    };

    void attach(Watched &watched, Pl::TreeModel *model, int modelId);
    void apply(Watched &watched);
    QString describeProxy(const Watched &watched, const SoakWorld &world, const QModelIndex &parent,
                          qint64 *checks) const;
    QString describeReference(const Watched &watched, const SoakWorld &world, int node, bool covered,
                              int *matches) const;
    void hold(Watched &watched);

    ChoiceSource &m_choices;
    Proxy m_kind;
    std::vector<std::unique_ptr<Watched>> m_watched;
    qsizetype m_holds = 0;
    bool m_comparing = true;
};

#endif // PLSOAK_FILTERWATCH_H
