// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

// What recording costs the edits of a tree: the same edits, drawn from one
// seed, with a TreeUndoStack attached to the model and without. The runs of
// the two kinds take turns, so that both meet the same machine; the table
// gives the median of each with its spread (fastest to slowest run) and the
// ratio of the medians. A second table gives the heap that the stack holds
// per recorded edit, the nodes it keeps alive for removals included.
//
//   plmodels_undo_benchmark [--edits N] [--repeat N] [--only TEXT] [--memory] [--bare]

#include "heapcounter.h"

#include <treemodel.h>
#include <treenode.h>
#include <treeundostack.h>

#include <QtCore/qcommandlineparser.h>
#include <QtCore/qcoreapplication.h>
#include <QtCore/qelapsedtimer.h>
#include <QtCore/qrandom.h>
#include <QtCore/qsortfilterproxymodel.h>
#include <QtCore/qtextstream.h>

#include <algorithm>
#include <functional>
#include <memory>

using Pl::TreeModel;
using Pl::TreeNode;
using Pl::TreeUndoStack;

namespace {

constexpr int parents = 100;
constexpr int childrenEach = 100;
constexpr int doneRole = Qt::UserRole + 1;

struct Settings
{
    int edits = 10000;
    int repetitions = 9;
    bool proxied = true;
};

// A model of 100 × 100 rows with a custom role, as an outline has them;
// a sorting proxy in front of it when asked, as a view with a search field
// would have.
struct Tree
{
    Tree(bool recorded, bool proxied)
    {
        model.setRoles({QByteArrayLiteral("done")});
        model.rootNode()->insertNodes(0, parents);
        for (TreeNode *parent : model.rootNode()->childNodes()) {
            parent->setDisplayData(QStringLiteral("parent"));
            for (TreeNode *child : parent->insertNodes(0, childrenEach))
                child->setDisplayData(QStringLiteral("task"));
        }
        if (proxied) {
            proxy = std::make_unique<QSortFilterProxyModel>();
            proxy->setRecursiveFilteringEnabled(true);
            proxy->setSourceModel(&model);
            proxy->sort(0);
        }
        if (recorded) {
            stack = std::make_unique<TreeUndoStack>();
            stack->setModel(&model);
        }
    }
    ~Tree()
    {
        // The stack lets go of the model first, as a window's would.
        stack.reset();
        proxy.reset();
    }
    TreeNode *parent(QRandomGenerator &random) const
    {
        return model.rootNode()->childNode(qsizetype(random.bounded(int(model.rootNode()->childCount()))));
    }
    // A row of a random parent, or null when that parent has none.
    TreeNode *row(QRandomGenerator &random) const
    {
        const TreeNode *from = parent(random);
        return from->childCount() > 0 ? from->childNode(qsizetype(random.bounded(int(from->childCount())))) : nullptr;
    }

