// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "jsonworkloads.h"
#include "stopwatch.h"
#include "workloadsuite.h"

#include <treejsonasyncreader.h>
#include <treejsonasyncwriter.h>
#include <treejsonreader.h>
#include <treejsonwriter.h>
#include <treemodel.h>
#include <treenode.h>

#include <QtCore/qelapsedtimer.h>
#include <QtCore/qeventloop.h>
#include <QtCore/qfileinfo.h>
#include <QtCore/qtemporarydir.h>
#include <QtCore/qthreadpool.h>
#include <QtCore/qtimer.h>

#include <memory>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

using Trial = Workload::Trial;

namespace {

// buildJsonPlan() names one custom role and stores its values under this number, so the two must
// change together.
constexpr int priorityRole = Qt::UserRole + 1;

// Created on first use and shared by all the workloads here; QTemporaryDir removes the directory
// with its files when the program exits.
QTemporaryDir &scratch()
{
    static QTemporaryDir dir;
    return dir;
}

Workload planWorkload(const QString &name, const Sizes &sizes)
{
    Workload workload;
    workload.name = name;
    // The extra one per top-level row is the row itself: 200 rows with 10 children make 200 × 11 =
    // 2200 nodes. The cast comes first, so the product is not computed in int.
    const qsizetype nodes = qsizetype(sizes.treeViewTop) * (sizes.treeViewChildren + 1);
    workload.size = QStringLiteral("%1×%2, %3 nodes")
                            .arg(sizes.treeViewTop)
                            .arg(sizes.treeViewChildren)
                            .arg(countText(nodes));
    workload.unit = QStringLiteral("node");
    workload.units = double(nodes);
    // The runner then asks for the Tree kind only, which is why the run functions here ignore
    // their argument.
    workload.treeOnly = true;
    return workload;
}

// Runs the event loop until the job ends; answers the longest time that the
// event loop was kept from its other work (rendering, input), in
// milliseconds: the longest gap between the turns of a 1 ms timer.
template<typename Job>
double runToEnd(Job *job)
{
    QEventLoop loop;
    // The loop is the context object, so the connection ends with it and cannot call into a loop
    // that is gone.
    QObject::connect(job, &Job::runningChanged, &loop, [&loop](bool running) {
        if (!running)
            loop.quit();
    });
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    heartbeat.setInterval(1);
    QObject::connect(&heartbeat, &QTimer::timeout, &loop, [&] {
        const qint64 now = clock.nsecsElapsed();
        // Ticks at 1, 2 and 14 ms give 12 ms. The timer's own interval is part of each gap, so an
        // undisturbed event loop shows about 1 ms, not 0.
        longest = std::max(longest, now - last);
        last = now;
    });
    heartbeat.start();
    // A job may have ended before the connection was made, for instance on an early error. No
    // signal would then come to quit the loop, and exec() would not return.
    if (job->isRunning())
        loop.exec();
    return double(longest) / 1e6;
}

// An error replaces the waiting time, so callers that have only an error to report pass 0 for it.
QString sliceNote(double longestMilliseconds, const QString &error)
{
    if (!error.isEmpty())
        return QStringLiteral("failed: %1").arg(error);
    return QStringLiteral("the event loop waited %1 ms at most").arg(longestMilliseconds, 0, 'f', 1);
}

Workload buildWorkload(const Sizes &sizes)
{
    Workload workload = planWorkload(QStringLiteral("build the plan with insertNodes() and setData()"), sizes);
    // sizes is captured by value, because the function is called long after this one has returned.
    // The same holds for the other workloads below.
    workload.run = [sizes](Contender::Kind) {
        Stopwatch watch;
        auto model = std::make_unique<Pl::TreeModel>();
        watch.start();
        buildJsonPlan(model.get(), sizes);
        // The clock stops before the model goes out of scope, so neither its construction nor its
        // destruction is counted.
        watch.stop();
        return Trial{watch.nanoseconds(), {}};
    };
    return workload;
}

Workload openWorkload(const Sizes &sizes)
{
    Workload workload = planWorkload(QStringLiteral("open the plan's JSON file, TreeJsonReader::readFile()"), sizes);
    workload.run = [sizes](Contender::Kind) {
        // Fetched before the clock starts, since the first call builds a plan and writes the file.
        const QString file = jsonPlanFile(sizes);
        Stopwatch watch;
        auto model = std::make_unique<Pl::TreeModel>();
        Pl::TreeJsonReader reader;
        watch.start();
        reader.readFile(file, model->rootNode());
        watch.stop();
        // A successful read leaves the note empty, and the runner then prints no line for it.
        return Trial{watch.nanoseconds(), reader.hasError() ? sliceNote(0, reader.errorString()) : QString()};
    };
    return workload;
}

Workload saveWorkload(const Sizes &sizes)
{
    Workload workload = planWorkload(QStringLiteral("save the plan to a JSON file, TreeJsonWriter::writeFile()"), sizes);
    workload.run = [sizes](Contender::Kind) {
        auto model = std::make_unique<Pl::TreeModel>();
        // The plan is built afresh for every run but outside the timed part, which covers only
        // writeFile().
        buildJsonPlan(model.get(), sizes);
        const QString file = scratch().filePath(QStringLiteral("saved.json"));
        Stopwatch watch;
        Pl::TreeJsonWriter writer;
        watch.start();
        const bool saved = writer.writeFile(model.get(), file);
        watch.stop();
        return Trial{watch.nanoseconds(), saved ? QStringLiteral("%1 bytes").arg(countText(QFileInfo(file).size()))
                                                : sliceNote(0, writer.errorString())};
    };
    return workload;
}

Workload openAsyncWorkload(const Sizes &sizes)
{
    Workload workload = planWorkload(QStringLiteral("open the plan's JSON file, TreeJsonAsyncReader, until finished"), sizes);
    workload.run = [sizes](Contender::Kind) {
        const QString file = jsonPlanFile(sizes);
        Stopwatch watch;
        auto model = std::make_unique<Pl::TreeModel>();
        // Declared after the model, so it is destroyed first and never outlives the tree it fills.
        Pl::TreeJsonAsyncReader reader;
        watch.start();
        reader.readFile(file, model->rootNode());
        // readFile() only starts the job. The clock runs on until the event loop has seen it
        // finish, so the time can be compared with that of the synchronous reader.
        const double longest = runToEnd(&reader);
        watch.stop();
        return Trial{watch.nanoseconds(), sliceNote(longest, reader.errorString())};
    };
    return workload;
}

Workload saveAsyncWorkload(const Sizes &sizes)
{
    Workload workload = planWorkload(QStringLiteral("save the plan to a JSON file, TreeJsonAsyncWriter, until finished"), sizes);
    workload.run = [sizes](Contender::Kind) {
        auto model = std::make_unique<Pl::TreeModel>();
        buildJsonPlan(model.get(), sizes);
        Stopwatch watch;
        // Like the reader above, the writer is declared after the model it works on and goes
        // first.
        Pl::TreeJsonAsyncWriter writer;
        watch.start();
        writer.writeFile(model.get(), scratch().filePath(QStringLiteral("saved-async.json")));
        const double longest = runToEnd(&writer);
        watch.stop();
        return Trial{watch.nanoseconds(), sliceNote(longest, writer.errorString())};
    };
    return workload;
}

} // namespace

