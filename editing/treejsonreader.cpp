// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "treejsonreader.h"
#include "treejsonreader_p.h"
#include "treejsonduplicatekeys_p.h"
#include "treejsonparser_p.h"
#include "editinglogging_p.h"
#include "treeediting.h"

#include <treemodel.h>
#include <treenode.h>

#include <QtCore/qfile.h>
#include <QtCore/qjsonarray.h>
#include <QtQml/qjsvalue.h>
#include <QtQml/qqmlcontext.h>
#include <QtQml/qqmlengine.h>

#include <cmath>

namespace Pl {

static const QString rolesKey = QStringLiteral("roles");
static const QString nodesKey = QStringLiteral("nodes");
static const QString valuesKey = QStringLiteral("values");
static const QString childrenKey = QStringLiteral("children");
static const QString formatKey = QStringLiteral("format");

bool TreeJsonReaderPrivate::fail(const QString &message)
{
    errorString = message;
    return false;
}

bool TreeJsonReaderPrivate::checkDocument(const QJsonValue &document, QByteArrayList *roles)
{
    if (!document.isObject())
        return fail(QStringLiteral("the document is %1, not an object").arg(TreeJsonValues::typeName(document)));
    const QJsonObject top = document.toObject();
    // A newer version may have keys of its own: the version is told first.
    if (!checkFormat(top.value(formatKey)))
        return false;
    for (auto it = top.constBegin(); it != top.constEnd(); ++it) {
        if (it.key() != rolesKey && it.key() != nodesKey && it.key() != formatKey)
            return fail(QStringLiteral("the document has an unknown key \"%1\"").arg(it.key()));
    }
    const QJsonValue roleList = top.value(rolesKey);
    if (!roleList.isUndefined()) {
        if (!roleList.isArray())
            return fail(QStringLiteral("\"roles\" is %1, not an array").arg(TreeJsonValues::typeName(roleList)));
        const QJsonArray names = roleList.toArray();
        for (qsizetype i = 0; i < names.size(); ++i) {
            if (!names.at(i).isString())
                return fail(QStringLiteral("roles[%1] is %2, not a string").arg(i).arg(TreeJsonValues::typeName(names.at(i))));
            roles->append(names.at(i).toString().toUtf8());
        }
    }
    const QJsonValue nodes = top.value(nodesKey);
    if (!nodes.isArray())
        return fail(QStringLiteral("\"nodes\" is %1, not an array").arg(TreeJsonValues::typeName(nodes)));
    const QJsonArray list = nodes.toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (!checkNode(list.at(i), 1, TreeJsonPlace{nullptr, i}))
            return false;
    }
    return true;
}

// A document without a version is of the first one, which is all that
// came before the key.
bool TreeJsonReaderPrivate::checkFormat(const QJsonValue &format)
{
    if (format.isUndefined())
        return true;
    const double version = format.toDouble();
    if (!format.isDouble() || !std::isfinite(version) || std::floor(version) != version || version < 1) {
        return fail(QStringLiteral("\"format\" is %1, not a version number (a whole number from 1 on)")
                            .arg(format.isDouble() ? QString::number(version) : TreeJsonValues::typeName(format)));
    }
    if (version > TreeJsonValues::formatVersion) {
        return fail(QStringLiteral("the document has format version %1, newer than version %2, the newest "
                                   "this reader knows; it needs a newer version of the library")
                            .arg(QString::number(version)).arg(TreeJsonValues::formatVersion));
    }
    return true;
}

