// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "treeeditingsingleton_p.h"
#include "editinglogging_p.h"
#include "treeediting.h"
#include "treejsonasyncreader_p.h"
#include "treejsonasyncwriter_p.h"
#include "treejsonlocation_p.h"
#include "treejsonreader.h"
#include "treejsonwriter.h"
#include "treeviewcollapse_p.h"

#include <QtQml/qjsengine.h>
#include <QtQml/qqmlengine.h>

#include <limits>

namespace Pl {

/*!
    \qmltype TreeEditing
    \inqmlmodule Pelorin.Models.Editing
    \brief Edits, searches, saves and opens trees of TreeNode objects.

    A singleton: \c{import Pelorin.Models.Editing} and call
    \c{TreeEditing.move(node, parent, row)}. It is Pl::TreeEditing,
    Pl::TreeJsonWriter and Pl::TreeJsonReader for QML. Wherever a function
    takes a \e parent, a TreeModel stands for its top-level rows.

    \qml
    TreeEditing.insert(task, plan)              // a new top-level row
    TreeEditing.move(task, other, 0)            // one move notification
    TreeEditing.remove(task)                    // deleted later
    const index = TreeEditing.indexOf(task)     // for a TreeView
    for (const child of TreeEditing.children(plan)) console.log(child.display)
    const text = TreeEditing.toJson(plan)
    TreeEditing.fromJson(text, other, -1, taskComponent)
    \endqml
*/

TreeEditingSingleton::TreeEditingSingleton(QObject *parent)
    : QObject(parent)
{
}

TreeNode *TreeEditingSingleton::parentNode(QObject *parent)
{
    if (auto *model = qobject_cast<TreeModel *>(parent))
        return model->rootNode();
    return qobject_cast<TreeNode *>(parent);
}

// Whether parent is an object that is neither a node nor a model (an Item,
// a QtObject), which is warned about; null parents are warned about by the
// functions of TreeEditing.
bool TreeEditingSingleton::refusedAsParent(const char *function, QObject *parent)
{
    if (!parent || parentNode(parent))
        return false;
    qCWarning(lcPlModelsEditing, "TreeEditing::%s: refused a %s, which is neither a TreeModel nor a TreeNode",
              function, parent->metaObject()->className());
    return true;
}

void TreeEditingSingleton::configure(TreeJsonReader *reader, QQmlComponent *component) const
{
    reader->setComponent(component);
    reader->setMaximumDepth(m_limits.maximumDepth);
    reader->setMaximumNodeCount(m_limits.maximumNodeCount);
    reader->setMaximumSize(m_limits.maximumSize);
}

// A node handed to JavaScript without an owner of its own would become the
// garbage collector's to delete, though it stands in a tree built in C++.
TreeNode *TreeEditingSingleton::keep(TreeNode *node) const
{
    if (node && QQmlEngine::objectOwnership(node) == QQmlEngine::CppOwnership)
        QQmlEngine::setObjectOwnership(node, QQmlEngine::CppOwnership);
    return node;
}

QJSValue TreeEditingSingleton::array(const QList<TreeNode *> &nodes) const
{
    QJSEngine *engine = qjsEngine(this);
    if (!engine)
        return {};
    QJSValue list = engine->newArray(uint(nodes.size()));
    for (qsizetype i = 0; i < nodes.size(); ++i)
        list.setProperty(quint32(i), engine->newQObject(keep(nodes.at(i))));
    return list;
}

void TreeEditingSingleton::setErrorString(const QString &message)
{
    if (m_errorString == message)
        return;
    m_errorString = message;
    Q_EMIT errorStringChanged();
}

/*!
    \qmlmethod bool TreeEditing::insert(TreeNode node, object parent, int row)
    Inserts the detached \a node under \a parent (a node or a model) at
    \a row, the end when left out; answers whether it was inserted.
*/
bool TreeEditingSingleton::insert(TreeNode *node, QObject *parent, int row)
{
    if (refusedAsParent("insert", parent))
        return false;
    return TreeEditing::insert(node, parentNode(parent), row);
}

/*!
    \qmlmethod bool TreeEditing::detach(TreeNode node)
    Takes \a node out of its parent's children without deleting it.
*/
bool TreeEditingSingleton::detach(TreeNode *node)
{
    return TreeEditing::detach(node);
}

/*!
    \qmlmethod bool TreeEditing::remove(TreeNode node)
    Takes \a node out of its parent's children and deletes it later with
    its whole subtree, whoever owns the nodes below it (see
    Pl::TreeEditing::remove()).
*/
bool TreeEditingSingleton::remove(TreeNode *node)
{
    return TreeEditing::remove(node);
}

/*!
    \qmlmethod bool TreeEditing::move(TreeNode node, object parent, int row)
    Moves \a node under \a parent so that it ends at \a row (the end when
    left out); one move notification within a model.
*/
bool TreeEditingSingleton::move(TreeNode *node, QObject *parent, int row)
{
    if (refusedAsParent("move", parent))
        return false;
    return TreeEditing::move(node, parentNode(parent), row);
}

/*!
    \qmlmethod int TreeEditing::row(TreeNode node)
    The row of \a node among its parent's children, or -1.
*/
int TreeEditingSingleton::row(TreeNode *node) const
{
    return int(TreeEditing::row(node));
}

/*!
    \qmlmethod int TreeEditing::depth(TreeNode node)
    The depth of \a node: 0 for a top-level row.
*/
int TreeEditingSingleton::depth(TreeNode *node) const
{
    return TreeEditing::depth(node);
}

/*!
    \qmlmethod TreeNode TreeEditing::childAt(object parent, int row)
    The child of \a parent (a node or a model) at \a row, or null.
*/
TreeNode *TreeEditingSingleton::childAt(QObject *parent, int row) const
{
    if (refusedAsParent("childAt", parent))
        return nullptr;
    return keep(TreeEditing::childAt(parentNode(parent), row));
}

/*!
    \qmlmethod TreeNode TreeEditing::nodeAt(index index)
    Returns the node behind \a index, also an index of a proxy model; null
    for an invalid index.
*/
TreeNode *TreeEditingSingleton::nodeAt(const QModelIndex &index) const
{
    return keep(TreeEditing::nodeAt(index));
}

/*!
    \qmlmethod index TreeEditing::indexOf(TreeNode node)
    The model index of \a node, invalid for a detached node.
*/
QModelIndex TreeEditingSingleton::indexOf(TreeNode *node) const
{
    return TreeEditing::indexOf(node);
}

/*!
    \qmlmethod list TreeEditing::children(object parent)
    The children of \a parent as a JavaScript array.
*/
QJSValue TreeEditingSingleton::children(QObject *parent) const
{
    if (refusedAsParent("children", parent))
        return array({});
    if (!parent)
        qCWarning(lcPlModelsEditing, "TreeEditing::children: refused a null parent");
    TreeNode *node = parentNode(parent);
    return array(node ? node->childNodes() : QList<TreeNode *>());
}

/*!
    \qmlmethod list TreeEditing::descendants(object parent)
    Every node below \a parent in display order, as a JavaScript array.
*/
QJSValue TreeEditingSingleton::descendants(QObject *parent) const
{
    if (refusedAsParent("descendants", parent))
        return array({});
    return array(TreeEditing::descendants(parentNode(parent)));
}

/*!
    \qmlmethod TreeInfo TreeEditing::info(TreeNode node)
    The attached TreeInfo of \a node: its child count, row and depth with
    change signals.
*/
TreeInfo *TreeEditingSingleton::info(TreeNode *node) const
{
    return TreeInfo::of(node);
}

/*!
    \qmlmethod var TreeEditing::editInView(TreeView view, TreeNode target, function edit)
    Calls \a edit and returns what it returns. When \a view shows \a target
    expanded, the row is collapsed for the edit and expanded again after it.

    Qt Quick's TreeView (Qt 6.4 to 6.11 at least) misplaces rows that are
    moved into a node it shows expanded but empty: they appear above their
    new parent. A node is left so after its last children were removed, also
    within an assignment such as \c{node.childNodes = [a, b]}, which detaches
    the children before it appends. (Moving them out to another node
    collapses it instead.) Edits that move rows into such a node go through
    this function:

    \qml
    TreeEditing.editInView(view, target, () => TreeEditing.move(task, target))
    TreeEditing.editInView(view, target, () => { target.childNodes = [a, b] })
    \endqml

    The model still announces a move, so selection and persistent indexes
    follow the rows. Qt's widget views are not affected.

    The edit may destroy \a target, the model the view shows or the view
    itself: the row is then not expanded again, nor when the view was given
    another model meanwhile. An error thrown by \a edit is thrown on to the
    caller, after the row is expanded again.

    A null \a view calls \a edit alone. A \a view that is no TreeView (it
    lacks \c model, \c rowAtIndex(), \c isExpanded(), \c collapse() or
    \c expand()) is warned about, and \a edit is called without it. An
    \a edit that is not a function is warned about, nothing is called and
    the result is \c undefined.
*/
QJSValue TreeEditingSingleton::editInView(QObject *view, TreeNode *target, const QJSValue &edit)
{
    if (!edit.isCallable()) {
        qCWarning(lcPlModelsEditing, "TreeEditing.editInView: the edit is not a function; nothing is done");
        return {};
    }
    if (view && !TreeViewCollapse::isTreeView(view)) {
        qCWarning(lcPlModelsEditing, "TreeEditing.editInView: a %s is no TreeView; the edit runs without it",
                  view->metaObject()->className());
        view = nullptr;
    }
    QJSValue result;
    {
        const TreeViewCollapse collapse(view, target);
        result = edit.call();
    }
    if (result.isError()) {
        if (QJSEngine *engine = qjsEngine(this))
            engine->throwError(result);
    }
    return result;
}

/*!
    \qmlmethod string TreeEditing::toJson(object source)
    \a source (a model, or a node with its subtree) as JSON text; an empty
    string when it cannot be written (see errorString).
*/
QString TreeEditingSingleton::toJson(QObject *source)
{
    TreeJsonWriter writer;
    QJsonDocument document;
    if (auto *model = qobject_cast<TreeModel *>(source))
        document = writer.write(model);
    else if (auto *node = qobject_cast<TreeNode *>(source))
        document = writer.write(node);
    setErrorString(document.isNull() && writer.errorString().isEmpty() ? nothingToWrite(source) : writer.errorString());
    return document.isNull() ? QString() : QString::fromUtf8(document.toJson(QJsonDocument::Indented));
}

/*!
    \qmlmethod list TreeEditing::fromJson(string json, object parent, int row, Component component)
    Reads \a json, inserts its nodes under \a parent at \a row in one
    insertion and returns them as an array; instances of \a component when
    given. An empty array and errorString tell of a refused document, which
    leaves \a parent unchanged.
*/
QJSValue TreeEditingSingleton::fromJson(const QString &json, QObject *parent, int row, QQmlComponent *component)
{
    TreeJsonReader reader;
    configure(&reader, component);
    const QList<TreeNode *> made = reader.readData(json.toUtf8(), parentNode(parent), row);
    setErrorString(reader.errorString());
    return array(made);
}

/*!
    \qmlmethod bool TreeEditing::save(object source, var file)
    Writes \a source (a model, or a node with its subtree) to \a file and
    answers whether that succeeded. \a file is a url or a string, as for
    open(); only local files can be written.

    The save is atomic: the document goes to a temporary file beside
    \a file, which replaces it only once every byte is written. When
    anything fails (a full disk, no permission, a resource or a remote URL,
    which cannot be written) it returns false, the file keeps the bytes it
    had, and errorString says why.
*/
bool TreeEditingSingleton::save(QObject *source, const QVariant &file)
{
    QString fileName;
    QString problem;
    if (!TreeJsonLocation::fileName(file, &fileName, &problem)) {
        setErrorString(QStringLiteral("not saved: %1").arg(problem));
        return false;
    }
    TreeJsonWriter writer;
    bool saved = false;
    if (auto *model = qobject_cast<TreeModel *>(source))
        saved = writer.writeFile(model, fileName);
    else if (auto *node = qobject_cast<TreeNode *>(source))
        saved = writer.writeFile(node, fileName);
    setErrorString(saved ? QString() : writer.errorString().isEmpty() ? nothingToWrite(source) : writer.errorString());
    return saved;
}

/*!
    \qmlmethod list TreeEditing::open(var file, object parent, int row, Component component)
    Reads \a file as fromJson() reads text: inserts its nodes under \a parent
    at \a row, instances of \a component when given, and returns them.
    \a file is a url (\c{file:} URLs for local files, \c{qrc:} URLs for
    resources) or a string: a string that begins with \c{file:} or
    \c{qrc:}, or with another scheme and \c{://}, is a URL; one that
    begins with \c{:/} is a resource path; any other string is a plain
    path, taken as it is (\c{100%.json}, \c{a b.json}).
    The limits maximumDepth, maximumNodeCount and maximumSize apply.
*/
QJSValue TreeEditingSingleton::open(const QVariant &file, QObject *parent, int row, QQmlComponent *component)
{
    QString fileName;
    QString problem;
    if (!TreeJsonLocation::fileName(file, &fileName, &problem)) {
        setErrorString(QStringLiteral("not opened: %1").arg(problem));
        return array({});
    }
    TreeJsonReader reader;
    configure(&reader, component);
    const QList<TreeNode *> made = reader.readFile(fileName, parentNode(parent), row);
    setErrorString(reader.errorString());
    return array(made);
}

// A job belongs to JavaScript, as any object made for a script, but lives
// at least while it runs, whether a script refers to it or not.
void TreeEditingSingleton::keepWhileRunning(QObject *job)
{
    QJSEngine *engine = qjsEngine(this);
    if (!engine) {
        job->setParent(this);
        return;
    }
    QJSEngine::setObjectOwnership(job, QJSEngine::JavaScriptOwnership);
    m_running.insert(job, engine->newQObject(job));
    const auto forget = [this, job](bool running) {
        if (!running)
            m_running.remove(job);
    };
    if (auto *reader = qobject_cast<TreeJsonAsyncReader *>(job))
        connect(reader, &TreeJsonAsyncReader::runningChanged, this, forget);
    else if (auto *writer = qobject_cast<TreeJsonAsyncWriter *>(job))
        connect(writer, &TreeJsonAsyncWriter::runningChanged, this, forget);
    connect(job, &QObject::destroyed, this, [this, job] { m_running.remove(job); });
}

/*!
    \qmlmethod TreeJsonAsyncReader TreeEditing::openAsync(var file, object parent, int row, Component component)
    Starts reading \a file as open() does, into \a parent at \a row with
    instances of \a component when given, without blocking the window, and
    returns the running read. The file is parsed on a worker thread and the
    nodes are made in slices of a few milliseconds between frames; they go
    into \a parent in one insertion at the end. The read reports its
    progress, ends with \c finished() or \c failed(errorString), and
    carries its own \c errorString; a read that fails or is canceled
    leaves \a parent unchanged. The errorString property of TreeEditing is
    left alone.

    \qml
    const reading = TreeEditing.openAsync(url, plan, -1, taskComponent)
    reading.finished.connect(() => console.log(reading.nodes.length))
    reading.failed.connect(error => console.warn(error))
    reading.cancel()                      // parent stays as it was
    \endqml
*/
TreeJsonAsyncReader *TreeEditingSingleton::openAsync(const QVariant &file, QObject *parent, int row,
                                                     QQmlComponent *component)
{
    auto *reader = new TreeJsonAsyncReader;
    keepWhileRunning(reader);
    configure(&reader->d_func()->reader, component);
    QString fileName;
    QString problem;
    if (TreeJsonLocation::fileName(file, &fileName, &problem))
        reader->readFile(fileName, parentNode(parent), row);
    else
        reader->d_func()->refuse(parentNode(parent), QStringLiteral("not opened: %1").arg(problem));
    return reader;
}

/*!
    \qmlmethod TreeJsonAsyncWriter TreeEditing::saveAsync(object source, var file)
    Starts writing \a source (a model, or a node with its subtree) to
    \a file as save() does, without blocking the window, and returns the
    running save. The values are read in slices between frames; the text is
    made and written on a worker thread, into a temporary file that replaces
    \a file only once all of it is written. The save reports its progress,
    ends with \c finished() or \c failed(errorString) and carries its own
    \c errorString; one that fails or is canceled leaves \a file as it
    was. Rows inserted, removed or moved under \a source while its values
    are read make the save fail.
*/
TreeJsonAsyncWriter *TreeEditingSingleton::saveAsync(QObject *source, const QVariant &file)
{
    auto *writer = new TreeJsonAsyncWriter;
    keepWhileRunning(writer);
    QString fileName;
    QString problem;
    if (!TreeJsonLocation::fileName(file, &fileName, &problem))
        writer->d_func()->refuse(QStringLiteral("not saved: %1").arg(problem));
    else if (auto *model = qobject_cast<TreeModel *>(source))
        writer->writeFile(model, fileName);
    else if (auto *node = qobject_cast<TreeNode *>(source))
        writer->writeFile(node, fileName);
    else
        writer->d_func()->refuse(QStringLiteral("%1: not saved, the file is unchanged: %2").arg(fileName, nothingToWrite(source)));
    return writer;
}

/*!
    \qmlproperty string TreeEditing::errorString
    Why the last toJson(), fromJson(), save() or open() failed; empty after
    one that succeeded. The property is shared: each of these calls sets it.
*/
QString TreeEditingSingleton::errorString() const
{
    return m_errorString;
}

/*!
    \qmlproperty int TreeEditing::maximumDepth
    The number of tree levels that fromJson() and open() read at most; 400
    unless set. A deeper document is refused.
*/
int TreeEditingSingleton::maximumDepth() const
{
    return m_limits.maximumDepth;
}

void TreeEditingSingleton::setMaximumDepth(int depth)
{
    if (m_limits.maximumDepth == depth)
        return;
    m_limits.maximumDepth = depth;
    Q_EMIT limitsChanged();
}

/*!
    \qmlproperty real TreeEditing::maximumNodeCount
    The number of nodes that one fromJson() or open() makes at most;
    1000000 unless set. A document with more is refused.
*/
double TreeEditingSingleton::maximumNodeCount() const
{
    return double(m_limits.maximumNodeCount);
}

void TreeEditingSingleton::setMaximumNodeCount(double count)
{
    const qint64 limit = wholeLimit(count);
    if (m_limits.maximumNodeCount == limit)
        return;
    m_limits.maximumNodeCount = limit;
    Q_EMIT limitsChanged();
}

/*!
    \qmlproperty real TreeEditing::maximumSize
    The size in bytes of the largest text (in UTF-8) or file that fromJson()
    and open() read; 64 MiB (67108864) unless set. A larger file is refused
    before it is read. Any number from 2^63 on stands for the largest 64-bit
    size.
*/
double TreeEditingSingleton::maximumSize() const
{
    return double(m_limits.maximumSize);
}

void TreeEditingSingleton::setMaximumSize(double bytes)
{
    const qint64 limit = wholeLimit(bytes);
    if (m_limits.maximumSize == limit)
        return;
    m_limits.maximumSize = limit;
    Q_EMIT limitsChanged();
}

// A number from QML as a limit: whole, from 0 up to the largest qint64,
// which every number beyond it means.
qint64 TreeEditingSingleton::wholeLimit(double value)
{
    if (!(value > 0))
        return 0;
    if (value >= 9223372036854775807.0)
        return std::numeric_limits<qint64>::max();
    return qint64(value);
}

// Why nothing was written for source, which is no model and no node.
QString TreeEditingSingleton::nothingToWrite(const QObject *source)
{
    if (!source)
        return QStringLiteral("nothing to write: the source is null");
    return QStringLiteral("nothing to write: a %1 is neither a TreeModel nor a TreeNode")
            .arg(QString::fromLatin1(source->metaObject()->className()));
}

} // namespace Pl
