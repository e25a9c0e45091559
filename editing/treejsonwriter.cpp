// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "treejsonwriter.h"
#include "treejsonwriter_p.h"
#include "treeundoregistry_p.h"
#include "editinglogging_p.h"
#include "treejsontext_p.h"

#include <treemodel.h>
#include <treenode.h>

#include <QtCore/qsavefile.h>
#include <QtCore/qvarlengtharray.h>

#include <algorithm>

namespace Pl {

void TreeJsonWriterPrivate::reset()
{
    errorString.clear();
    warnings.clear();
}

// Starts a write of the trees of nodes: the roles they are written under.
void TreeJsonWriterPrivate::begin(const QList<TreeNode *> &nodes)
{
    reset();
    roleNames = TreeJsonValues::roleNamesFor(nodes.isEmpty() ? nullptr : nodes.constFirst());
    roleOrder = roleNames.keys();
    std::sort(roleOrder.begin(), roleOrder.end());
    roleNameTexts.clear();
    for (int role : std::as_const(roleOrder))
        roleNameTexts.append(QString::fromUtf8(roleNames.value(role)));
}

QJsonDocument TreeJsonWriterPrivate::assemble(const QByteArrayList &roles, const QJsonArray &nodes)
{
    QJsonArray roleList;
    for (const QByteArray &role : roles)
        roleList.append(QString::fromUtf8(role));
    QJsonObject top;
    top.insert(QStringLiteral("format"), TreeJsonValues::formatVersion);
    top.insert(QStringLiteral("roles"), roleList);
    top.insert(QStringLiteral("nodes"), nodes);
    return QJsonDocument(top);
}

void TreeJsonWriterPrivate::finishNode(QJsonObject *object, const QJsonObject &values, const QJsonArray &children)
{
    if (!values.isEmpty())
        object->insert(QStringLiteral("values"), values);
    if (!children.isEmpty())
        object->insert(QStringLiteral("children"), children);
}

bool TreeJsonWriterPrivate::tooDeep(int depth, const TreeJsonPlace &place)
{
    if (depth <= maximumDepth)
        return false;
    errorString = QStringLiteral("%1: the tree is deeper than %2 levels").arg(place.toString()).arg(maximumDepth);
    return true;
}

QJsonDocument TreeJsonWriterPrivate::document(const QByteArrayList &roles, const QList<TreeNode *> &nodes)
{
    begin(nodes);
    QJsonArray written;
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        QJsonObject object;
        if (!writeNode(nodes.at(i), 1, TreeJsonPlace{nullptr, i}, &object))
            return {};
        written.append(object);
    }
    return assemble(roles, written);
}

bool TreeJsonWriterPrivate::writeNode(const TreeNode *node, int depth, const TreeJsonPlace &place,
                                      QJsonObject *object)
{
    if (tooDeep(depth, place))
        return false;
    const QJsonObject nodeValues = values(node, place);
    const QList<TreeNode *> children = node->childNodes();
    QJsonArray written;
    for (qsizetype i = 0; i < children.size(); ++i) {
        QJsonObject child;
        if (!writeNode(children.at(i), depth + 1, TreeJsonPlace{&place, i}, &child))
            return false;
        written.append(child);
    }
    finishNode(object, nodeValues, written);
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
        warnLeftOut(place, name, problem);
    }
    return object;
}

/*
    The document goes to a temporary file beside the target, which takes the
    target's place only once every byte of it is written and flushed: a full
    disk, a file size limit or a lost permission leave the old file as it
    was, and the temporary one is removed.
*/
/*
    The document as text, written straight from the nodes: the bytes of
    document(roles, nodes).toJson(QJsonDocument::Indented), and the same
    warnings, without making the document.
*/
bool TreeJsonWriterPrivate::documentText(const QByteArrayList &roles, const QList<TreeNode *> &nodes, QByteArray *text)
{
    begin(nodes);
    text->append("{\n", 2);
    TreeJsonText::appendKey(text, u"format", 1);
    text->append(QByteArray::number(TreeJsonValues::formatVersion));
    text->append(",\n", 2);
    TreeJsonText::appendKey(text, u"nodes", 1);
    text->append("[\n", 2);
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        if (!nodeText(nodes.at(i), 1, TreeJsonPlace{nullptr, i}, text))
            return false;
        text->append(i + 1 < nodes.size() ? ",\n" : "\n");
    }
    TreeJsonText::appendIndent(text, 1);
    text->append("],\n", 3);
    TreeJsonText::appendKey(text, u"roles", 1);
    text->append("[\n", 2);
    for (qsizetype i = 0; i < roles.size(); ++i) {
        TreeJsonText::appendIndent(text, 2);
        TreeJsonText::appendString(text, QString::fromUtf8(roles.at(i)));
        text->append(i + 1 < roles.size() ? ",\n" : "\n");
    }
    TreeJsonText::appendIndent(text, 1);
    text->append("]\n}\n", 4);
    return true;
}