bool TreeJsonReaderPrivate::checkNode(const QJsonValue &node, int depth, const TreeJsonPlace &place)
{
    const auto path = [&place] { return place.toString(); };
    if (depth > maximumDepth)
        return fail(QStringLiteral("%1: nodes nested deeper than %2 levels").arg(path()).arg(maximumDepth));
    if (++nodeCount > maximumNodeCount)
        return fail(QStringLiteral("%1: more than %2 nodes").arg(path()).arg(maximumNodeCount));
    if (!node.isObject())
        return fail(QStringLiteral("%1 is %2, not an object").arg(path(), TreeJsonValues::typeName(node)));
    const QJsonObject object = node.toObject();
    const QJsonValue values = object.value(valuesKey);
    const QJsonValue children = object.value(childrenKey);
    // Counting the known keys spares making a string of every key.
    if (object.size() > qsizetype(!values.isUndefined()) + qsizetype(!children.isUndefined())) {
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            if (it.key() != valuesKey && it.key() != childrenKey)
                return fail(QStringLiteral("%1 has an unknown key \"%2\"").arg(path(), it.key()));
        }
    }
    if (!values.isUndefined()) {
        if (!values.isObject())
            return fail(QStringLiteral("%1.values is %2, not an object").arg(path(), TreeJsonValues::typeName(values)));
        const QJsonObject map = values.toObject();
        for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
            // Only lists and maps can nest too deep.
            const QJsonValue value = it.value();
            if (!value.isArray() && !value.isObject())
                continue;
            QVariant unused;
            if (!TreeJsonValues::fromJson(value, &unused))
                return fail(QStringLiteral("%1.values.%2: lists or maps nested deeper than %3 levels")
                                    .arg(path(), it.key()).arg(TreeJsonValues::maximumValueNesting));
        }
    }
    if (children.isUndefined())
        return true;
    if (!children.isArray())
        return fail(QStringLiteral("%1.children is %2, not an array").arg(path(), TreeJsonValues::typeName(children)));
    const QJsonArray list = children.toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (!checkNode(list.at(i), depth + 1, TreeJsonPlace{&place, i}))
            return false;
    }
    return true;
}

// The names a value can be stored under: the standard roles and the custom
// roles of the target's model, or of the document when the model takes its
// names from it.
void TreeJsonReaderPrivate::nameRoles(TreeNode *parent, const QByteArrayList &documentRoles, bool adopt)
{
    roleNumbers.clear();
    const QHash<int, QByteArray> names = TreeJsonValues::roleNamesFor(parent);
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        if (it.key() < Qt::UserRole || !adopt)
            roleNumbers.insert(QString::fromUtf8(it.value()), it.key());
    }
    if (adopt) {
        int role = Qt::UserRole;
        for (const QByteArray &name : documentRoles)
            roleNumbers.insert(QString::fromUtf8(name), ++role);
    }
    // A standard name wins over a custom role of the same name.
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        if (it.key() < Qt::UserRole)
            roleNumbers.insert(QString::fromUtf8(it.value()), it.key());
    }
}

// A value of the plan tells its JSON kind by its type.
static bool isNumber(const QVariant &json)
{
    const int type = json.typeId();
    return type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Double;
}

static bool isWholeNumber(const QVariant &json)
{
    const double number = json.toDouble();
    return isNumber(json) && std::isfinite(number) && std::floor(number) == number;
}

