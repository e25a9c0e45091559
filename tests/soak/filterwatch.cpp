// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "filterwatch.h"

#include "choicesource.h"
#include "referencetree.h"
#include "soakworld.h"

#include <treefiltermodel.h>
#include <treemodel.h>
#include <treenode.h>

#include <QtCore/qsortfilterproxymodel.h>
#include <QtTest/qabstractitemmodeltester.h>

#include <algorithm>

namespace {

// Both proxies order rows by their display text compared as plain strings,
// the order the reference applies.
bool textLess(const QModelIndex &left, const QModelIndex &right)
{
    // Case counts here, "B" sorting before "a", although the filter ignores it.
    return QString::compare(left.data().toString(), right.data().toString()) < 0;
}

class SoakTreeFilterModel : public Pl::TreeFilterModel
{
protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override
    {
        return textLess(left, right);
    }
};

class SoakSortFilterProxyModel : public QSortFilterProxyModel
{
protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override
    {
        return textLess(left, right);
    }
};

// Anything that contains "ab" also contains "a" and "b", so changes between these texts can widen
// or narrow the set of rows as well as replace it.
const QStringList &filterTexts()
{
    static const QStringList texts = {QString(), QStringLiteral("a"), QStringLiteral("b"),
                                      QStringLiteral("ab"), QStringLiteral("n")};
    return texts;
}

} // namespace

FilterWatch::FilterWatch(ChoiceSource &choices, Proxy kind)
    : m_choices(choices)
    , m_kind(kind)
{
}

FilterWatch::~FilterWatch() = default;

void FilterWatch::clear()
{
    m_watched.clear();
}

