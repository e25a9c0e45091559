// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

// What recording costs the edits of a tree: the same edits, drawn from one
// seed, with a TreeUndoStack attached to the model and without. The runs of
// the two kinds take turns, so that both meet the same machine; the table
// gives the median of each with its spread (fastest to slowest run) and the
// ratio of the medians. A second table gives the heap that the stack holds
// per recorded edit, the nodes it keeps alive for removals included.
//
// The consumers: none (the model alone), a sorting proxy, and a QTreeView
// shown offscreen with every row expanded, as an outline's window has it.
//
// With --floor, a third kind of run records each edit as the least that a
// recorder built on QUndoStack can: a command that does nothing, pushed
// from a slot of the model's notification, with a slot following the
// stack's index. What TreeUndoStack costs beyond it is its own.
//
//   plmodels_undo_benchmark [--edits N] [--repeat N] [--only TEXT] [--consumer TEXT] [--memory]
//                           [--bare] [--floor]

#include "heapcounter.h"
#include "runfigure.h"

#include <treemodel.h>
#include <treenode.h>
#include <treeundostack.h>

#include <QtCore/qcommandlineparser.h>
#include <QtCore/qcoreapplication.h>
#include <QtCore/qelapsedtimer.h>
#include <QtCore/qrandom.h>
#include <QtCore/qsortfilterproxymodel.h>
#include <QtCore/qtextstream.h>
#include <QtGui/qundostack.h>
#include <QtWidgets/qapplication.h>
#include <QtWidgets/qtreeview.h>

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

enum class Consumer { None, SortingProxy, TreeView };
enum class Recorder { None, Floor, Stack };

struct Settings
{
    int edits = 10000;
    int repetitions = 9;
    bool bare = false;
    bool floor = false;
    QString consumer;
};

class EmptyCommand final : public QUndoCommand
{
public:
    using QUndoCommand::QUndoCommand;
    void undo() override {}
    void redo() override {}
};

/*
    QUndoStack's part of recording: one command per step with a text shared
    by the steps of its kind, pushed when the model announces a change
    done, and the two notifications of each row change delivered.
*/
struct FloorRecorder
{
    explicit FloorRecorder(TreeModel *model)
    {
        const auto push = [this](const QString &text) { stack.push(new EmptyCommand(text)); };
        QObject::connect(model, &QAbstractItemModel::rowsAboutToBeInserted, &stack, [] {});
        QObject::connect(model, &QAbstractItemModel::rowsInserted, &stack, [this, push] { push(texts[0]); });
        QObject::connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, &stack, [] {});
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, &stack, [this, push] { push(texts[1]); });
        QObject::connect(model, &QAbstractItemModel::rowsAboutToBeMoved, &stack, [] {});
        QObject::connect(model, &QAbstractItemModel::rowsMoved, &stack, [this, push] { push(texts[2]); });
        QObject::connect(model, &QAbstractItemModel::dataChanged, &stack, [this, push] { push(texts[3]); });
        QObject::connect(&stack, &QUndoStack::indexChanged, &stack, [] {});
    }

    QUndoStack stack;
    const QString texts[4] = {QStringLiteral("Insert"), QStringLiteral("Remove"), QStringLiteral("Move"),
                              QStringLiteral("Edit")};
};

const char *nameOf(Consumer consumer)
{
    switch (consumer) {
    case Consumer::None:
        return "none";
    case Consumer::SortingProxy:
        return "sorting proxy";
    case Consumer::TreeView:
        return "QTreeView";
    }
    return "";
}