/*
    A property takes a value only of its own kind: a boolean for a bool,
    a number for a number (a whole one for an integer), a string for a string
    or for a type that converts from one (a url, a colour); a var property
    takes anything. Nothing is converted across kinds, so "yes" never becomes
    true.
*/
bool TreeJsonReaderPrivate::convertForProperty(const QMetaProperty &property, const QVariant &json,
                                               QVariant *value, const TreeJsonPlace &place, const QString &key)
{
    const QMetaType type = property.metaType();
    const auto refuse = [&] {
        return fail(QStringLiteral("%1.values.%2 is %3, which the property %4 of type %5 does not take")
                            .arg(place.toString(), key, TreeJsonValues::kindName(json), QString::fromLatin1(property.name()),
                                 QString::fromLatin1(type.name())));
    };
    if (type == QMetaType::fromType<QVariant>() || type == QMetaType::fromType<QJSValue>()) {
        *value = json;
        return true;
    }
    if (property.isEnumType()) {
        if (!isWholeNumber(json))
            return refuse();
        *value = int(json.toDouble());
        return true;
    }
    switch (type.id()) {
    case QMetaType::Bool:
        if (json.typeId() != QMetaType::Bool)
            return refuse();
        *value = json;
        return true;
    case QMetaType::Double:
    case QMetaType::Float:
        if (!isNumber(json))
            return refuse();
        *value = json.toDouble();
        return value->convert(type) || refuse();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: {
        if (!isWholeNumber(json))
            return refuse();
        // As JSON holds it: a 64-bit integer, or a double.
        QVariant number = json.typeId() == QMetaType::Double ? QVariant(json.toDouble()) : QVariant(json.toLongLong());
        if (!number.convert(type) || number.toDouble() != json.toDouble())
            return refuse();
        *value = number;
        return true;
    }
    case QMetaType::QVariantList:
    case QMetaType::QVariantMap:
    case QMetaType::QStringList:
        *value = json;
        if (!value->convert(type) || (type.id() == QMetaType::QVariantMap) != (json.typeId() == QMetaType::QVariantMap))
            return refuse();
        return true;
    default:
        break;
    }
    if (json.typeId() != QMetaType::QString)
        return refuse();
    *value = json;
    return value->convert(type) || refuse();
}

// A writable property of the node's type takes the value; otherwise it is
// stored under the role of that name, or, for a name that is no role of the
// target, kept as a dynamic property of the same name, which answers the
// role once a model names it.
bool TreeJsonReaderPrivate::storeValue(TreeNode *node, const TreeJsonPlan &plan, const TreeJsonPlan::Value &value,
                                       const TreeJsonPlace &place)
{
    const int role = keyRoles[size_t(value.key)];
    const QString &key = plan.keys.at(value.key);
    // A plain node's properties of the standard roles (display and the
    // others) are setData() with their role, so the value goes there at once.
    if (role >= 0 && role < Qt::UserRole && node->metaObject() == &TreeNode::staticMetaObject) {
        node->setData(value.value, role);
        return true;
    }
    const int index = writablePropertyIndex(node->metaObject(), key);
    if (index >= 0) {
        const QMetaProperty property = node->metaObject()->property(index);
        QVariant converted;
        if (!convertForProperty(property, value.value, &converted, place, key))
            return false;
        if (!property.write(node, converted))
            return fail(QStringLiteral("%1.values.%2: the property refused the value").arg(place.toString(), key));
        return true;
    }
    if (role >= 0)
        node->setData(value.value, role);
    else if (!key.isEmpty())
        node->setProperty(key.toUtf8().constData(), value.value);
    return true;
}

/*
    The writable property of meta named key, or -1. Plain nodes all share
    one class, whose answers are kept for the read; the instances of a
    component each bring a meta-object of their own.
*/
int TreeJsonReaderPrivate::writablePropertyIndex(const QMetaObject *meta, const QString &key)
{
    const auto look = [meta, &key] {
        const int index = meta->indexOfProperty(key.toUtf8().constData());
        return index >= 0 && meta->property(index).isWritable() ? index : -1;
    };
    if (meta != &TreeNode::staticMetaObject)
        return look();
    const auto known = plainProperties.constFind(key);
    if (known != plainProperties.constEnd())
        return known.value();
    return *plainProperties.insert(key, look());
}

