// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "treejsonasyncwriter.h"
#include "treejsonasyncwriter_p.h"
#include "treeundoregistry_p.h"
#include "editinglogging_p.h"
#include "treejsonwriter_p.h"

#include <treemodel.h>
#include <treenode.h>

#include <QtCore/qelapsedtimer.h>
#include <QtCore/qjsondocument.h>
#include <QtCore/qsavefile.h>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace Pl {

TreeJsonAsyncWriterPrivate::TreeJsonAsyncWriterPrivate(TreeJsonAsyncWriter *q)
    : TreeJsonAsyncJob(q), worker(q)
{
    sliceTimer.setInterval(0);
    QObject::connect(&sliceTimer, &QTimer::timeout, q, [this] { walkSlice(); });
}

bool TreeJsonAsyncWriterPrivate::start(TreeNode *sourceNode, const QList<TreeNode *> &nodes,
                                       const QByteArrayList &roleNames, const QString &file)
{
    if (running) {
        qCWarning(lcPlModelsEditing, "TreeJsonAsyncWriter: a save is running; cancel() it first");
        return false;
    }
    source = sourceNode;
    hadSource = sourceNode;
    refusal.clear();
    tops.clear();
    for (TreeNode *node : nodes)
        tops.append(node);
    roles = roleNames;
    fileName = file;
    changed = false;
    levels.clear();
    const Start started = beginRun();
    writer.d_func()->begin(nodes);
    levels.push_back(Level{nullptr, TreeJsonPlace{nullptr, 0}, 0, tops.size(), {}, {}});
    watch(sourceNode ? sourceNode->model() : nullptr);
    // Even a refusal is told from the event loop, as every result is.
    sliceTimer.start();
    announceStart(started);
    return true;
}

// Rows inserted, removed or moved under the tree being written would leave
// a document that is neither the tree before nor after: the save fails.
// Values may change; each node's are read when the walk reaches it.
void TreeJsonAsyncWriterPrivate::watch(TreeModel *model)
{
    for (const QMetaObject::Connection &connection : std::as_const(connections))
        QObject::disconnect(connection);
    connections.clear();
    watched = model;
    if (!model)
        return;
    const auto rows = [this](const QModelIndex &parent, int, int) { noteChange(parent); };
    connections = {
        QObject::connect(model, &QAbstractItemModel::rowsAboutToBeInserted, q_ptr, rows),
        QObject::connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, q_ptr, rows),
        QObject::connect(model, &QAbstractItemModel::rowsAboutToBeMoved, q_ptr,
                         [this](const QModelIndex &from, int, int, const QModelIndex &to, int) {
                             noteChange(from);
                             noteChange(to);
                         }),
        QObject::connect(model, &QAbstractItemModel::modelAboutToBeReset, q_ptr, [this] { changed = true; }),
        QObject::connect(model, &QAbstractItemModel::layoutAboutToBeChanged, q_ptr, [this] { changed = true; }),
    };
}

void TreeJsonAsyncWriterPrivate::noteChange(const QModelIndex &parent)
{
    const TreeNode *node = parent.isValid() ? static_cast<const TreeNode *>(parent.internalPointer())
                                            : watched ? watched->rootNode() : nullptr;
    for (; node; node = node->parentNode()) {
        if (node == source) {
            changed = true;
            return;
        }
    }
}

void TreeJsonAsyncWriterPrivate::walkSlice()
{
    QElapsedTimer clock;
    clock.start();
    if (!treeIsWhole())
        return;
    while (levels.size() > 1 || levels.front().next < levels.front().count) {
        if (!walkStep() || !treeIsWhole())
            return;
        if (clock.nsecsElapsed() > sliceNanoseconds) {
            setProgress(walkedProgress * walkedPart());
            return;
        }
    }
    sliceTimer.stop();
    save();
}

