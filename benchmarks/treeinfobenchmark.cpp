// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

// What TreeInfo costs the edits of a tree: the same edits with infos on many
// nodes and with none, in the patterns that views and users produce. Prints
// the medians and their ratio (with infos / without).
//
//   plmodels_treeinfo_benchmark [--infos N] [--edits N] [--repeat N] [--only TEXT]

#include <treeinfo.h>
#include <treemodel.h>
#include <treenode.h>

#include <QtCore/qcommandlineparser.h>
#include <QtCore/qcoreapplication.h>
#include <QtCore/qelapsedtimer.h>
#include <QtCore/qrandom.h>
#include <QtCore/qtextstream.h>

#include <algorithm>
#include <functional>
#include <memory>

using Pl::TreeInfo;
using Pl::TreeModel;
using Pl::TreeNode;

namespace {

// The command line replaces all three in main(), where the same defaults stand as strings.
struct Settings
{
    // The number of child rows aimed at, shared out among the parents of a pattern. Infos on the
    // parents come on top: 100 parents with 100 children have 10100.
    int infos = 10000;
    int edits = 1000;
    int repetitions = 7;
};

// A model of parents × children rows, with an info on every child (and on
// every parent) when asked: the infos a delegate per row makes.
struct Tree
{
    // Both variants get the same rows, so a difference in time comes from the infos alone.
    Tree(int parents, int children, bool withInfos)
    {
        model.rootNode()->insertNodes(0, parents);
        for (TreeNode *parent : model.rootNode()->childNodes()) {
            parent->insertNodes(0, children);
            if (!withInfos)
                continue;
            // Called for its effect on the node; the result is not kept.
            TreeInfo::of(parent);
            for (TreeNode *child : parent->childNodes())
                TreeInfo::of(child);
        }
    }
    TreeNode *parent(int i) const { return model.rootNode()->childNode(i); }
    TreeModel model;
};

using Edits = std::function<void(Tree &, QRandomGenerator &)>;

// The edits run on a tree with this many top-level rows. A single parent puts all rows in one
// list, 100 parents spread the same number over short lists.
struct Pattern
{
    QString name;
    int parents;
    Edits edits;
};

// Times the edits alone, on a new tree in each run, since edits change the shape that the next run
// would start from.
double medianMs(const Settings &settings, const Pattern &pattern, bool withInfos)
{
    // Whole division: 10000 infos over 100 parents give 100 children each, while 50 over 100 give
    // 0, raised to 1. The patterns rely on every parent starting with a child.
    const int children = std::max(1, settings.infos / pattern.parents);
    QList<double> times;
    for (int run = 0; run < settings.repetitions; ++run) {
        Tree tree(pattern.parents, children, withInfos);
        // The same seed in every run, with and without infos, so the compared edits are the same.
        QRandomGenerator random(42);
        QElapsedTimer timer;
        timer.start();
        pattern.edits(tree, random);
        times.append(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    // The middle of the sorted times; for an even count the upper of the two middle ones.
    return times.at(times.size() / 2);
}

// The functions are stored and run after this one has returned, so they capture edits and
// randomParent by value.
QList<Pattern> patterns(const Settings &settings)
{
    const int edits = settings.edits;
    const auto randomParent = [](Tree &tree, QRandomGenerator &random) {
        // The patterns that use this leave the number of top-level rows alone, so the draw stays
        // among the 100 parents made at the start.
        return tree.parent(int(random.bounded(int(tree.model.rootNode()->childCount()))));
    };
    return {
        // Every row is a child of one node, each with an info; rows appended
        // at the end touch none of them.
        {QStringLiteral("append to one long list of rows"), 1,
         [edits](Tree &tree, QRandomGenerator &) {
             // Position -1 appends. Each row is a call of its own, so the model handles as many
             // insertions as there are edits, and the new rows are not given infos here.
             for (int i = 0; i < edits; ++i)
                 tree.parent(0)->insertNodes(-1, 1);
         }},
        {QStringLiteral("append to a random parent"), 100,
         [edits, randomParent](Tree &tree, QRandomGenerator &random) {
             for (int i = 0; i < edits; ++i)
                 randomParent(tree, random)->insertNodes(-1, 1);
         }},
        {QStringLiteral("insert under a parent's last child"), 100,
         [edits, randomParent](Tree &tree, QRandomGenerator &random) {
             for (int i = 0; i < edits; ++i) {
                 TreeNode *parent = randomParent(tree, random);
                 // The new row goes one level deeper, so the parent's child count stays as it was
                 // and later edits of this parent reach the same last child.
                 parent->childNode(parent->childCount() - 1)->insertNodes(0, 1);
             }
         }},
        {QStringLiteral("new top-level rows before the tree"), 100,
         [edits](Tree &tree, QRandomGenerator &) {
             // Each new row pushes all the parents down by one: after 1000 edits the first of them
             // is at row 1000.
             for (int i = 0; i < edits; ++i)
                 tree.model.rootNode()->insertNodes(0, 1);
         }},
        // These touch the infos of the rows behind each edit: that work is
        // the infos' to do.
        {QStringLiteral("insert at a random row of a random parent"), 100,
         [edits, randomParent](Tree &tree, QRandomGenerator &random) {
             for (int i = 0; i < edits; ++i) {
                 TreeNode *parent = randomParent(tree, random);
                 // One more than the child count, so that the end can be drawn too: 100 children
                 // allow rows 0 to 100.
                 parent->insertNodes(qsizetype(random.bounded(int(parent->childCount()) + 1)), 1);
             }
         }},
        {QStringLiteral("move a random row to another parent's end"), 100,
         [edits, randomParent](Tree &tree, QRandomGenerator &random) {
             for (int i = 0; i < edits; ++i) {
                 TreeNode *from = randomParent(tree, random);
                 // Moves can leave a parent without children, and then the edit is skipped. The
                 // target may be the same parent, which sends the row to the end of its own list.
                 if (from->childCount() > 0)
                     from->moveNodes(qsizetype(random.bounded(int(from->childCount()))), 1,
                                     randomParent(tree, random), -1);
             }
         }},
    };
}

} // namespace

// Prints one table line per pattern, after timing it without and with infos.
int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Times edits of a tree with a TreeInfo on every row and with none."));
    parser.addHelpOption();
    const QCommandLineOption infos(QStringLiteral("infos"), QStringLiteral("Rows with an info (default 10000)."),
                                   QStringLiteral("count"), QStringLiteral("10000"));
    const QCommandLineOption edits(QStringLiteral("edits"), QStringLiteral("Edits per run (default 1000)."),
                                   QStringLiteral("count"), QStringLiteral("1000"));
    const QCommandLineOption repeat(QStringLiteral("repeat"), QStringLiteral("Runs per figure (default 7)."),
                                    QStringLiteral("count"), QStringLiteral("7"));
    const QCommandLineOption only(QStringLiteral("only"), QStringLiteral("Runs the edits whose name holds text."),
                                  QStringLiteral("text"));
    parser.addOptions({infos, edits, repeat, only});
    parser.process(application);
    Settings settings;
    // Text that is no number reads as 0 and, like 0 or a negative value, becomes 1.
    settings.infos = std::max(1, parser.value(infos).toInt());
    settings.edits = std::max(1, parser.value(edits).toInt());
    settings.repetitions = std::max(1, parser.value(repeat).toInt());

    QTextStream out(stdout);
    out << "TreeInfo: " << settings.edits << " edits of a tree of " << settings.infos
        << " rows, each with an info, and without infos (median of " << settings.repetitions << " runs)\n\n";
    out << "| edits | without infos (ms) | with infos (ms) | ratio |\n|---|--:|--:|--:|\n";
    for (const Pattern &pattern : patterns(settings)) {
        // Case-sensitive search in the name; without --only all patterns run.
        if (parser.isSet(only) && !pattern.name.contains(parser.value(only)))
            continue;
        // All runs without infos come before those with infos, not in turns, so other load on the
        // machine can shift the ratio.
        const double without = medianMs(settings, pattern, false);
        const double with = medianMs(settings, pattern, true);
        // 1.00 means that the infos added no measurable time, 2.00 that the edits took twice as
        // long.
        out << "| " << pattern.name << " | " << QString::number(without, 'f', 2) << " | "
            << QString::number(with, 'f', 2) << " | " << QString::number(with / without, 'f', 2) << " |\n";
        out.flush();
    }
    return 0;
}