TreeNode *TreeJsonReaderPrivate::instantiate(QObject *owner, const TreeJsonPlan &plan,
                                             const TreeJsonPlan::Node &planned, const TreeJsonPlace &place)
{
    if (!component)
        return new TreeNode(owner);
    QQmlContext *context = component->creationContext();
    if (!context && component->engine())
        context = component->engine()->rootContext();
    QObject *object = component->beginCreate(context);
    if (!object) {
        fail(QStringLiteral("%1: the component made no object: %2").arg(place.toString(), component->errorString()));
        return nullptr;
    }
    auto *node = qobject_cast<TreeNode *>(object);
    if (!node) {
        component->completeCreate();
        delete object;
        fail(QStringLiteral("%1: the component makes no TreeNode").arg(place.toString()));
        return nullptr;
    }
    object->setParent(owner);

    // Properties of the type are set as initial values, so that they take
    // the place of the bindings the type declares.
    QVariantMap initial;
    const QMetaObject *meta = node->metaObject();
    for (qsizetype i = planned.firstValue; i < planned.firstValue + planned.valueCount; ++i) {
        const TreeJsonPlan::Value &value = plan.values.at(i);
        const QString &key = plan.keys.at(value.key);
        const int index = meta->indexOfProperty(key.toUtf8().constData());
        if (index < 0 || !meta->property(index).isWritable())
            continue;
        QVariant converted;
        if (!convertForProperty(meta->property(index), value.value, &converted, place, key)) {
            component->completeCreate();
            delete node;
            return nullptr;
        }
        initial.insert(key, converted);
    }
    component->setInitialProperties(node, initial);
    component->completeCreate();
    return node;
}

// One node with its values, without its children.
TreeNode *TreeJsonReaderPrivate::makeOneNode(const TreeJsonPlan &plan, const TreeJsonPlan::Node &planned,
                                             QObject *owner, const TreeJsonPlace &place)
{
    TreeNode *node = instantiate(owner, plan, planned, place);
    if (!node)
        return nullptr;
    for (qsizetype i = planned.firstValue; i < planned.firstValue + planned.valueCount; ++i) {
        const TreeJsonPlan::Value &value = plan.values.at(i);
        if (component && writablePropertyIndex(node->metaObject(), plan.keys.at(value.key)) >= 0)
            continue;
        if (!storeValue(node, plan, value, place)) {
            delete node;
            return nullptr;
        }
    }
    return node;
}

bool TreeJsonReaderPrivate::buildStep(Build *build, QObject *topOwner, TreeNode **top)
{
    Q_ASSERT(!build->isDone());
    while (!build->levels.empty() && build->levels.back().remaining == 0)
        build->levels.pop_back();
    Build::Level *level = build->levels.empty() ? nullptr : &build->levels.back();
    TreeNode *parent = level ? level->node.data() : nullptr;
    if (level && !parent)
        return fail(QStringLiteral("%1: deleted while the read made its children").arg(level->place.toString()));
    TreeJsonPlace place{nullptr, build->nextTopRow};
    if (level) {
        place = TreeJsonPlace{&level->place, level->nextRow++};
        --level->remaining;
    } else {
        ++build->nextTopRow;
    }
    const TreeJsonPlan::Node &planned = build->plan->nodes.at(build->next++);
    TreeNode *node = makeOneNode(*build->plan, planned, parent ? static_cast<QObject *>(parent) : topOwner, place);
    if (!node)
        return false;
    if (parent)
        parent->insertNode(node, -1);
    else
        *top = node;
    if (planned.childCount > 0)
        build->levels.push_back(Build::Level{node, place, planned.childCount, 0});
    return true;
}

/*
    What the file holds, checked against the limit by its size before
    anything is read, so that memory is never sized by the limit. A device
    without a size is read in blocks until it ends or passes the limit.
*/
bool TreeJsonReaderPrivate::readWholeFile(const QString &fileName, QByteArray *json)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    const auto tooLarge = [this] { return fail(QStringLiteral("larger than %1 bytes").arg(maximumSize)); };
    if (file.size() > maximumSize)
        return tooLarge();
    if (!file.isSequential() && file.size() > 0) {
        *json = file.readAll();
    } else {
        constexpr qint64 blockSize = 64 * 1024;
        for (QByteArray block = file.read(blockSize); !block.isEmpty(); block = file.read(blockSize)) {
            if (block.size() > maximumSize - json->size())
                return tooLarge();
            json->append(block);
        }
    }
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    // The file may have grown since its size was asked.
    if (json->size() > maximumSize)
        return tooLarge();
    return true;
}