// Fails the save when its tree is gone or has changed shape.
bool TreeJsonAsyncWriterPrivate::treeIsWhole()
{
    if (!source && hadSource)
        fail(QStringLiteral("the tree being saved was deleted"));
    else if (!source && refusal.isEmpty())
        fail(QStringLiteral("nothing to write"));
    else if (!source)
        end(refusal);
    else if (changed)
        fail(QStringLiteral("the tree changed during the save"));
    return running;
}

// Writes the next child of the innermost node, or ends that node once its
// children are written.
bool TreeJsonAsyncWriterPrivate::walkStep()
{
    Level &level = levels.back();
    const bool top = levels.size() == 1;
    if (level.next == level.count) {
        QJsonObject object;
        TreeJsonWriterPrivate::finishNode(&object, level.values, level.children);
        levels.pop_back();
        levels.back().children.append(object);
        return true;
    }
    const qsizetype index = level.next++;
    TreeNode *node = top ? tops.at(index).data() : level.node ? level.node->childNode(index) : nullptr;
    if (!node) {
        fail(QStringLiteral("the tree changed during the save"));
        return false;
    }
    const TreeJsonPlace place{top ? nullptr : &level.place, index};
    TreeJsonWriterPrivate *written = writer.d_func();
    if (written->tooDeep(int(levels.size()), place)) {
        fail(written->errorString);
        return false;
    }
    levels.push_back(Level{node, place, 0, node->childCount(), written->values(node, place), {}});
    return true;
}

// Where the walk stands, from 0 to 1: the rows passed at each level, each
// level's share being one row of the level above.
qreal TreeJsonAsyncWriterPrivate::walkedPart() const
{
    qreal part = 0;
    qreal share = 1;
    for (size_t i = 0; i < levels.size() && levels[i].count > 0; ++i) {
        const Level &level = levels[i];
        const bool deeper = i + 1 < levels.size();
        part += share * qreal(deeper ? level.next - 1 : level.next) / qreal(level.count);
        share /= qreal(level.count);
    }
    return part;
}

void TreeJsonAsyncWriterPrivate::save()
{
    watch(nullptr);
    const QJsonDocument document = TreeJsonWriterPrivate::assemble(roles, levels.front().children);
    levels.clear();
    worker.start([this, document, file = fileName](const auto &channel) {
        const QByteArray text = document.toJson(QJsonDocument::Indented);
        channel->post(channel, [this] { setProgress(textProgress); });
        TreeJsonWriterPrivate saver;
        TreeJsonWriterPrivate::SaveHooks hooks;
        hooks.written = [this, &channel](qint64 written, qint64 total) {
            const qreal part = qreal(written) / qreal(total);
            channel->post(channel, [this, part] { setProgress(textProgress + (1 - textProgress) * part); });
            return !channel->isAbandoned();
        };
        hooks.mayCommit = [&channel, &saver](QSaveFile *file) {
#ifdef Q_OS_UNIX
            // On the disk before the commit, which cannot be canceled and
            // is short so.
            if (::fsync(file->handle()) != 0) {
                saver.errorString = qt_error_string(errno);
                return false;
            }
#else
            Q_UNUSED(file);
#endif
            return channel->beginCommit();
        };
        const bool saved = saver.saveText(text, file, &hooks);
        channel->post(channel, [this, saved, error = saver.errorString] {
            if (saved)
                finish();
            else
                end(error);
        });
    });
    setProgress(walkedProgress);
}

void TreeJsonAsyncWriterPrivate::finish()
{
    Q_ASSERT(running);
    worker.abandon(true);
    finishRun([this] { TreeUndoRegistry::markSaved(std::exchange(saveMarks, {})); });
}

// Ends the save with the reason, told as the synchronous writer tells it.
void TreeJsonAsyncWriterPrivate::fail(const QString &reason)
{
    TreeJsonWriterPrivate *formatter = writer.d_func();
    formatter->failToSave(fileName, reason);
    end(formatter->errorString);
}

