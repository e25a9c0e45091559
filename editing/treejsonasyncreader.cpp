// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "treejsonasyncreader.h"
#include "treejsonasyncreader_p.h"
#include "editinglogging_p.h"
#include "treejsonreader_p.h"
#include "treejsonheap_p.h"

#include <treenode.h>

#include <QtCore/qelapsedtimer.h>
#include <QtCore/qthreadpool.h>

namespace Pl {

TreeJsonAsyncReaderPrivate::TreeJsonAsyncReaderPrivate(TreeJsonAsyncReader *q)
    : TreeJsonAsyncJob(q), worker(q)
{
    sliceTimer.setInterval(0);
    QObject::connect(&sliceTimer, &QTimer::timeout, q, [this] { buildSlice(); });
}

bool TreeJsonAsyncReaderPrivate::start(TreeNode *parent, qsizetype newRow, Load load)
{
    if (running) {
        qCWarning(lcPlModelsEditing, "TreeJsonAsyncReader: a read is running; cancel() it first");
        return false;
    }
    target = parent;
    row = newRow;
    errorPrefix.clear();
    nodes.clear();
    made.clear();
    build = TreeJsonReaderPrivate::Build();
    plan = TreeJsonPlan();
    builtCount = 0;
    const Start started = beginRun();
    const TreeJsonReaderPrivate *settings = reader.d_func();
    const int depth = settings->maximumDepth;
    const qsizetype count = settings->maximumNodeCount;
    const qint64 size = settings->maximumSize;
    const bool hasTarget = parent;
    worker.start([this, depth, count, size, hasTarget, load](const auto &channel) {
        TreeJsonReaderPrivate checker;
        checker.maximumDepth = depth;
        checker.maximumNodeCount = count;
        checker.maximumSize = size;
        TreeJsonPlan loaded;
        QString prefix;
        const bool ok = load(&checker, hasTarget, &loaded, &prefix);
        const QString error = ok ? QString() : prefix + checker.errorString;
        channel->post(channel, [this, ok, error, prefix, loaded] {
            errorPrefix = prefix;
            if (ok)
                checked(loaded);
            else
                fail(error);
        });
    });
    announceStart(started);
    return true;
}

bool TreeJsonAsyncReaderPrivate::refuse(TreeNode *parent, const QString &message)
{
    return start(parent, -1, [message](TreeJsonReaderPrivate *checker, bool, TreeJsonPlan *, QString *) {
        return checker->fail(message);
    });
}

void TreeJsonAsyncReaderPrivate::checked(const TreeJsonPlan &loaded)
{
    Q_ASSERT(running);
    TreeJsonReaderPrivate *maker = reader.d_func();
    maker->errorString.clear();
    if (!target)
        return fail(QStringLiteral("the node to read into was deleted"));
    plan = loaded;
    maker->prepare(target, plan);
    targetRoleNames = TreeJsonValues::roleNamesFor(target);
    nodeCount = plan.nodes.size();
    build.plan = &plan;
    sliceTimer.start();
    setProgress(checkedProgress);
}

void TreeJsonAsyncReaderPrivate::buildSlice()
{
    QElapsedTimer clock;
    clock.start();
    while (!build.isDone()) {
        if (!buildStep())
            return;
        if (clock.nsecsElapsed() > sliceNanoseconds)
            break;
    }
    if (!build.isDone()) {
        setProgress(checkedProgress + (1 - checkedProgress) * qreal(builtCount) / qreal(qMax<qsizetype>(nodeCount, 1)));
        return;
    }
    sliceTimer.stop();
    commit();
}

// Makes the next node; the top-level ones stay without a QObject parent
// until the commit.
bool TreeJsonAsyncReaderPrivate::buildStep()
{
    TreeJsonReaderPrivate *maker = reader.d_func();
    TreeNode *top = nullptr;
    if (!maker->buildStep(&build, nullptr, &top)) {
        fail(errorPrefix + maker->errorString);
        return false;
    }
    if (top)
        made.append(top);
    ++builtCount;
    return true;
}

void TreeJsonAsyncReaderPrivate::commit()
{
    if (!target)
        return fail(QStringLiteral("the node to read into was deleted"));
    if (TreeJsonValues::roleNamesFor(target) != targetRoleNames)
        return fail(QStringLiteral("the roles of the model read into changed during the read"));
    QList<TreeNode *> list;
    list.reserve(made.size());
    for (const QPointer<TreeNode> &node : std::as_const(made)) {
        if (!node)
            return fail(QStringLiteral("a node that the read made was deleted"));
        list.append(node);
    }
    for (TreeNode *node : std::as_const(list))
        node->setParent(target);
    made.clear();
    TreeJsonReaderPrivate *maker = reader.d_func();
    // The slots of the insertion may not cancel it.
    committing = true;
    const bool inserted = maker->commit(&list, target, row, plan.roles);
    committing = false;
    if (!inserted)
        return fail(errorPrefix + maker->errorString);
    releasePlan();
    nodes = list;
    worker.abandon(true);
    finishRun();
}

void TreeJsonAsyncReaderPrivate::fail(const QString &message)
{
    Q_ASSERT(running);
    worker.abandon(true);
    sliceTimer.stop();
    discardMade();
    releasePlan();
    failRun(message);
}

// A large plan is freed on a pool thread, and what it leaves resident
// given back there.
void TreeJsonAsyncReaderPrivate::releasePlan()
{
    build = TreeJsonReaderPrivate::Build();
    QThreadPool::globalInstance()->start([plan = std::exchange(plan, TreeJsonPlan()), count = nodeCount]() mutable {
        plan.release();
        TreeJsonHeap::releaseAfterRead(count);
    });
}

void TreeJsonAsyncReaderPrivate::discardMade()
{
    const QList<QPointer<TreeNode>> list = std::exchange(made, {});
    for (const QPointer<TreeNode> &node : list)
        delete node.data();
}

/*!
    \class Pl::TreeJsonAsyncReader
    \inmodule PLModelsEditing
    \brief The TreeJsonAsyncReader class reads a tree as TreeJsonReader
    does, without blocking the thread it lives on.

    readFile() and readData() return at once. A thread of Qt's global thread
    pool reads the file, parses the JSON and checks the whole document; the
    nodes are then made on the reader's own thread (the GUI thread, where the
    target lives), in slices of a few milliseconds, between which the event
    loop runs, renders frames and handles input. The made nodes form a
    detached tree until the last one is made, and then go into the target in
    one insertion, as with TreeJsonReader: the document, the limits, the
    component and the rules for values are the same, and so is the tree.

    \code
    auto *reader = new Pl::TreeJsonAsyncReader(this);
    connect(reader, &Pl::TreeJsonAsyncReader::progressChanged, bar, [bar](qreal progress) {
        bar->setValue(int(progress * 100));
    });
    connect(reader, &Pl::TreeJsonAsyncReader::finished, this, [reader] { reader->deleteLater(); });
    connect(reader, &Pl::TreeJsonAsyncReader::failed, this, [reader](const QString &error) {
        qWarning() << error;
        reader->deleteLater();
    });
    reader->readFile(fileName, model->rootNode());
    \endcode

    Each read ends with exactly one signal, always from the event loop after
    the call that started it: finished() once the nodes are in the target,
    or failed() with the reason, which errorString() keeps. A read that
    fails or is canceled leaves the target as it was: the nodes made so far
    are deleted. It fails when the document is refused, when the target node
    is deleted (or its model, for a model's root node) during the read, when
    the target's model changes its role names during the read, and when a
    node that the read made is deleted before the end. progress() goes from
    0 to 1; it is 1 when finished() is emitted.

    One reader runs one read at a time. Destroying a reader that runs
    cancels the read, without a signal.

    In QML, TreeEditing.openAsync() returns a reader that runs.

    \sa TreeJsonReader, TreeJsonAsyncWriter
*/

/*!
    \qmltype TreeJsonAsyncReader
    \inqmlmodule Pelorin.Models.Editing
    \instantiates Pl::TreeJsonAsyncReader
    \brief A read started by TreeEditing.openAsync().

    Made only by TreeEditing.openAsync(), which returns it running. It lives
    while it runs; afterwards it is an ordinary JavaScript-owned object,
    deleted once nothing refers to it.

    \qml
    const reading = TreeEditing.openAsync(url, plan, -1, taskComponent)
    bar.value = Qt.binding(() => reading.progress)
    reading.finished.connect(() => console.log(reading.nodes.length, "tasks"))
    reading.failed.connect(error => console.warn(error))
    \endqml
*/

/*!
    \qmlproperty real TreeJsonAsyncReader::progress
    How far the read has come, from 0 to 1.
*/

/*!
    \qmlproperty bool TreeJsonAsyncReader::running
    Whether the read is under way.
*/

/*!
    \qmlproperty string TreeJsonAsyncReader::errorString
    Why this read failed; empty while it runs and after it finished.
*/

/*!
    \qmlproperty list TreeJsonAsyncReader::nodes
    The top-level nodes that the read inserted, in row order; empty until
    finished.
*/

/*!
    \qmlsignal TreeJsonAsyncReader::finished()
    Emitted once the nodes stand in the target.
*/

/*!
    \qmlsignal TreeJsonAsyncReader::failed(string errorString)
    Emitted when the read fails or is canceled, with the reason
    \a errorString; the target is unchanged.
*/

/*!
    \qmlmethod void TreeJsonAsyncReader::cancel()
    Stops the read: the nodes made so far are deleted, the target is
    unchanged, and failed() is emitted before cancel() returns.
*/

/*!
    Constructs a reader with the QObject \a parent.
*/
TreeJsonAsyncReader::TreeJsonAsyncReader(QObject *parent)
    : QObject(parent), d_record(new TreeJsonAsyncReaderPrivate(this))
{
}

/*!
    Destroys the reader; a read that runs is canceled without a signal.
*/
TreeJsonAsyncReader::~TreeJsonAsyncReader()
{
    d_record->worker.abandon(true);
    d_record->sliceTimer.stop();
    d_record->discardMade();
    delete d_record;
}

/*!
    Starts reading the file \a fileName into \a parent's children at \a row
    (the end by default; a model's root node for top-level rows) and returns
    true; returns false, with a warning, while a read runs. The errors name
    the file as TreeJsonReader::readFile() does.
*/
bool TreeJsonAsyncReader::readFile(const QString &fileName, TreeNode *parent, qsizetype row)
{
    return d_record->start(parent, row, [fileName](TreeJsonReaderPrivate *checker, bool hasTarget, TreeJsonPlan *plan,
                                                   QString *prefix) {
        QByteArray json;
        if (!checker->readWholeFile(fileName, &json)) {
            checker->errorString.prepend(fileName + QStringLiteral(": "));
            return false;
        }
        // What goes wrong from here on is told of the file's content.
        *prefix = fileName + QStringLiteral(": ");
        const bool planned = checker->planText(json, hasTarget, plan);
        TreeJsonHeap::discard(&json);
        return planned;
    });
}

/*!
    Starts reading the JSON text \a json into \a parent's children at
    \a row, as readFile() does; returns false while a read runs.
*/
bool TreeJsonAsyncReader::readData(const QByteArray &json, TreeNode *parent, qsizetype row)
{
    return d_record->start(parent, row, [json](TreeJsonReaderPrivate *checker, bool hasTarget, TreeJsonPlan *plan, QString *) {
        return checker->planText(json, hasTarget, plan);
    });
}

/*!
    Cancels the read that runs: the nodes made so far are deleted, the
    target stays as it was, and failed() is emitted before the function
    returns. Does nothing when no read runs.
*/
void TreeJsonAsyncReader::cancel()
{
    if (d_record->running && !d_record->committing)
        d_record->fail(QStringLiteral("the read was canceled"));
}

/*!
    Returns the component whose instances the reader makes, or null for
    plain TreeNode objects.
*/
QQmlComponent *TreeJsonAsyncReader::component() const
{
    return d_record->reader.component();
}

/*!
    Makes the reader create instances of \a component, as
    TreeJsonReader::setComponent() does; it takes effect for the next read.
*/
void TreeJsonAsyncReader::setComponent(QQmlComponent *component)
{
    d_record->reader.setComponent(component);
}

/*!
    Returns the number of tree levels read at most; 400 unless set.
*/
int TreeJsonAsyncReader::maximumDepth() const
{
    return d_record->reader.maximumDepth();
}

/*!
    Sets the number of tree levels read at most to \a depth.
*/
void TreeJsonAsyncReader::setMaximumDepth(int depth)
{
    d_record->reader.setMaximumDepth(depth);
}

/*!
    Returns the number of nodes one read makes at most; 1000000 unless set.
*/
qsizetype TreeJsonAsyncReader::maximumNodeCount() const
{
    return d_record->reader.maximumNodeCount();
}

/*!
    Sets the number of nodes one read makes at most to \a count.
*/
void TreeJsonAsyncReader::setMaximumNodeCount(qsizetype count)
{
    d_record->reader.setMaximumNodeCount(count);
}

/*!
    Returns the size in bytes of the largest text or file read; 64 MiB
    unless set.
*/
qint64 TreeJsonAsyncReader::maximumSize() const
{
    return d_record->reader.maximumSize();
}

/*!
    Sets the size of the largest text or file read to \a bytes.
*/
void TreeJsonAsyncReader::setMaximumSize(qint64 bytes)
{
    d_record->reader.setMaximumSize(bytes);
}

/*!
    \property Pl::TreeJsonAsyncReader::progress
    \brief how far the read has come, from 0 to 1.
*/
qreal TreeJsonAsyncReader::progress() const
{
    return d_record->progress;
}

/*!
    \property Pl::TreeJsonAsyncReader::running
    \brief whether a read is under way.
*/
bool TreeJsonAsyncReader::isRunning() const
{
    return d_record->running;
}

/*!
    Returns whether the last read failed or was canceled.
*/
bool TreeJsonAsyncReader::hasError() const
{
    return d_record->hasError();
}

/*!
    \property Pl::TreeJsonAsyncReader::errorString
    \brief why the last read failed or was canceled.

    Empty while a read runs and after one that finished.
*/
QString TreeJsonAsyncReader::errorString() const
{
    return d_record->errorString;
}

/*!
    Returns the top-level nodes that the last read inserted, in row order;
    empty until it finished.
*/
QList<TreeNode *> TreeJsonAsyncReader::nodes() const
{
    return d_record->nodes;
}

/*!
    \property Pl::TreeJsonAsyncReader::nodes
    \brief the top-level nodes that the last read inserted, for QML.
*/
QVariantList TreeJsonAsyncReader::nodesQml() const
{
    QVariantList list;
    list.reserve(d_record->nodes.size());
    for (TreeNode *node : d_record->nodes)
        list.append(QVariant::fromValue(node));
    return list;
}

/*!
    \fn void Pl::TreeJsonAsyncReader::progressChanged(qreal progress)
    Emitted when the read has come further, to \a progress.
*/

/*!
    \fn void Pl::TreeJsonAsyncReader::runningChanged(bool running)
    Emitted when a read starts or ends; \a running tells which.
*/

/*!
    \fn void Pl::TreeJsonAsyncReader::errorStringChanged()
    Emitted when errorString() changes.
*/

/*!
    \fn void Pl::TreeJsonAsyncReader::finished()
    Emitted once the read's nodes stand in the target.
*/

/*!
    \fn void Pl::TreeJsonAsyncReader::failed(const QString &errorString)
    Emitted when the read fails or is canceled, with the reason
    \a errorString; the target is unchanged.
*/

/*!
    \fn Pl::TreeJsonAsyncReaderPrivate *Pl::TreeJsonAsyncReader::d_func()
    \internal
*/

/*!
    \fn const Pl::TreeJsonAsyncReaderPrivate *Pl::TreeJsonAsyncReader::d_func() const
    \internal
*/

} // namespace Pl