// The text as a document, refused when larger than the limit, no JSON, or
// with a key given twice in one object.
bool TreeJsonReaderPrivate::parse(const QByteArray &json, QJsonValue *document)
{
    if (json.size() > maximumSize)
        return fail(QStringLiteral("the text is larger than %1 bytes").arg(maximumSize));
    QJsonParseError error;
    const QJsonDocument parsed = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        return fail(QStringLiteral("no JSON at offset %1: %2").arg(error.offset).arg(error.errorString()));
    const QString duplicate = TreeJsonDuplicateKeys::find(json);
    if (!duplicate.isEmpty())
        return fail(QStringLiteral("%1: the key is given twice in one object").arg(duplicate));
    if (!parsed.isObject())
        return fail(QStringLiteral("the document is no JSON object"));
    *document = parsed.object();
    return true;
}

// Names the roles for a read of plan into parent.
void TreeJsonReaderPrivate::prepare(TreeNode *parent, const TreeJsonPlan &plan)
{
    TreeModel *model = TreeEditing::isRootNode(parent) ? parent->model() : nullptr;
    adoptRoles = model && model->roles().isEmpty() && !plan.roles.isEmpty();
    nameRoles(parent, plan.roles, adoptRoles);
    keyRoles.clear();
    keyRoles.reserve(size_t(plan.keys.size()));
    for (const QString &key : plan.keys)
        keyRoles.push_back(roleNumbers.value(key, -1));
}

// The made nodes go into parent in one insertion, the model taking the
// document's role names first when it has none; false, with made emptied
// and its nodes deleted, when the insertion is refused.
bool TreeJsonReaderPrivate::commit(QList<TreeNode *> *made, TreeNode *parent, qsizetype row,
                                   const QByteArrayList &documentRoles)
{
    TreeModel *model = adoptRoles ? parent->model() : nullptr;
    if (model)
        model->setRoles(documentRoles);
    if (made->isEmpty())
        return true;
    if (!insertMade(parent, row, made)) {
        if (model)
            model->setRoles({});
        return false;
    }
    return true;
}

QList<TreeNode *> TreeJsonReaderPrivate::read(const QJsonValue &document, TreeNode *parent, qsizetype row)
{
    errorString.clear();
    nodeCount = 0;
    if (!parent) {
        fail(QStringLiteral("no node to read into"));
        return {};
    }
    QByteArrayList documentRoles;
    if (!checkDocument(document, &documentRoles))
        return {};
    return readPlan(TreeJsonPlan::fromDocument(document, documentRoles), parent, row);
}

QList<TreeNode *> TreeJsonReaderPrivate::readPlan(const TreeJsonPlan &plan, TreeNode *parent, qsizetype row)
{
    prepare(parent, plan);
    Build build;
    build.plan = &plan;
    QList<TreeNode *> made;
    made.reserve(plan.topCount);
    while (!build.isDone()) {
        TreeNode *top = nullptr;
        if (!buildStep(&build, parent, &top)) {
            qDeleteAll(made);
            return {};
        }
        if (top)
            made.append(top);
    }
    if (!commit(&made, parent, row, plan.roles))
        return {};
    return made;
}

/*
    Nearly every text read is a document that the parser takes in one pass.
    One that it refuses is read again the thorough way, with Qt's parser and
    the checks of a document object, which find the first fault in the order
    they always have and word it; that way the message does not depend on
    which way the text took.
*/
bool TreeJsonReaderPrivate::planText(const QByteArray &json, bool hasTarget, TreeJsonPlan *plan)
{
    nodeCount = 0;
    if (json.size() > maximumSize)
        return fail(QStringLiteral("the text is larger than %1 bytes").arg(maximumSize));
    if (TreeJsonParser(limits()).parse(json, plan)) {
        nodeCount = plan->nodes.size();
        return hasTarget || fail(QStringLiteral("no node to read into"));
    }
    QJsonValue document;
    if (!parse(json, &document))
        return false;
    if (!hasTarget)
        return fail(QStringLiteral("no node to read into"));
    QByteArrayList roles;
    if (!checkDocument(document, &roles))
        return false;
    qCWarning(lcPlModelsEditing, "TreeJsonReader: the fast parser refused a document that the checks take; "
                                 "it is read from its QJsonDocument");
    *plan = TreeJsonPlan::fromDocument(document, roles);
    return true;
}