void TreeJsonAsyncWriterPrivate::end(const QString &message)
{
    Q_ASSERT(running);
    worker.abandon(true);
    sliceTimer.stop();
    watch(nullptr);
    levels.clear();
    saveMarks.clear();
    failRun(message);
}

bool TreeJsonAsyncWriterPrivate::refuse(const QString &message)
{
    if (!start(nullptr, {}, {}, QString()))
        return false;
    refusal = message;
    return true;
}

/*!
    \class Pl::TreeJsonAsyncWriter
    \inmodule PLModelsEditing
    \brief The TreeJsonAsyncWriter class saves a model or a subtree to a
    JSON file as TreeJsonWriter does, without blocking the thread it lives
    on.

    writeFile() returns at once. The nodes' values are read on the writer's
    own thread (the GUI thread, where the tree lives), in slices of a few
    milliseconds between which the event loop runs, renders frames and
    handles input; a thread of Qt's global thread pool then makes the text
    and writes it. The file holds the same bytes as one that
    TreeJsonWriter::writeFile() writes of the same tree.

    The text goes to a temporary file beside the target, every write
    checked, and replaces the file only once all of it is on the disk
    (QSaveFile). A save that fails (a full disk, no permission, a file too
    large for the process's limit) or is canceled leaves the old file as it
    was and removes the temporary one.

    Each save ends with exactly one signal, always from the event loop after
    the call that started it: finished() once the file is replaced, or
    failed() with the reason, which errorString() keeps. While the tree is
    read, rows inserted, removed or moved under the tree being saved, and
    its deletion, make the save fail; values may change, and each node's
    are saved as they are when it is read. progress() goes from 0 to 1; it
    is 1 when finished() is emitted.

    One writer runs one save at a time. Destroying a writer that runs
    cancels the save, without a signal, unless the file is being replaced
    already.

    In QML, TreeEditing.saveAsync() returns a writer that runs.

    \sa TreeJsonWriter, TreeJsonAsyncReader
*/

/*!
    \qmltype TreeJsonAsyncWriter
    \inqmlmodule Pelorin.Models.Editing
    \instantiates Pl::TreeJsonAsyncWriter
    \brief A save started by TreeEditing.saveAsync().

    Made only by TreeEditing.saveAsync(), which returns it running. It lives
    while it runs; afterwards it is an ordinary JavaScript-owned object,
    deleted once nothing refers to it.

    \qml
    const saving = TreeEditing.saveAsync(plan, url)
    saving.finished.connect(() => status.text = "Saved")
    saving.failed.connect(error => status.text = error)
    \endqml
*/

/*!
    \qmlproperty real TreeJsonAsyncWriter::progress
    How far the save has come, from 0 to 1.
*/

/*!
    \qmlproperty bool TreeJsonAsyncWriter::running
    Whether the save is under way.
*/

/*!
    \qmlproperty string TreeJsonAsyncWriter::errorString
    Why this save failed; empty while it runs and after it finished.
*/

/*!
    \qmlsignal TreeJsonAsyncWriter::finished()
    Emitted once the file holds the tree.
*/

/*!
    \qmlsignal TreeJsonAsyncWriter::failed(string errorString)
    Emitted when the save fails or is canceled, with the reason
    \a errorString; the file is unchanged.
*/

/*!
    \qmlmethod void TreeJsonAsyncWriter::cancel()
    Stops the save, leaving the file as it was, and emits failed() before
    it returns; does nothing once the file is being replaced.
*/

/*!
    Constructs a writer with the QObject \a parent.
*/
TreeJsonAsyncWriter::TreeJsonAsyncWriter(QObject *parent)
    : QObject(parent), d_record(new TreeJsonAsyncWriterPrivate(this))
{
}

/*!
    Destroys the writer; a save that runs is canceled without a signal,
    unless the file is being replaced already.
*/
TreeJsonAsyncWriter::~TreeJsonAsyncWriter()
{
    d_record->worker.abandon(true);
    delete d_record;
}