// A node's object, its brace at twice its depth: its children (the key
// sorts first), then its values, which are read before the children, as
// writeNode() reads them.
bool TreeJsonWriterPrivate::nodeText(const TreeNode *node, int depth, const TreeJsonPlace &place, QByteArray *text)
{
    if (tooDeep(depth, place))
        return false;
    const int level = 2 * depth;
    if (valueTexts.size() < depth)
        valueTexts.resize(depth);
    QByteArray &values = valueTexts[depth - 1];
    values.clear();
    valuesText(node, place, level + 1, &values);
    TreeJsonText::appendIndent(text, level);
    text->append("{\n", 2);
    const qsizetype count = node->childCount();
    if (count > 0) {
        TreeJsonText::appendKey(text, u"children", level + 1);
        text->append("[\n", 2);
        for (qsizetype i = 0; i < count; ++i) {
            if (!nodeText(node->childNode(i), depth + 1, TreeJsonPlace{&place, i}, text))
                return false;
            text->append(i + 1 < count ? ",\n" : "\n");
        }
        TreeJsonText::appendIndent(text, level + 1);
        text->append(valueTexts.at(depth - 1).isEmpty() ? "]\n" : "],\n");
    }
    text->append(valueTexts.at(depth - 1));
    TreeJsonText::appendIndent(text, level);
    text->append('}');
    return true;
}

// The "values" member at level with its line end, or nothing: the values
// converted in role order, as values() converts them, then written in the
// order of their names, which is the order of a QJsonObject's keys.
void TreeJsonWriterPrivate::valuesText(const TreeNode *node, const TreeJsonPlace &place, int level, QByteArray *text)
{
    struct Piece
    {
        const QString *name;
        qsizetype start;
        qsizetype end;
    };
    QVarLengthArray<Piece, 16> pieces;
    pieceText.clear();
    for (qsizetype r = 0; r < roleOrder.size(); ++r) {
        const QString &name = roleNameTexts.at(r);
        if (name.isEmpty())
            continue;
        const QVariant value = node->data(roleOrder.at(r));
        if (!value.isValid()
            || std::any_of(pieces.cbegin(), pieces.cend(), [&name](const Piece &piece) { return *piece.name == name; })) {
            continue;
        }
        const qsizetype start = pieceText.size();
        QString problem;
        if (TreeJsonText::appendVariant(&pieceText, value, level + 1, &problem)) {
            pieces.append(Piece{&name, start, pieceText.size()});
            continue;
        }
        pieceText.truncate(start);
        warnLeftOut(place, name, problem);
    }
    if (pieces.isEmpty())
        return;
    std::sort(pieces.begin(), pieces.end(), [](const Piece &a, const Piece &b) { return *a.name < *b.name; });
    TreeJsonText::appendKey(text, u"values", level);
    text->append("{\n", 2);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        TreeJsonText::appendKey(text, *pieces.at(i).name, level + 1);
        text->append(pieceText.constData() + pieces.at(i).start, pieces.at(i).end - pieces.at(i).start);
        text->append(i + 1 < pieces.size() ? ",\n" : "\n");
    }
    TreeJsonText::appendIndent(text, level);
    text->append("}\n", 2);
}

void TreeJsonWriterPrivate::warnLeftOut(const TreeJsonPlace &place, const QString &name, const QString &problem)
{
    const QString warning = QStringLiteral("%1: \"%2\" left out: %3").arg(place.toString(), name, problem);
    qCWarning(lcPlModelsEditing).noquote() << "TreeJsonWriter:" << warning;
    warnings.append(warning);
}

bool TreeJsonWriterPrivate::saveNodes(const QByteArrayList &roles, const QList<TreeNode *> &nodes,
                                      const QString &fileName)
{
    if (!TreeJsonText::matchesQt())
        return saveFile(document(roles, nodes), fileName);
    QByteArray text;
    if (!documentText(roles, nodes, &text))
        return failToSave(fileName, errorString);
    return saveText(text, fileName);
}

bool TreeJsonWriterPrivate::saveFile(const QJsonDocument &document, const QString &fileName)
{
    if (document.isNull())
        return failToSave(fileName, errorString.isEmpty() ? QStringLiteral("nothing to write") : errorString);
    return saveText(document.toJson(QJsonDocument::Indented), fileName);
}

// The text goes to a temporary file that replaces fileName once all of it
// is written. With hooks (a save on a worker thread), it is written in
// blocks, each told to hooks, which may stop the save before the commit.
bool TreeJsonWriterPrivate::saveText(const QByteArray &text, const QString &fileName, const SaveHooks *hooks)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return failToSave(fileName, file.errorString());
    const qint64 block = hooks ? 1024 * 1024 : text.size();
    // A write that stops short tells no reason; the next one does (a full
    // disk, a file size limit).
    qint64 written = 0;
    while (written < text.size()) {
        const qint64 got = file.write(text.constData() + written, qMin(block, text.size() - written));
        if (got <= 0)
            break;
        written += got;
        if (hooks && !hooks->written(written, text.size()))
            return failToSave(fileName, QStringLiteral("the save was canceled"));
    }
    if (written != text.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return failToSave(fileName, QStringLiteral("%1 of %2 bytes written: %3").arg(written).arg(text.size()).arg(reason));
    }
    if (hooks && !hooks->mayCommit(&file))
        return failToSave(fileName, errorString.isEmpty() ? QStringLiteral("the save was canceled") : errorString);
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
    if (!model) {
        d_record->reset();
        return d_record->failToSave(fileName, QStringLiteral("nothing to write"));
    }
    if (!d_record->saveNodes(model->roles(), model->rootNode()->childNodes(), fileName))
        return false;
    TreeUndoRegistry::markSaved(model);
    return true;
}

/*!
    \overload
    Writes \a node with its subtree to the file \a fileName.
*/
bool TreeJsonWriter::writeFile(const TreeNode *node, const QString &fileName)
{
    if (!node) {
        d_record->reset();
        return d_record->failToSave(fileName, QStringLiteral("nothing to write"));
    }
    const TreeModel *model = node->model();
    return d_record->saveNodes(model ? model->roles() : QByteArrayList(), {const_cast<TreeNode *>(node)}, fileName);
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