// A model of 100 × 100 rows with a custom role, as an outline has them;
// a sorting proxy in front of it when asked, as a view with a search field
// would have, or a tree view with every row expanded.
struct Tree
{
    Tree(Recorder recorder, Consumer consumer)
    {
        model.setRoles({QByteArrayLiteral("done")});
        model.rootNode()->insertNodes(0, parents);
        for (TreeNode *parent : model.rootNode()->childNodes()) {
            parent->setDisplayData(QStringLiteral("parent"));
            for (TreeNode *child : parent->insertNodes(0, childrenEach))
                child->setDisplayData(QStringLiteral("task"));
        }
        if (consumer == Consumer::SortingProxy) {
            proxy = std::make_unique<QSortFilterProxyModel>();
            proxy->setRecursiveFilteringEnabled(true);
            proxy->setSourceModel(&model);
            proxy->sort(0);
        } else if (consumer == Consumer::TreeView) {
            view = std::make_unique<QTreeView>();
            view->setUniformRowHeights(true);
            view->setModel(&model);
            view->resize(400, 600);
            view->expandAll();
            view->show();
            QCoreApplication::processEvents();
        }
        if (recorder == Recorder::Stack) {
            stack = std::make_unique<TreeUndoStack>();
            stack->setModel(&model);
        } else if (recorder == Recorder::Floor) {
            floor = std::make_unique<FloorRecorder>(&model);
        }
    }
    ~Tree()
    {
        // The stack lets go of the model first, as a window's would.
        stack.reset();
        floor.reset();
        view.reset();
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
    std::unique_ptr<QTreeView> view;
    std::unique_ptr<TreeUndoStack> stack;
    std::unique_ptr<FloorRecorder> floor;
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
        {QStringLiteral("ticks of a custom role"),
         [](Tree &tree, QRandomGenerator &random, int count) {
             for (int i = 0; i < count; ++i)
                 tick(tree, random);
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

Q_NEVER_INLINE void editsWithFloor(const Pattern &pattern, Tree &tree, QRandomGenerator &random, int count)
{
    pattern.edits(tree, random, count);
}

double runMs(const Settings &settings, const Pattern &pattern, Recorder recorder, Consumer consumer)
{
    Tree tree(recorder, consumer);
    QRandomGenerator random(42);
    QElapsedTimer timer;
    timer.start();
    const auto edits = recorder == Recorder::Stack  ? editsWithStack
                     : recorder == Recorder::Floor ? editsWithFloor
                                                   : editsWithoutStack;
    edits(pattern, tree, random, settings.edits);
    const double elapsed = double(timer.nsecsElapsed()) / 1e6;
    // Removed nodes go before the next run starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return elapsed;
}

void timeAll(QTextStream &out, const Settings &settings, const QString &only)
{
    out << "TreeUndoStack: " << settings.edits << " edits of a tree of " << parents * childrenEach
        << " rows, with a stack attached and without (median of " << settings.repetitions
        << " interleaved runs, fastest–slowest in parentheses)\n\n";
    if (settings.floor) {
        out << "| edits | consumer | without stack (ms) | QUndoStack's floor (ms) | with stack (ms) | ratio |\n"
               "|---|---|--:|--:|--:|--:|\n";
    } else {
        out << "| edits | consumer | without stack (ms) | with stack (ms) | ratio |\n|---|---|--:|--:|--:|\n";
    }
    for (const Pattern &pattern : patterns()) {
        if (!only.isEmpty() && !pattern.name.contains(only))
            continue;
        for (const Consumer consumer : {Consumer::None, Consumer::SortingProxy, Consumer::TreeView}) {
            if (consumer != Consumer::None && settings.bare)
                continue;
            if (!settings.consumer.isEmpty() && !QString::fromLatin1(nameOf(consumer)).contains(settings.consumer))
                continue;
            QList<Recorder> kinds{Recorder::None, Recorder::Stack};
            if (settings.floor)
                kinds.insert(1, Recorder::Floor);
            QList<double> times[3];
            for (int run = 0; run < settings.repetitions; ++run) {
                // Which kind goes first turns too.
                for (qsizetype i = 0; i < kinds.size(); ++i) {
                    const Recorder kind = kinds.at((i + run) % kinds.size());
                    times[int(kind)].append(runMs(settings, pattern, kind, consumer));
                }
            }
            const RunFigure plain = RunFigure::of(times[int(Recorder::None)]);
            const RunFigure recorded = RunFigure::of(times[int(Recorder::Stack)]);
            out << "| " << pattern.name << " | " << nameOf(consumer) << " | " << plain.toString() << " | ";
            if (settings.floor)
                out << RunFigure::of(times[int(Recorder::Floor)]).toString() << " | ";
            out << recorded.toString() << " | "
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
                Tree tree(recorded ? Recorder::Stack : Recorder::None, Consumer::None);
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
    // The tree view is shown offscreen unless a platform is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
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
    const QCommandLineOption bare(QStringLiteral("bare"), QStringLiteral("Times the model alone, without a proxy or a view."));
    const QCommandLineOption floor(QStringLiteral("floor"),
                                   QStringLiteral("Times QUndoStack's part of recording too."));
    const QCommandLineOption consumer(QStringLiteral("consumer"),
                                      QStringLiteral("Times the consumers whose name holds text."),
                                      QStringLiteral("text"));
    parser.addOptions({edits, repeat, only, memory, bare, floor, consumer});
    parser.process(application);
    Settings settings;
    settings.edits = std::max(1, parser.value(edits).toInt());
    settings.repetitions = std::max(1, parser.value(repeat).toInt());
    settings.bare = parser.isSet(bare);
    settings.floor = parser.isSet(floor);
    settings.consumer = parser.value(consumer);

    QTextStream out(stdout);
    if (!parser.isSet(memory))
        timeAll(out, settings, parser.value(only));
    measureMemory(out, settings, parser.value(only));
    return 0;
}