/*!
    Starts saving \a model (its custom role names and its rows) to the file
    \a fileName and returns true; returns false, with a warning, while a
    save runs.
*/
bool TreeJsonAsyncWriter::writeFile(const TreeModel *model, const QString &fileName)
{
    if (!model)
        return writeFile(static_cast<const TreeNode *>(nullptr), fileName);
    const QList<TreeUndoRegistry::SaveMark> marks = TreeUndoRegistry::saveMarks(model);
    if (!d_record->start(model->rootNode(), model->rootNode()->childNodes(), model->roles(), fileName))
        return false;
    d_record->saveMarks = marks;
    return true;
}

/*!
    \overload
    Starts saving \a node with its subtree to the file \a fileName.
*/
bool TreeJsonAsyncWriter::writeFile(const TreeNode *node, const QString &fileName)
{
    auto *source = const_cast<TreeNode *>(node);
    const TreeModel *model = node ? node->model() : nullptr;
    d_record->saveMarks.clear();
    return d_record->start(source, source ? QList<TreeNode *>{source} : QList<TreeNode *>(),
                           model ? model->roles() : QByteArrayList(), fileName);
}

/*!
    Cancels the save that runs: the file stays as it was, and failed() is
    emitted before the function returns. Does nothing when no save runs,
    and once the file is being replaced: then finished() follows.
*/
void TreeJsonAsyncWriter::cancel()
{
    if (d_record->running && d_record->worker.abandon())
        d_record->fail(QStringLiteral("the save was canceled"));
}

/*!
    Returns the number of tree levels written at most; 400 unless set.
*/
int TreeJsonAsyncWriter::maximumDepth() const
{
    return d_record->writer.maximumDepth();
}

/*!
    Sets the number of tree levels written at most to \a depth.
*/
void TreeJsonAsyncWriter::setMaximumDepth(int depth)
{
    d_record->writer.setMaximumDepth(depth);
}

/*!
    \property Pl::TreeJsonAsyncWriter::progress
    \brief how far the save has come, from 0 to 1.
*/
qreal TreeJsonAsyncWriter::progress() const
{
    return d_record->progress;
}

/*!
    \property Pl::TreeJsonAsyncWriter::running
    \brief whether a save is under way.
*/
bool TreeJsonAsyncWriter::isRunning() const
{
    return d_record->running;
}

/*!
    Returns whether the last save failed or was canceled.
*/
bool TreeJsonAsyncWriter::hasError() const
{
    return d_record->hasError();
}

/*!
    \property Pl::TreeJsonAsyncWriter::errorString
    \brief why the last save failed or was canceled.

    Empty while a save runs and after one that finished.
*/
QString TreeJsonAsyncWriter::errorString() const
{
    return d_record->errorString;
}

/*!
    Returns the values that the last save left out, one line each, as
    TreeJsonWriter::warnings() does.
*/
QStringList TreeJsonAsyncWriter::warnings() const
{
    return d_record->writer.warnings();
}

/*!
    \fn void Pl::TreeJsonAsyncWriter::progressChanged(qreal progress)
    Emitted when the save has come further, to \a progress.
*/

/*!
    \fn void Pl::TreeJsonAsyncWriter::runningChanged(bool running)
    Emitted when a save starts or ends; \a running tells which.
*/

/*!
    \fn void Pl::TreeJsonAsyncWriter::errorStringChanged()
    Emitted when errorString() changes.
*/

/*!
    \fn void Pl::TreeJsonAsyncWriter::finished()
    Emitted once the file holds the tree.
*/

/*!
    \fn void Pl::TreeJsonAsyncWriter::failed(const QString &errorString)
    Emitted when the save fails or is canceled, with the reason
    \a errorString; the file is unchanged.
*/

/*!
    \fn Pl::TreeJsonAsyncWriterPrivate *Pl::TreeJsonAsyncWriter::d_func()
    \internal
*/

/*!
    \fn const Pl::TreeJsonAsyncWriterPrivate *Pl::TreeJsonAsyncWriter::d_func() const
    \internal
*/

} // namespace Pl
