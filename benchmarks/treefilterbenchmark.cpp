// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

// TreeFilterModel beside QSortFilterProxyModel (recursive filtering) on the
// same tree of parents × children rows: filtering from scratch, a changed
// row, a moved row and sorting, each followed by what a view with every row
// expanded reads. The two proxies run interleaved in one process; each
// figure is the median of the runs with the fastest and slowest run, and the
// ratio of the medians (TreeFilterModel / QSortFilterProxyModel, or / no
// proxy for a changed row).
//
//   plmodels_filter_benchmark [--parents N] [--children N] [--edits N] [--repeat N] [--only TEXT]

#include "runfigure.h"

#include <treefiltermodel.h>
#include <treemodel.h>
#include <treenode.h>

#include <QtCore/qcommandlineparser.h>
#include <QtCore/qcoreapplication.h>
#include <QtCore/qelapsedtimer.h>
#include <QtCore/qrandom.h>
#include <QtCore/qsortfilterproxymodel.h>
#include <QtCore/qtextstream.h>

#include <algorithm>
#include <functional>
#include <memory>

using Pl::TreeFilterModel;
using Pl::TreeModel;
using Pl::TreeNode;

namespace {

// main() overwrites all four from the command line, and its option defaults repeat these numbers
// as strings: change both together.
struct Settings
{
    int parents = 1000;
    int children = 100;
    int edits = 1000;
    int repetitions = 7;
};

// A tree whose rows are named "task N", one in a hundred with " needle" in
// its name, in random order so that sorting has work to do.
struct Tree
{
    // Inserts unnamed rows and then names them, each parent before its children, from one
    // generator. The default sizes give 1000 + 1000 × 100 = 101000 rows, about 1010 of them with
    // the needle.
    explicit Tree(const Settings &settings)
    {
        // The fixed seed gives every tree of the same settings the same names, so both contenders
        // work on equal data.
        QRandomGenerator random(7);
        const auto name = [&random] {
            QString text = QStringLiteral("task %1").arg(random.bounded(1000000));
            if (random.bounded(100) == 0)
                text += QStringLiteral(" needle");
            return text;
        };
        model.rootNode()->insertNodes(0, settings.parents);
        for (TreeNode *parent : model.rootNode()->childNodes()) {
            parent->setDisplayData(name());
            parent->insertNodes(0, settings.children);
            for (TreeNode *child : parent->childNodes())
                child->setDisplayData(name());
        }
    }
    TreeNode *parent(int i) const { return model.rootNode()->childNode(i); }
    TreeModel model;
};

// What a view with every row expanded reads: every shown row's index and
// its number of rows.
qint64 readAll(const QAbstractItemModel &model, const QModelIndex &parent = {})
{
    qint64 rows = 0;
    // Asked of leaves too, whose 0 rows end the recursion. QSortFilterProxyModel maps the children
    // of a parent only when they are asked for, so this call also makes it do that work.
    const int count = model.rowCount(parent);
    for (int row = 0; row < count; ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        // 1 for the row itself, then the rows below it: a parent with 3 leaves adds 4.
        rows += 1 + readAll(model, index);
    }
    return rows;
}

// Returns a proxy without a source model. The caller attaches one, and so decides whether a filter
// text is in place before the tree arrives.
std::unique_ptr<QAbstractProxyModel> makeProxy(bool ours)
{
    if (ours)
        return std::make_unique<TreeFilterModel>();
    auto qt = std::make_unique<QSortFilterProxyModel>();
    // Keeps a parent that does not match when a row below it does. Without it, a needle under a
    // plain parent would be hidden along with that parent.
    qt->setRecursiveFilteringEnabled(true);
    qt->setFilterCaseSensitivity(Qt::CaseInsensitive);
    return qt;
}

void setFilterText(QAbstractProxyModel &proxy, const QString &text)
{
    // The two proxies share no filter function in their base class, hence the cast. The
    // static_cast in the other branch holds only as long as makeProxy() returns no third type.
    if (auto *ours = qobject_cast<TreeFilterModel *>(&proxy))
        ours->setFilterText(text);
    else
        static_cast<QSortFilterProxyModel &>(proxy).setFilterFixedString(text);
}

// Which proxy runs: TreeFilterModel, QSortFilterProxyModel or none.
enum class Contender { Ours, Qt, None };

// One run: the set up is not timed, the work returned by the function is.
using Run = std::function<double(const Settings &, Tree &, Contender)>;

// The main loop runs each workload once as Ours and once as against. A run function that lists
// None there has to work without a proxy.
struct Workload
{
    QString name;
    Contender against;
    Run run;
};

// Divides nanoseconds to keep the fraction of a millisecond: 2500000 ns gives 2.5.
double elapsedMs(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Each run function returns its time before its local proxy is destroyed, so taking the proxy down
// is not timed. The proxy also goes before the tree it reads, which belongs to the caller.
QList<Workload> workloads()
{
    return {
        {QStringLiteral("filter by a text from scratch, then read every shown row"), Contender::Qt,
         [](const Settings &, Tree &tree, Contender contender) {
             QElapsedTimer timer;
             // Started before the proxy exists: making it, attaching the tree and the first read
             // all count.
             timer.start();
             auto proxy = makeProxy(contender == Contender::Ours);
             // Set ahead of the source model, so that the proxy never holds the tree unfiltered.
             setFilterText(*proxy, QStringLiteral("needle"));
             proxy->setSourceModel(&tree.model);
             readAll(*proxy);
             return elapsedMs(timer);
         }},
        {QStringLiteral("a new filter text on a proxy in use, then read every shown row"), Contender::Qt,
         [](const Settings &, Tree &tree, Contender contender) {
             auto proxy = makeProxy(contender == Contender::Ours);
             setFilterText(*proxy, QStringLiteral("needle"));
             proxy->setSourceModel(&tree.model);
             // Brings the proxy into use before the clock starts. Otherwise the timed part would
             // include mapping the tree for the first time.
             readAll(*proxy);
             QElapsedTimer timer;
             timer.start();
             // Held by the numbers 12, 120 to 129, 1200 to 1299 and so on: 1 + 10 + 100 + 1000 +
             // 10000 = 11111 of the million possible ones. That is about 1.1 % of the rows, close
             // to the share of the needle, so both texts show similar amounts.
             setFilterText(*proxy, QStringLiteral("task 12"));
             readAll(*proxy);
             return elapsedMs(timer);
         }},
        {QStringLiteral("rename random rows (one dataChanged each), filtered"), Contender::None,
         [](const Settings &settings, Tree &tree, Contender contender) {
             std::unique_ptr<QAbstractProxyModel> proxy;
             // For None the pointer stays null and the edits reach the bare model, which gives the
             // cost of the renames themselves. It is declared outside the block so that a proxy
             // lives through the edits.
             if (contender != Contender::None) {
                 proxy = makeProxy(contender == Contender::Ours);
                 setFilterText(*proxy, QStringLiteral("needle"));
                 proxy->setSourceModel(&tree.model);
                 readAll(*proxy);
             }
             // Seeded anew in each run: both contenders get the same edits in the same order.
             QRandomGenerator random(11);
             QElapsedTimer timer;
             timer.start();
             for (int i = 0; i < settings.edits; ++i) {
                 TreeNode *parent = tree.parent(random.bounded(settings.parents));
                 // The range is never empty: each parent starts with at least one child and
                 // renaming removes none.
                 TreeNode *child = parent->childNode(random.bounded(int(parent->childCount())));
                 // Edit 7 gives "task 7", or "task 7 needle" about one time in fifty, so a rename
                 // can take a row into the filtered set or out of it.
                 child->setDisplayData(QStringLiteral("task %1%2").arg(i).arg(
                         random.bounded(50) == 0 ? QStringLiteral(" needle") : QString()));
             }
             // No read follows the edits, so the time holds what the proxy does while the changes
             // are reported to it.
             return elapsedMs(timer);
         }},
        {QStringLiteral("move a random row to a random parent, filtered, read the top level"), Contender::Qt,
         [](const Settings &settings, Tree &tree, Contender contender) {
             auto proxy = makeProxy(contender == Contender::Ours);
             setFilterText(*proxy, QStringLiteral("needle"));
             proxy->setSourceModel(&tree.model);
             readAll(*proxy);
             QRandomGenerator random(13);
             QElapsedTimer timer;
             timer.start();
             for (int i = 0; i < settings.edits; ++i) {
                 TreeNode *from = tree.parent(random.bounded(settings.parents));
                 // May be the same parent as from, which makes it a move among siblings.
                 TreeNode *to = tree.parent(random.bounded(settings.parents));
                 // Earlier moves can empty a parent, and then there is no row to pick: the edit is
                 // skipped. The target row is drawn from one more than the child count, so the end
                 // is possible as well.
                 if (from->childCount() > 0)
                     from->moveNodes(random.bounded(int(from->childCount())), 1, to,
                                     random.bounded(int(to->childCount()) + 1));
                 // The count is dropped; asking after every move keeps a proxy from putting its
                 // top level off until after the loop.
                 proxy->rowCount();
             }
             return elapsedMs(timer);
         }},
        {QStringLiteral("sort every row by its display text, then read every row"), Contender::Qt,
         [](const Settings &, Tree &tree, Contender contender) {
             auto proxy = makeProxy(contender == Contender::Ours);
             proxy->setSourceModel(&tree.model);
             // Maps the tree unsorted first, so that the clock covers the sorting and not the
             // first mapping.
             readAll(*proxy);
             QElapsedTimer timer;
             timer.start();
             proxy->sort(0);
             // Visits every level, so sorting that a proxy puts off until a level is read is
             // counted too.
             readAll(*proxy);
             return elapsedMs(timer);
         }},
        {QStringLiteral("rename random rows (one dataChanged each), sorted"), Contender::Qt,
         [](const Settings &settings, Tree &tree, Contender contender) {
             auto proxy = makeProxy(contender == Contender::Ours);
             proxy->setSourceModel(&tree.model);
             // Sorted before the clock starts: each rename then meets an order that has to be
             // kept.
             proxy->sort(0);
             readAll(*proxy);
             QRandomGenerator random(17);
             QElapsedTimer timer;
             timer.start();
             for (int i = 0; i < settings.edits; ++i) {
                 TreeNode *parent = tree.parent(random.bounded(settings.parents));
                 TreeNode *child = parent->childNode(random.bounded(int(parent->childCount())));
                 // A random number sends the row to any place among its siblings; the running
                 // number i would gather the renamed rows in one range.
                 child->setDisplayData(QStringLiteral("task %1").arg(random.bounded(1000000)));
             }
             return elapsedMs(timer);
         }},
    };
}

} // namespace

// Runs the chosen workloads one after the other and prints a Markdown table, one line for each.
int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Times TreeFilterModel beside QSortFilterProxyModel on the same tree."));
    parser.addHelpOption();
    const QCommandLineOption parents(QStringLiteral("parents"), QStringLiteral("Top-level rows (default 1000)."),
                                     QStringLiteral("count"), QStringLiteral("1000"));
    const QCommandLineOption children(QStringLiteral("children"), QStringLiteral("Rows under each (default 100)."),
                                      QStringLiteral("count"), QStringLiteral("100"));
    const QCommandLineOption edits(QStringLiteral("edits"), QStringLiteral("Edits per run (default 1000)."),
                                   QStringLiteral("count"), QStringLiteral("1000"));
    const QCommandLineOption repeat(QStringLiteral("repeat"), QStringLiteral("Runs per figure (default 7)."),
                                    QStringLiteral("count"), QStringLiteral("7"));
    const QCommandLineOption only(QStringLiteral("only"), QStringLiteral("Runs the workloads whose name holds text."),
                                  QStringLiteral("text"));
    parser.addOptions({parents, children, edits, repeat, only});
    // Ends the program itself on --help or an unknown option, so the lines below see valid option
    // names.
    parser.process(application);
    Settings settings;
    // toInt() gives 0 for text that is no number, so "abc", 0 and negative values all become 1.
    // The workloads draw random rows from these ranges and need at least one.
    settings.parents = std::max(1, parser.value(parents).toInt());
    settings.children = std::max(1, parser.value(children).toInt());
    settings.edits = std::max(1, parser.value(edits).toInt());
    settings.repetitions = std::max(1, parser.value(repeat).toInt());