void FilterWatch::attach(Watched &watched, Pl::TreeModel *model, int modelId)
{
    watched.modelId = modelId;
    watched.model = model;
    // The old tester goes before the proxy it reads, which the assignment below deletes.
    watched.tester.reset();
    if (m_kind == Proxy::TreeFilterModel)
        watched.proxy = std::make_unique<SoakTreeFilterModel>();
    else
        watched.proxy = std::make_unique<SoakSortFilterProxyModel>();
    // The settings are in place before the source is set and the tester comes last, so the
    // tester's first look is at a proxy that already has its filter, order and source.
    apply(watched);
    watched.proxy->setSourceModel(model);
    watched.tester = std::make_unique<QAbstractItemModelTester>(
            watched.proxy.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
}

// Hands over all the settings each time, whichever one changed, so a fresh proxy and an old one go
// through the same calls.
void FilterWatch::apply(Watched &watched)
{
    const Settings &settings = watched.settings;
    if (auto *ours = qobject_cast<Pl::TreeFilterModel *>(watched.proxy.get())) {
        ours->setFilterText(settings.text);
        ours->setShowDescendants(settings.descendants);
        ours->sort(settings.sortColumn, settings.order);
        return;
    }
    auto *qt = static_cast<QSortFilterProxyModel *>(watched.proxy.get());
    // These options bring Qt's proxy to the rules of describeReference(): ancestors of a passing
    // row stay, case is ignored, and with descendants set the rows under a passing one are shown.
    qt->setRecursiveFilteringEnabled(true);
    qt->setFilterCaseSensitivity(Qt::CaseInsensitive);
    qt->setFilterFixedString(settings.text);
    qt->setAutoAcceptChildRows(settings.descendants);
    qt->sort(settings.sortColumn, settings.order);
}

void FilterWatch::watch(SoakWorld &world)
{
    // With NOPROXY set the proxies get neither source nor tester, and verify() passes over them.
    if (qEnvironmentVariableIsSet("NOPROXY")) world.setModelHook([this](int id, Pl::TreeModel *model) {
        m_watched.push_back(std::make_unique<Watched>());
        m_watched.back()->modelId = id; m_watched.back()->model = model;
        m_watched.back()->proxy = std::make_unique<SoakTreeFilterModel>();
    }); else
    world.setModelHook([this](int id, Pl::TreeModel *model) {
        m_watched.push_back(std::make_unique<Watched>());
        attach(*m_watched.back(), model, id);
    });
}

QString FilterWatch::step(const SoakWorld &world)
{
    // Watches of models that are gone are dropped here, before verify() reads through their model
    // pointers, which is why step() has to come ahead of verify().
    m_watched.erase(std::remove_if(m_watched.begin(), m_watched.end(),
                                   [&world](const auto &watched) { return !world.model(watched->modelId); }),
                    m_watched.end());
    // A draw below 6 out of 100 lets a change through. With no proxy left nothing is drawn, and
    // past this line the number of proxies is at least 1, as below() requires of its bound.
    if (m_watched.empty() || !m_choices.chance(6))
        return {};
    Watched &watched = *m_watched.at(m_choices.below(quint32(m_watched.size())));
    Settings &settings = watched.settings;
    QString change;
    switch (m_choices.below(3)) {
    case 0:
        settings.text = filterTexts().at(m_choices.below(quint32(filterTexts().size())));
        change = QStringLiteral("filter text \"%1\"").arg(settings.text);
        break;
    case 1:
        // Gives -1, no sorting, or 0, the first column.
        settings.sortColumn = int(m_choices.below(2)) - 1;
        settings.order = m_choices.chance(50) ? Qt::AscendingOrder : Qt::DescendingOrder;
        change = settings.sortColumn < 0 ? QStringLiteral("no order")
                                         : settings.order == Qt::AscendingOrder ? QStringLiteral("ascending")
                                                                                : QStringLiteral("descending");
        break;
    default:
        settings.descendants = !settings.descendants;
        change = settings.descendants ? QStringLiteral("show descendants") : QStringLiteral("hide descendants");
        break;
    }
    apply(watched);
    return QStringLiteral("proxy of model%1: %2").arg(watched.modelId).arg(change);
}

// The proxy's rows as "3*(5 7*)": node ids, a star on a row that passes (on
// TreeFilterModel only, which tells them apart from their ancestors), and a
// question mark on a row whose hasChildren() is not whether it shows rows
// (the soak's models load no rows on demand).
QString FilterWatch::describeProxy(const Watched &watched, const SoakWorld &world, const QModelIndex &parent,
                                   qint64 *checks) const
{
    const QAbstractProxyModel *proxy = watched.proxy.get();
    const bool marks = m_kind == Proxy::TreeFilterModel;
    QStringList parts;
    for (int row = 0; row < proxy->rowCount(parent); ++row) {
        const QModelIndex index = proxy->index(row, 0, parent);
        const Pl::TreeNode *node = watched.model->node(proxy->mapToSource(index));
        QString part = QString::number(world.idOf(node));
        if (marks && index.data(Pl::TreeFilterModel::MatchedRole).toBool())
            part += QLatin1Char('*');
        // describeReference() never writes a question mark, so one here makes the comparison fail.
        if (proxy->hasChildren(index) != (proxy->rowCount(index) > 0))
            part += QLatin1Char('?');
        if (proxy->rowCount(index) > 0)
            part += QLatin1Char('(') + describeProxy(watched, world, index, checks) + QLatin1Char(')');
        parts.append(part);
        ++*checks;
    }
    return parts.join(QLatin1Char(' '));
}

// The same worked out from the reference tree: rows whose display text
// contains the filter text, their ancestors, with descendants shown the
// rows under them; sorted stably by display text when the proxy sorts.
QString FilterWatch::describeReference(const Watched &watched, const SoakWorld &world, int node, bool covered,
                                       int *matches) const
{
    const ReferenceTree &reference = world.reference();
    const Settings &settings = watched.settings;
    struct Part
    {
        QString key;
        QString text;
    };
    QList<Part> parts;
    for (int child : reference.children(node)) {
        const QString value = reference.data(child, Qt::DisplayRole).toString();
        // Passing rows are counted, while rows that are merely covered or kept as ancestors are
        // not; verify() holds the total against matchCount().
        const bool passes = settings.text.isEmpty() || value.contains(settings.text, Qt::CaseInsensitive);
        *matches += passes;
        // The rows below are worked out first, because a row that fails is still shown as an
        // ancestor if any of them is. Say 3 has children 5 and 7 and only 7 passes: the result is
        // "3(7*)". If 3 passes too and descendants are shown, 5 is covered and it becomes "3*(5
        // 7*)".
        const QString below = describeReference(watched, world, child, covered || (settings.descendants && passes),
                                                matches);
        if (!passes && !covered && below.isEmpty())
            continue;
        QString text = QString::number(child);
        if (passes && m_kind == Proxy::TreeFilterModel)
            text += QLatin1Char('*');
        if (!below.isEmpty())
            text += QLatin1Char('(') + below + QLatin1Char(')');
        parts.append({value, text});
    }
    if (settings.sortColumn >= 0) {
        const bool ascending = settings.order == Qt::AscendingOrder;
        // Descending order swaps the operands instead of reversing the result, so rows with equal
        // text keep their source order both ways. Texts b, a, b on nodes 3, 5, 7 give 5 3 7
        // ascending and 3 7 5 descending.
        std::stable_sort(parts.begin(), parts.end(), [ascending](const Part &a, const Part &b) {
            return ascending ? QString::compare(a.key, b.key) < 0 : QString::compare(b.key, a.key) < 0;
        });
    }
    QStringList texts;
    for (const Part &part : std::as_const(parts))
        texts.append(part.text);
    return texts.join(QLatin1Char(' '));
}

// Persistent indexes on a few rows of the proxy, each with the node it names.
void FilterWatch::hold(Watched &watched)
{
    watched.held.clear();
    QModelIndexList all;
    const auto collect = [&](const auto &self, const QModelIndex &parent) -> void {
        for (int row = 0; row < watched.proxy->rowCount(parent); ++row) {
            const QModelIndex index = watched.proxy->index(row, 0, parent);
            all.append(index);
            self(self, index);
        }
    };
    collect(collect, {});
    // Spread over the rows without drawing on the choices, so that the
    // world's operations do not depend on what the proxies show.
    for (qsizetype i = 0; i < 4 && !all.isEmpty(); ++i) {
        // With 7 rows and m_holds at 0 this picks rows 0, 3, 6 and 2; the counter then stands at
        // 4, so the next call starts elsewhere. Few rows can mean that the same one is held twice.
        const QModelIndex index = all.at((i * 7919 + m_holds++) % all.size());
        watched.held.append({index, watched.model->node(watched.proxy->mapToSource(index))});
    }
}

QString FilterWatch::verify(const SoakWorld &world, qint64 *checks)
{
    for (const auto &watched : m_watched) {
        if (!watched->proxy->sourceModel())
            continue;
        // Without comparing, the rows are still read, which makes the proxy map them, and they
        // still count as checks.
        if (!m_comparing) {
            describeProxy(*watched, world, {}, checks);
            continue;
        }
        // These indexes were taken at the end of an earlier verify(), so they have lived through
        // an operation and perhaps a change of settings.
        for (const Held &held : std::as_const(watched->held)) {
            // A row that was removed or filtered out may lose its index; that is no fault. An
            // index that stays valid has to name the same, living node.
            if (!held.index.isValid())
                continue;
            const Pl::TreeNode *node = watched->model->node(watched->proxy->mapToSource(held.index));
            if (!held.node || node != held.node.data()) {
                return QStringLiteral("proxy of model%1: a persistent index of node %2 now names node %3")
                        .arg(watched->modelId)
                        .arg(held.node ? world.idOf(held.node.data()) : -1)
                        .arg(world.idOf(node));
            }
            ++*checks;
        }
        int matches = 0;
        // Starts from the model's root, which is not itself a row, with nothing covered yet.
        const QString expected = describeReference(*watched, world, world.reference().rootOf(watched->modelId),
                                                   false, &matches);
        const QString shown = describeProxy(*watched, world, {}, checks);
        // One string holds order, nesting and marks, so a missing, extra or misplaced row shows up
        // as a difference.
        if (shown != expected) {
            return QStringLiteral("proxy of model%1 shows \"%2\", expected \"%3\"")
                    .arg(watched->modelId)
                    .arg(shown, expected);
        }
        // Qt's proxy offers no count of matches, so this applies to TreeFilterModel alone.
        if (auto *ours = qobject_cast<Pl::TreeFilterModel *>(watched->proxy.get());
            ours && ours->matchCount() != matches) {
            return QStringLiteral("proxy of model%1 counts %2 matches, expected %3")
                    .arg(watched->modelId)
                    .arg(ours->matchCount())
                    .arg(matches);
        }
        // Held after the comparison has passed, so the indexes start out on rows that agree with
        // the reference.
        hold(*watched);
    }
    return {};
}