// Fills the model with two levels of tasks, each node with a text and a priority, and returns the
// number of nodes made. The same sizes always give the same content, so the built, read and saved
// plans can be compared.
qsizetype buildJsonPlan(Pl::TreeModel *model, const Sizes &sizes)
{
    model->setRoles({"priority"});
    static const QString priorities[] = {QStringLiteral("normal"), QStringLiteral("high"), QStringLiteral("low")};
    const QList<Pl::TreeNode *> tasks = model->rootNode()->insertNodes(0, sizes.treeViewTop);
    qsizetype count = 0;
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        Pl::TreeNode *task = tasks.at(i);
        task->setDisplayData(QStringLiteral("Clear room %1 before the movers come").arg(i));
        task->setData(priorities[i % 3], priorityRole);
        const QList<Pl::TreeNode *> subtasks = task->insertNodes(0, sizes.treeViewChildren);
        for (qsizetype j = 0; j < subtasks.size(); ++j) {
            // The row numbers make each text different, so every node brings a string of its own.
            subtasks.at(j)->setDisplayData(QStringLiteral("Pack box %1 of room %2, label it").arg(j).arg(i));
            // The offset by i varies the pattern from task to task: subtask 1 of task 1 gets index
            // 2, "low", while subtask 1 of task 0 gets index 1, "high".
            subtasks.at(j)->setData(priorities[(i + j) % 3], priorityRole);
        }
        count += 1 + subtasks.size();
    }
    return count;
}