    TreeModel model;
    std::unique_ptr<QSortFilterProxyModel> proxy;
    std::unique_ptr<TreeUndoStack> stack;
};

using Edits = std::function<void(Tree &, QRandomGenerator &, int count)>;

struct Pattern
{
    QString name;
    Edits edits;
};

void rename(Tree &tree, QRandomGenerator &random, int i)
{
    if (TreeNode *node = tree.row(random))
        node->setData(QStringLiteral("task %1").arg(i), Qt::DisplayRole);
}

void tick(Tree &tree, QRandomGenerator &random)
{
    if (TreeNode *node = tree.row(random))
        node->setData(!node->data(doneRole).toBool(), doneRole);
}

void insert(Tree &tree, QRandomGenerator &random)
{
    TreeNode *parent = tree.parent(random);
    parent->insertNodes(qsizetype(random.bounded(int(parent->childCount()) + 1)), 1);
}

void remove(Tree &tree, QRandomGenerator &random)
{
    TreeNode *parent = tree.parent(random);
    if (parent->childCount() > 0)
        parent->removeNodes(qsizetype(random.bounded(int(parent->childCount()))), 1);
}

void move(Tree &tree, QRandomGenerator &random)
{
    TreeNode *from = tree.parent(random);
    if (from->childCount() > 0) {
        from->moveNodes(qsizetype(random.bounded(int(from->childCount()))), 1, tree.parent(random),
                        qsizetype(random.bounded(childrenEach)));
    }
}

// An editing session: mostly values, then insertions, removals and moves,
// in the proportions a user of an outline makes them.
void mixed(Tree &tree, QRandomGenerator &random, int count)
{
    for (int i = 0; i < count; ++i) {
        const int kind = int(random.bounded(100));
        if (kind < 35)
            rename(tree, random, i);
        else if (kind < 55)
            tick(tree, random);
        else if (kind < 70)
            insert(tree, random);
        else if (kind < 82)
            remove(tree, random);
        else
            move(tree, random);
    }
}

QList<Pattern> patterns()
{
    return {
        {QStringLiteral("mixed edits"), mixed},
        {QStringLiteral("renames of random rows"),
         [](Tree &tree, QRandomGenerator &random, int count) {
             for (int i = 0; i < count; ++i)
                 rename(tree, random, i);
         }},
        {QStringLiteral("typing into one row (merged)"),
         [](Tree &tree, QRandomGenerator &random, int count) {
             TreeNode *node = tree.row(random);
             QString text;
             for (int i = 0; i < count; ++i) {
                 text.append(QLatin1Char('a' + i % 26));
                 node->setData(text, Qt::DisplayRole);
             }
         }},
        {QStringLiteral("insertions at random rows"),
         [](Tree &tree, QRandomGenerator &random, int count) {
             for (int i = 0; i < count; ++i)
                 insert(tree, random);
         }},
        {QStringLiteral("removals of random rows"),
         [](Tree &tree, QRandomGenerator &random, int count) {
             for (int i = 0; i < count; ++i)
                 remove(tree, random);
         }},
        {QStringLiteral("moves between random parents"),
         [](Tree &tree, QRandomGenerator &random, int count) {
             for (int i = 0; i < count; ++i)
                 move(tree, random);
         }},
    };
}

struct Figure
{
    double median = 0;
    double fastest = 0;
    double slowest = 0;
};

Figure figureOf(QList<double> times)
{
    std::sort(times.begin(), times.end());
    return {times.at(times.size() / 2), times.constFirst(), times.constLast()};
}

// The edits alone, by a function of their own for each kind of run, so that
// callgrind can count them apart:
//   valgrind --tool=callgrind --toggle-collect='*editsWith*' plmodels_undo_benchmark --repeat 1 --bare
Q_NEVER_INLINE void editsWithoutStack(const Pattern &pattern, Tree &tree, QRandomGenerator &random, int count)
{
    pattern.edits(tree, random, count);
}

Q_NEVER_INLINE void editsWithStack(const Pattern &pattern, Tree &tree, QRandomGenerator &random, int count)
{
    pattern.edits(tree, random, count);
}

double runMs(const Settings &settings, const Pattern &pattern, bool recorded, bool proxied)
{
    Tree tree(recorded, proxied);
    QRandomGenerator random(42);
    QElapsedTimer timer;
    timer.start();
    (recorded ? editsWithStack : editsWithoutStack)(pattern, tree, random, settings.edits);
    const double elapsed = double(timer.nsecsElapsed()) / 1e6;
    // Removed nodes go before the next run starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return elapsed;
}

QString formatted(const Figure &figure)
{
    return QStringLiteral("%1 (%2–%3)")
            .arg(QString::number(figure.median, 'f', 2), QString::number(figure.fastest, 'f', 2),
                 QString::number(figure.slowest, 'f', 2));
}

void timeAll(QTextStream &out, const Settings &settings, const QString &only)
{
    out << "TreeUndoStack: " << settings.edits << " edits of a tree of " << parents * childrenEach
        << " rows, with a stack attached and without (median of " << settings.repetitions
        << " interleaved runs, fastest–slowest in parentheses)\n\n";
    out << "| edits | consumer | without stack (ms) | with stack (ms) | ratio |\n|---|---|--:|--:|--:|\n";
    for (const Pattern &pattern : patterns()) {
        if (!only.isEmpty() && !pattern.name.contains(only))
            continue;
        for (const bool proxied : {false, true}) {
            if (proxied && !settings.proxied)
                continue;
            QList<double> without;
            QList<double> with;
            for (int run = 0; run < settings.repetitions; ++run) {
                // Which kind goes first alternates too.
                const bool recordedFirst = run % 2;
                (recordedFirst ? with : without).append(runMs(settings, pattern, recordedFirst, proxied));
                (recordedFirst ? without : with).append(runMs(settings, pattern, !recordedFirst, proxied));
            }
            const Figure plain = figureOf(without);
            const Figure recorded = figureOf(with);
            out << "| " << pattern.name << " | " << (proxied ? "sorting proxy" : "none") << " | "
                << formatted(plain) << " | " << formatted(recorded) << " | "
                << QString::number(recorded.median / plain.median, 'f', 2) << " |\n";
            out.flush();
        }
    }
}

// The heap that the same edits leave behind with the stack and without,
// per command on the stack; apart from what attaching the stack to the
// tree costs before any edit.
void measureMemory(QTextStream &out, const Settings &settings, const QString &only)
{
    if (!HeapCounter::isAvailable()) {
        out << "\nHeap figures need glibc; this build counts nothing.\n";
        return;
    }
    out << "\nHeap held by the stack after " << settings.edits << " edits of a tree of "
        << parents * childrenEach << " rows (its commands and the nodes it keeps for removals), "
        << "and what attaching it cost before the first edit\n\n";
    out << "| edits | commands | attaching (bytes) | held for the edits (bytes) | bytes per command |\n"
           "|---|--:|--:|--:|--:|\n";
    for (const Pattern &pattern : patterns()) {
        if (!only.isEmpty() && !pattern.name.contains(only))
            continue;
        std::int64_t attached[2] = {0, 0};
        std::int64_t edited[2] = {0, 0};
        int commands = 0;
        for (const bool recorded : {false, true}) {
            HeapCounter::setEnabled(true);
            const std::int64_t before = HeapCounter::snapshot().liveBytes;
            {
                Tree tree(recorded, false);
                const std::int64_t built = HeapCounter::snapshot().liveBytes;
                QRandomGenerator random(42);
                pattern.edits(tree, random, settings.edits);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                attached[recorded] = built - before;
                edited[recorded] = HeapCounter::snapshot().liveBytes - built;
                if (recorded)
                    commands = tree.stack->count();
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            HeapCounter::setEnabled(false);
        }
        const std::int64_t forEdits = edited[1] - edited[0];
        out << "| " << pattern.name << " | " << commands << " | " << attached[1] - attached[0] << " | "
            << forEdits << " | "
            << (commands > 0 ? QString::number(double(forEdits) / commands, 'f', 0) : QStringLiteral("–"))
            << " |\n";
        out.flush();
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Times edits of a tree with a TreeUndoStack attached and without, and counts its heap."));
    parser.addHelpOption();
    const QCommandLineOption edits(QStringLiteral("edits"), QStringLiteral("Edits per run (default 10000)."),
                                   QStringLiteral("count"), QStringLiteral("10000"));
    const QCommandLineOption repeat(QStringLiteral("repeat"), QStringLiteral("Runs per figure (default 9)."),
                                    QStringLiteral("count"), QStringLiteral("9"));
    const QCommandLineOption only(QStringLiteral("only"), QStringLiteral("Runs the edits whose name holds text."),
                                  QStringLiteral("text"));
    const QCommandLineOption memory(QStringLiteral("memory"), QStringLiteral("Counts the heap only."));
    const QCommandLineOption bare(QStringLiteral("bare"), QStringLiteral("Times the model alone, without a proxy."));
    parser.addOptions({edits, repeat, only, memory, bare});
    parser.process(application);
    Settings settings;
    settings.edits = std::max(1, parser.value(edits).toInt());
    settings.repetitions = std::max(1, parser.value(repeat).toInt());
    settings.proxied = !parser.isSet(bare);

    QTextStream out(stdout);
    if (!parser.isSet(memory))
        timeAll(out, settings, parser.value(only));
    measureMemory(out, settings, parser.value(only));
    return 0;
}
