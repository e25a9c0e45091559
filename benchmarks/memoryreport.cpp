// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "memoryreport.h"
#include "heapcounter.h"
#include "rolepropertyworkloads.h"

#include <treemodel.h>
#include <treenode.h>

#include <QtQml/qqmlcomponent.h>
#include <QtQml/qqmlengine.h>

#if defined(Q_OS_UNIX)
#include <sys/wait.h>
#include <unistd.h>
#endif

// Prints Markdown tables of what trees cost in memory. run() hands its measurements to inChild(),
// which on Unix forks, lets the child do the building and brings a Figures value back through a
// pipe; the parent prints and builds no tree of its own. Inside the child, counting() reads the
// heap counters before and after a task and divides the differences by the number of nodes that
// the task answers. A tree must therefore still be alive when its task returns, or it would not
// show as kept.
MemoryReport::MemoryReport()
    : m_out(stdout)
{
}

void MemoryReport::run(const QList<TreeShape> &shapes, const QmlTreeDocument &document,
                       int qmlTasks, const QList<ExtraRow> &extraRows)
{
    using Kind = Contender::Kind;
    using BuildStyle = Contender::BuildStyle;
    if (!HeapCounter::isAvailable())
        m_out << "This build counts no heap blocks (that needs glibc's malloc): bytes, blocks and "
                 "allocations read 0.\n\n";
    m_out << "| built tree | size | bytes/node TreeModel | bytes/node QStandardItemModel | ratio "
             "| blocks/node kept | allocations/node made | peak RSS growth |\n"
          << "|---|---|--:|--:|--:|--:|--:|--:|\n";
    m_out.flush();
    // Formats two figures for one table cell: pair(1.5, 2, 2) gives "1.50 / 2.00".
    const auto pair = [](double a, double b, int precision) {
        return QStringLiteral("%1 / %2").arg(a, 0, 'f', precision).arg(b, 0, 'f', precision);
    };
    for (BuildStyle style : {BuildStyle::Bulk, BuildStyle::OneByOne}) {
        for (const TreeShape &shape : shapes) {
            // The two models are measured one after the other, since inChild() returns after its
            // child has ended. Both children are forked from a parent that holds neither tree, so
            // the second starts without memory left by the first.
            const Figures tree = inChild([&] { return measureBuild(Kind::Tree, shape, style); });
            const Figures standard =
                inChild([&] { return measureBuild(Kind::Standard, shape, style); });
            // The ratio is TreeModel's bytes over QStandardItemModel's, so 120 against 480 prints
            // 0.25 and values below 1 mean that TreeModel keeps less.
            m_out << "| " << shape.name
                  << (style == BuildStyle::Bulk ? ", blocks + setters" : ", one node at a time")
                  << " | " << shape.size() << " | " << QString::number(tree.bytesPerNode, 'f', 0)
                  << " | " << QString::number(standard.bytesPerNode, 'f', 0) << " | "
                  << QString::number(tree.bytesPerNode / standard.bytesPerNode, 'f', 2) << " | "
                  << pair(tree.blocksPerNode, standard.blocksPerNode, 2) << " | "
                  << pair(tree.allocationsPerNode, standard.allocationsPerNode, 2) << " | "
                  << pair(tree.peakGrowthMiB, standard.peakGrowthMiB, 1) << " MiB |\n";
            m_out.flush();
        }
    }
    printQmlRow(QStringLiteral("declared in QML, created from the compiled document"),
                document.nodeCount(),
                inChild([&] { return measureQml(document); }));
    // Both rows use the same number of tasks and the same two roles, so the difference between
    // them is what declared properties cost against stored values.
    for (bool withProperties : {true, false}) {
        printQmlRow(withProperties ? QStringLiteral("QML tasks, two notifying role properties each")
                                   : QStringLiteral("QML nodes, the same two roles stored"),
                    qmlTasks, inChild([&] { return measureQmlTasks(qmlTasks, withProperties); }));
    }
    printExtraRows(extraRows);
    m_out << "\nPairs read TreeModel / QStandardItemModel. Bytes count each block's usable size "
             "and its chunk header. The QML engine keeps its JavaScript wrappers in memory of its "
             "own, which only the resident set shows.\n";
    m_out.flush();
}

// Runs task in a forked child and answers its Figures. If the pipe cannot be made, or the child
// ends before it has written, the answer is a Figures of zeros, so a failed measurement shows as a
// row of zeros and the report goes on.
template<typename Task>
MemoryReport::Figures MemoryReport::inChild(Task task)
{
#if !defined(Q_OS_UNIX)
    // No fork(): the measurements share this process, so a later one may
    // reuse blocks that an earlier one freed.
    return task();
#else
    int channel[2];
    if (pipe(channel) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const Figures figures = task();
        // The struct crosses the pipe as raw bytes, which works because Figures holds nothing but
        // doubles. A member that points to the heap, such as a QString, would arrive as an address
        // without meaning in the parent. Five doubles are small enough for the pipe to take in one
        // write.
        const ssize_t written = write(channel[1], &figures, sizeof figures);
        // _exit() skips static destructors and the flushing of stdio, so the child's copies of the
        // parent's objects and buffers are left alone and no table text is printed twice.
        _exit(written == sizeof figures ? 0 : 1);
    }
    // The parent has to give up its own write end before it reads. Otherwise a child that died
    // without writing would leave read() waiting for ever instead of at end of file.
    close(channel[1]);
    Figures figures;
    // A short or failed read may leave part of the struct filled, so the whole of it is reset.
    if (read(channel[0], &figures, sizeof figures) != sizeof figures)
        figures = {};
    close(channel[0]);
    // Reaps the child so that no zombie stays behind. Its exit status is not needed: the size of
    // the read has already told whether the figures came through.
    waitpid(child, nullptr, 0);
    return figures;
#endif
}