    QTextStream out(stdout);
    out << "TreeFilterModel and QSortFilterProxyModel (recursive filtering) over a TreeModel of "
        << settings.parents << " × " << settings.children << " rows, " << settings.edits
        << " edits per run; milliseconds per run, median (fastest–slowest) of " << settings.repetitions
        << " interleaved runs\n\n";
    out << "| workload | TreeFilterModel | QSortFilterProxyModel or no proxy | ratio |\n|---|--:|--:|--:|\n";
    for (const Workload &workload : workloads()) {
        // The match is case-sensitive; without --only every workload runs.
        if (parser.isSet(only) && !workload.name.contains(parser.value(only)))
            continue;
        QList<double> ours;
        QList<double> theirs;
        // Both contenders run in each round, so a machine that slows down over time affects both
        // lists alike.
        for (int run = 0; run < settings.repetitions; ++run) {
            // A fresh tree per run, so that edits of one run do not shape the next.
            for (const Contender contender : {Contender::Ours, workload.against}) {
                // Built before the run function starts its clock and destroyed after the time is
                // stored.
                Tree tree(settings);
                (contender == Contender::Ours ? ours : theirs).append(workload.run(settings, tree, contender));
            }
        }
        // With 7 runs the median is the sorted time at index 3. With 6 it is index 3 too, the
        // upper of the two middle ones. The list is never empty, as there is at least one
        // repetition.
        const RunFigure mine = RunFigure::of(ours);
        const RunFigure other = RunFigure::of(theirs);
        // A ratio below 1 means TreeFilterModel was faster. The prefix names the opponent, because
        // both kinds share one column.
        out << "| " << workload.name << " | " << mine.toString() << " | "
            << (workload.against == Contender::None ? QStringLiteral("no proxy: ") : QStringLiteral("QSFPM: "))
            << other.toString() << " | " << QString::number(mine.median / other.median, 'f', 2) << " |\n";
        // Shows each line as soon as its workload is done.
        out.flush();
    }
    return 0;
}
