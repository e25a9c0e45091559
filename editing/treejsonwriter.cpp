// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "treejsonwriter.h"
#include "treejsonwriter_p.h"
#include "editinglogging_p.h"

#include <treemodel.h>
#include <treenode.h>

#include <QtCore/qsavefile.h>

#include <algorithm>

namespace Pl {

void TreeJsonWriterPrivate::reset()
{
    errorString.clear();
    warnings.clear();
}

QJsonDocument TreeJsonWriterPrivate::document(const QByteArrayList &roles, const QList<TreeNode *> &nodes)
{
    reset();
    roleNames = TreeJsonValues::roleNamesFor(nodes.isEmpty() ? nullptr : nodes.constFirst());
    roleOrder = roleNames.keys();
    std::sort(roleOrder.begin(), roleOrder.end());

    QJsonArray written;
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        QJsonObject object;
        if (!writeNode(nodes.at(i), 1, TreeJsonPlace{nullptr, i}, &object))
            return {};
        written.append(object);
    }
    QJsonArray roleList;
    for (const QByteArray &role : roles)
        roleList.append(QString::fromUtf8(role));
    QJsonObject top;
    top.insert(QStringLiteral("format"), TreeJsonValues::formatVersion);
    top.insert(QStringLiteral("roles"), roleList);
    top.insert(QStringLiteral("nodes"), written);
    return QJsonDocument(top);
}

bool TreeJsonWriterPrivate::writeNode(const TreeNode *node, int depth, const TreeJsonPlace &place,
                                      QJsonObject *object)
{
    if (depth > maximumDepth) {
        errorString = QStringLiteral("%1: the tree is deeper than %2 levels").arg(place.toString()).arg(maximumDepth);
        return false;
    }
    const QJsonObject nodeValues = values(node, place);
    if (!nodeValues.isEmpty())
        object->insert(QStringLiteral("values"), nodeValues);
    const QList<TreeNode *> children = node->childNodes();
    if (children.isEmpty())
        return true;
    QJsonArray written;
    for (qsizetype i = 0; i < children.size(); ++i) {
        QJsonObject child;
        if (!writeNode(children.at(i), depth + 1, TreeJsonPlace{&place, i}, &child))
            return false;
        written.append(child);
    }
    object->insert(QStringLiteral("children"), written);
    return true;
}

QJsonObject TreeJsonWriterPrivate::values(const TreeNode *node, const TreeJsonPlace &place)
{
    QJsonObject object;
    for (int role : std::as_const(roleOrder)) {
        const QVariant value = node->data(role);
        const QString name = QString::fromUtf8(roleNames.value(role));
        if (!value.isValid() || name.isEmpty() || object.contains(name))
            continue;
        QJsonValue json;
        QString problem;
        if (TreeJsonValues::toJson(value, &json, &problem)) {
            object.insert(name, json);
            continue;
        }
        const QString warning = QStringLiteral("%1: \"%2\" left out: %3").arg(place.toString(), name, problem);
        qCWarning(lcPlModelsEditing).noquote() << "TreeJsonWriter:" << warning;
        warnings.append(warning);
    }
    return object;
}

/*
    The document goes to a temporary file beside the target, which takes the
    target's place only once every byte of it is written and flushed: a full
    disk, a file size limit or a lost permission leave the old file as it
    was, and the temporary one is removed.
*/
bool TreeJsonWriterPrivate::saveFile(const QJsonDocument &document, const QString &fileName)
{
    if (document.isNull())
        return failToSave(fileName, errorString.isEmpty() ? QStringLiteral("nothing to write") : errorString);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return failToSave(fileName, file.errorString());
    const QByteArray text = document.toJson(QJsonDocument::Indented);
    // A write that stops short tells no reason; the next one does (a full
    // disk, a file size limit).
    qint64 written = 0;
    while (written < text.size()) {
        const qint64 got = file.write(text.constData() + written, text.size() - written);
        if (got <= 0)
            break;
        written += got;
    }
    if (written != text.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return failToSave(fileName, QStringLiteral("%1 of %2 bytes written: %3").arg(written).arg(text.size()).arg(reason));
    }
    if (!file.commit())
        return failToSave(fileName, file.errorString());
    return true;
}

bool TreeJsonWriterPrivate::failToSave(const QString &fileName, const QString &reason)
{
    errorString = QStringLiteral("%1: not saved, the file is unchanged: %2").arg(fileName, reason);
    return false;
}