/*
    The core refuses an insertion while the target's model announces a
    change (a slot of rowsAboutToBeRemoved() that reads a document, for
    instance), and the slots of the insertion's own announcement may delete
    nodes on their way in: only the nodes that stand in a tree afterwards
    are handed back, and a refused read leaves none of the made nodes
    behind.
*/
bool TreeJsonReaderPrivate::insertMade(TreeNode *parent, qsizetype row, QList<TreeNode *> *made)
{
    const QList<QPointer<TreeNode>> guarded(made->cbegin(), made->cend());
    parent->insertNodes(*made, row);
    made->clear();
    for (TreeNode *node : guarded) {
        if (node && node->parentNode())
            made->append(node);
    }
    if (!made->isEmpty())
        return true;
    for (const QPointer<TreeNode> &node : guarded)
        delete node.data();
    return fail(QStringLiteral("the nodes could not be inserted: the target's model is announcing a change, "
                               "or the target was deleted meanwhile"));
}

/*!
    \class Pl::TreeJsonReader
    \inmodule PLModelsEditing
    \inheaderfile PLModels/TreeJsonReader
    \brief The TreeJsonReader class reads trees that TreeJsonWriter wrote
    and inserts them into a node or a model.

    A read checks the whole document first, makes its nodes as a detached
    tree, and inserts the top-level ones into the target in one insertion,
    announced as one block of rows; what fails leaves the target as it was,
    and errorString() names the place in the document and the reason.
    Documents come from anywhere, so the reader refuses: text that is no
    JSON, keys and types other than those TreeJsonWriter writes, a key given
    twice in one object, a \c format version newer than 1 (a document
    without one is of version 1), nodes nested deeper than maximumDepth(),
    more nodes than maximumNodeCount(), text and files larger than
    maximumSize(), values nested deeper than 32 levels. A read made while
    the target's model announces a change (from a slot of its
    rowsAboutToBeRemoved() signal, for instance) cannot insert and is
    refused too, leaving none of the nodes it made.

    Nodes are plain TreeNode objects, or instances of component() when one
    is set. Each node's QObject parent is its parent in the tree, and that of
    the top-level nodes the target node (a model's root node for top-level
    rows), so a removed subtree goes with its top node.

    Each key of a node's \c values is stored like this: a writable property
    of the node's type of that name takes the value (as an initial property
    of a component, in place of its binding), if the value is of the
    property's kind; a value of another kind is an error. Otherwise the value
    is stored under the role of that name in the target's model. A name that
    the model does not know is kept as a dynamic property, which answers the
    role once the model names it. Reading into a model without custom role
    names gives the model the document's \c roles.

    \sa TreeJsonWriter
*/

/*!
    Constructs a reader that makes plain TreeNode objects.
*/
TreeJsonReader::TreeJsonReader()
    : d_record(new TreeJsonReaderPrivate)
{
}

/*!
    Destroys the reader.
*/
TreeJsonReader::~TreeJsonReader()
{
    delete d_record;
}

/*!
    Reads \a document, inserts its nodes into \a parent's children at
    \a row (the end by default; a model's root node for top-level rows) and
    returns them; returns an empty list, leaving \a parent unchanged, when
    the document is refused. A QJsonDocument keeps only the last of keys
    that its text gave twice; readData() and readFile() refuse such text.
*/
QList<TreeNode *> TreeJsonReader::read(const QJsonDocument &document, TreeNode *parent, qsizetype row)
{
    if (!document.isObject()) {
        d_record->errorString.clear();
        d_record->fail(QStringLiteral("the document is no JSON object"));
        return {};
    }
    return d_record->read(document.object(), parent, row);
}