QString jsonPlanFile(const Sizes &sizes)
{
    // The file is written once per process, by the first call. Later calls return its path without
    // looking at sizes, so all callers must pass the same ones.
    static QString file;
    if (file.isEmpty()) {
        file = scratch().filePath(QStringLiteral("plan.json"));
        Pl::TreeModel model;
        buildJsonPlan(&model, sizes);
        Pl::TreeJsonWriter().writeFile(&model, file);
    }
    return file;
}

QList<MemoryReport::ExtraRow> jsonMemoryRows(const Sizes &sizes)
{
    const qsizetype nodes = qsizetype(sizes.treeViewTop) * (sizes.treeViewChildren + 1);
    const QString shape = QStringLiteral("plan of %1×%2, two roles each").arg(sizes.treeViewTop).arg(sizes.treeViewChildren);
    // The file is written before the count starts, and the memory that
    // writing it freed is given back first, so that the read cannot take
    // pages that are already resident; what the read gives back to the
    // system afterwards, on a pool thread, is waited for.
    const auto prepare = [sizes] {
        jsonPlanFile(sizes);
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
    };
    const auto read = [sizes] {
        // The model is not deleted here, so its tree is still on the heap when the function
        // returns.
        auto *model = new Pl::TreeModel;
        Pl::TreeJsonReader().readFile(jsonPlanFile(sizes), model->rootNode());
        QThreadPool::globalInstance()->waitForDone();
        // Computed from the top-level rows that actually arrived, each counted with its children:
        // 200 rows with 10 children give 2200.
        return model->rootNode()->childCount() * qsizetype(sizes.treeViewChildren + 1);
    };
    const auto readAsync = [sizes] {
        auto *model = new Pl::TreeModel;
        Pl::TreeJsonAsyncReader reader;
        reader.readFile(jsonPlanFile(sizes), model->rootNode());
        // The reader is a local object, so the job has to end before this function does.
        runToEnd(&reader);
        QThreadPool::globalInstance()->waitForDone();
        return model->rootNode()->childCount() * qsizetype(sizes.treeViewChildren + 1);
    };
    // The row built in memory gets the same preparation as the two that read, so all three start
    // from like conditions.
    return {
        {shape + QStringLiteral(", read from its JSON file"), nodes, prepare, read},
        {shape + QStringLiteral(", read from its JSON file by TreeJsonAsyncReader"), nodes, prepare, readAsync},
        {shape + QStringLiteral(", built with insertNodes() and setData()"), nodes, prepare,
         [sizes] { return buildJsonPlan(new Pl::TreeModel, sizes); }},
    };
}

// The order decides only how the rows are listed: each run makes its own model, and whichever
// needs the plan file first has it written.
QList<Workload> jsonWorkloads(const Sizes &sizes)
{
    return {buildWorkload(sizes), openWorkload(sizes), saveWorkload(sizes), openAsyncWorkload(sizes),
            saveAsyncWorkload(sizes)};
}