/*!
    \class Pl::TreeJsonWriter
    \inmodule PLModelsEditing
    \inheaderfile PLModels/TreeJsonWriter
    \brief The TreeJsonWriter class writes a model or a subtree to JSON.

    A document is an object with three keys: \c format, the version of the
    document format (1), \c roles, the model's custom role names
    (TreeModel::roles()), and \c nodes, the nodes written, each an object
    with \c values and \c children:

    \badcode
    {
        "format": 1,
        "roles": ["done", "priority"],
        "nodes": [
            { "values": { "display": "Prepare", "done": true, "priority": "normal" },
              "children": [ { "values": { "display": "Sign the lease" } } ] }
        ]
    }
    \endcode

    \c values holds, by role name, every role of the model's
    TreeModel::roleNames() for which the node has a value: the stored values
    and, for the custom roles, the values of the properties that answer
    them. A detached node has only the standard roles. Keys without a value
    are left out, as are \c values and \c children when empty.

    JSON holds strings, numbers, booleans, null, and lists and maps of them;
    TreeJsonReader reads them back equal (string lists come back as lists,
    hashes as maps, whole numbers as \c int or \c qlonglong). A QUrl is
    written as its encoded text, which a property of type QUrl reads back as
    a url. Any other value
    (a colour, a date, a byte array, a number that is not finite or lies
    beyond the 64-bit range) is left out with a warning, listed by
    warnings() and sent through the logging category
    \c pelorin.models.editing.

    A tree deeper than maximumDepth() is not written: the result is a null
    document and errorString() says why.

    The file docs/format.md of the sources describes the document key by
    key, for programs that write or read it.

    \sa TreeJsonReader
*/

/*!
    Constructs a writer.
*/
TreeJsonWriter::TreeJsonWriter()
    : d_record(new TreeJsonWriterPrivate)
{
}

/*!
    Destroys the writer.
*/
TreeJsonWriter::~TreeJsonWriter()
{
    delete d_record;
}

/*!
    Returns \a model as a document: its custom role names and its top-level
    rows with their subtrees.
*/
QJsonDocument TreeJsonWriter::write(const TreeModel *model)
{
    if (!model)
        return {};
    return d_record->document(model->roles(), model->rootNode()->childNodes());
}

/*!
    \overload
    Returns a document that holds \a node with its subtree, and the custom
    role names of the node's model.
*/
QJsonDocument TreeJsonWriter::write(const TreeNode *node)
{
    if (!node)
        return {};
    const TreeModel *model = node->model();
    return d_record->document(model ? model->roles() : QByteArrayList(), {const_cast<TreeNode *>(node)});
}

/*!
    Returns \a node with its subtree as one JSON object of a document's
    \c nodes list; an empty object when the tree is too deep.
*/
QJsonObject TreeJsonWriter::nodeObject(const TreeNode *node)
{
    const QJsonDocument document = write(node);
    return document.object().value(QStringLiteral("nodes")).toArray().at(0).toObject();
}

/*!
    Writes \a model to the file \a fileName and answers whether that
    succeeded. The document goes to a temporary file beside \a fileName,
    which replaces it only once every byte is written. When anything fails
    (a full disk, a file size limit, no permission, a tree too deep to
    write) the function returns false, \a fileName keeps the bytes it had
    (or stays absent), and errorString() says why, starting with the file
    name.
*/
bool TreeJsonWriter::writeFile(const TreeModel *model, const QString &fileName)
{
    return d_record->saveFile(write(model), fileName);
}

/*!
    \overload
    Writes \a node with its subtree to the file \a fileName.
*/
bool TreeJsonWriter::writeFile(const TreeNode *node, const QString &fileName)
{
    return d_record->saveFile(write(node), fileName);
}

/*!
    Returns the number of tree levels written at most; 400 unless set.
*/
int TreeJsonWriter::maximumDepth() const
{
    return d_record->maximumDepth;
}

/*!
    Sets the number of tree levels written at most to \a depth.
*/
void TreeJsonWriter::setMaximumDepth(int depth)
{
    d_record->maximumDepth = depth;
}

/*!
    Returns why the last write failed, or an empty string.
*/
QString TreeJsonWriter::errorString() const
{
    return d_record->errorString;
}

/*!
    Returns the values that the last write left out, one line each.
*/
QStringList TreeJsonWriter::warnings() const
{
    return d_record->warnings;
}

/*!
    \fn Pl::TreeJsonWriterPrivate *Pl::TreeJsonWriter::d_func()
    \internal
*/

/*!
    \fn const Pl::TreeJsonWriterPrivate *Pl::TreeJsonWriter::d_func() const
    \internal
*/

} // namespace Pl