/*!
    \overload
    Reads the document object \a document.
*/
QList<TreeNode *> TreeJsonReader::read(const QJsonValue &document, TreeNode *parent, qsizetype row)
{
    return d_record->read(document, parent, row);
}

/*!
    Parses the JSON text \a json and reads it as read() does, into
    \a parent's children at \a row.
*/
QList<TreeNode *> TreeJsonReader::readData(const QByteArray &json, TreeNode *parent, qsizetype row)
{
    d_record->errorString.clear();
    TreeJsonPlan plan;
    if (!d_record->planText(json, parent != nullptr, &plan))
        return {};
    return d_record->readPlan(plan, parent, row);
}

/*!
    Reads the file \a fileName as readData() does, into \a parent's children
    at \a row. \a fileName is a path, or a resource path such as
    \c{:/plans/plan.json}. A file larger than maximumSize() is refused
    without being read; one that does not tell its size (a pipe) is read up
    to the limit.
*/
QList<TreeNode *> TreeJsonReader::readFile(const QString &fileName, TreeNode *parent, qsizetype row)
{
    d_record->errorString.clear();
    QByteArray json;
    if (!d_record->readWholeFile(fileName, &json)) {
        d_record->errorString.prepend(fileName + QStringLiteral(": "));
        return {};
    }
    const QList<TreeNode *> made = readData(json, parent, row);
    if (hasError())
        d_record->errorString.prepend(fileName + QStringLiteral(": "));
    return made;
}

/*!
    Returns the component whose instances the reader makes, or null for
    plain TreeNode objects.
*/
QQmlComponent *TreeJsonReader::component() const
{
    return d_record->component;
}

/*!
    Makes the reader create instances of \a component, which must make
    TreeNode objects; null makes plain TreeNode objects.
*/
void TreeJsonReader::setComponent(QQmlComponent *component)
{
    d_record->component = component;
}

/*!
    Returns the number of tree levels read at most; 400 unless set.
*/
int TreeJsonReader::maximumDepth() const
{
    return d_record->maximumDepth;
}

/*!
    Sets the number of tree levels read at most to \a depth.
*/
void TreeJsonReader::setMaximumDepth(int depth)
{
    d_record->maximumDepth = depth;
}

/*!
    Returns the number of nodes one read makes at most; 1000000 unless set.
*/
qsizetype TreeJsonReader::maximumNodeCount() const
{
    return d_record->maximumNodeCount;
}

/*!
    Sets the number of nodes one read makes at most to \a count.
*/
void TreeJsonReader::setMaximumNodeCount(qsizetype count)
{
    d_record->maximumNodeCount = count;
}

/*!
    Returns the size in bytes of the largest text or file read; 64 MiB
    unless set.
*/
qint64 TreeJsonReader::maximumSize() const
{
    return d_record->maximumSize;
}

/*!
    Sets the size of the largest text or file read to \a bytes.
*/
void TreeJsonReader::setMaximumSize(qint64 bytes)
{
    d_record->maximumSize = bytes;
}

/*!
    Returns whether the last read was refused.
*/
bool TreeJsonReader::hasError() const
{
    return !d_record->errorString.isEmpty();
}

/*!
    Returns why the last read was refused, or an empty string.
*/
QString TreeJsonReader::errorString() const
{
    return d_record->errorString;
}

/*!
    \fn Pl::TreeJsonReaderPrivate *Pl::TreeJsonReader::d_func()
    \internal
*/

/*!
    \fn const Pl::TreeJsonReaderPrivate *Pl::TreeJsonReader::d_func() const
    \internal
*/

} // namespace Pl