// Counts what task() allocates and keeps; task answers the number of nodes.
template<typename Task>
MemoryReport::Figures MemoryReport::counting(Task task)
{
    // Counting is switched on and the peak reset before the first readings, so that what the
    // process did earlier is not charged to the task.
    HeapCounter::setEnabled(true);
    HeapCounter::resetPeak();
    const std::int64_t resident = HeapCounter::residentBytes();
    const HeapCounter::Snapshot before = HeapCounter::snapshot();
    const double nodes = double(task());
    const HeapCounter::Snapshot after = HeapCounter::snapshot();
    Figures figures;
    // Live bytes and blocks are differences, so whatever the task allocates and frees again
    // cancels out. With 1000 bytes live before, 49000 after and 100 nodes, the figure is 480. The
    // task has to answer more than zero nodes, as it is the divisor.
    figures.bytesPerNode = (after.liveBytes - before.liveBytes) / nodes;
    figures.blocksPerNode = (after.liveBlocks - before.liveBlocks) / nodes;
    figures.allocationsPerNode = (after.allocations - before.allocations) / nodes;
    // This figure is for the whole task, not per node: a growth of 52428800 bytes reads 50.
    figures.peakGrowthMiB = (HeapCounter::peakResidentBytes() - resident) / (1024.0 * 1024.0);
    figures.residentPerNode = (HeapCounter::residentBytes() - resident) / nodes;
    return figures;
}

MemoryReport::Figures MemoryReport::measureBuild(Contender::Kind kind, const TreeShape &shape,
                                                 Contender::BuildStyle style)
{
    // The contender is made before counting starts, so an empty model's own cost stays out. It
    // also outlives the lambda, which keeps the tree alive for the second snapshot.
    std::unique_ptr<Contender> contender = Contender::make(kind);
    return counting([&] { return contender->build(shape.fanOuts, style); });
}

MemoryReport::Figures MemoryReport::measureQml(const QmlTreeDocument &document)
{
    // Engine and compiled component exist before counting() starts, so the figures cover the
    // creation of the objects and not the parsing of the document.
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(document.text(), QUrl(QStringLiteral("qrc:/benchmark/tree.qml")));
    QObject *model = nullptr;
    return counting([&] {
        model = component.create();
        return document.nodeCount();
    });
}

MemoryReport::Figures MemoryReport::measureQmlTasks(int count, bool withProperties)
{
    // The engine is left out of the count, but makeQmlTaskTree() compiles its component inside it.
    // That one-time cost is spread over the tasks, unlike in measureQml().
    QQmlEngine engine;
    QObject *model = nullptr;
    return counting([&] {
        model = makeQmlTaskTree(engine, count, withProperties);
        return count;
    });
}

// Rows that the program adds, each measured in a child process of its own.
void MemoryReport::printExtraRows(const QList<ExtraRow> &rows)
{
    if (rows.isEmpty())
        return;
    m_out << "\n| tree | nodes | heap bytes/node kept | resident bytes/node kept | peak RSS growth |\n"
          << "|---|--:|--:|--:|--:|\n";
    for (const ExtraRow &row : rows) {
        // prepare() runs in the child too, ahead of the first snapshot: its allocations are not
        // counted, and what it leaves in memory does not reach the next row.
        const Figures figures = inChild([&row] {
            row.prepare();
            return counting(row.build);
        });
        // row.nodes is just the count shown. The per-node figures were divided by what build()
        // answered, so the two should agree.
        m_out << "| " << row.name << " | " << countText(row.nodes) << " | "
              << QString::number(figures.bytesPerNode, 'f', 0) << " | "
              << QString::number(figures.residentPerNode, 'f', 0) << " | "
              << QString::number(figures.peakGrowthMiB, 'f', 1) << " MiB |\n";
        m_out.flush();
    }
}

// Fills a row of the eight-column table that run() opened, so the cells must match that header.
// The dashes stand in the QStandardItemModel and ratio columns, as one model alone is measured
// here.
void MemoryReport::printQmlRow(const QString &name, qsizetype nodes, const Figures &figures)
{
    m_out << "| " << name << " | " << countText(nodes) << " nodes | "
          << QString::number(figures.bytesPerNode, 'f', 0) << " | — | — | "
          << QString::number(figures.blocksPerNode, 'f', 2) << " | "
          << QString::number(figures.allocationsPerNode, 'f', 2) << " | "
          << QString::number(figures.peakGrowthMiB, 'f', 1) << " MiB |\n";
    m_out.flush();
}
