// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "treejsonvalues_p.h"

#include <treemodel.h>
#include <treenode.h>

#include <QtCore/qjsonarray.h>
#include <QtCore/qjsonobject.h>
#include <QtCore/qurl.h>
#include <QtQml/qjsvalue.h>

#include <cmath>
#include <limits>

namespace Pl {

// Converts role values to JSON and back, and supplies the wording and role names that go with
// them. toJson() and fromJson() choose by type and recurse through lists and maps, counting the
// nesting against one shared limit; the first element that fails ends the whole conversion.
// fromJson() yields only a small set of types, and kindName() is matched to that set. Places are
// worded from the outermost node inwards: row 1 below top-level row 0 reads nodes[0].children[1].
QString TreeJsonPlace::toString() const
{
    const QString here = QStringLiteral("[%1]").arg(row);
    return up ? up->toString() + QStringLiteral(".children") + here : QStringLiteral("nodes") + here;
}

// The result is assigned only after the last element is converted, so a failure in the middle
// leaves json untouched.
static bool listToJson(const QVariantList &list, QJsonValue *json, QString *problem, int nesting)
{
    QJsonArray array;
    for (const QVariant &item : list) {
        QJsonValue element;
        if (!TreeJsonValues::toJson(item, &element, problem, nesting + 1))
            return false;
        array.append(element);
    }
    *json = array;
    return true;
}

// Serves both QVariantMap and QVariantHash, whose iterators offer the same key() and value(). A
// hash's arbitrary order does no harm, since QJsonObject orders its members by key.
template<typename Map>
static bool mapToJson(const Map &map, QJsonValue *json, QString *problem, int nesting)
{
    QJsonObject object;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        QJsonValue element;
        if (!TreeJsonValues::toJson(it.value(), &element, problem, nesting + 1))
            return false;
        object.insert(it.key(), element);
    }
    *json = object;
    return true;
}

/*
    Only what reads back equal is written: whole numbers within 64 bits,
    finite floating-point numbers, strings, booleans, null, and lists and
    maps of them (string lists and hashes read back as lists and maps).
*/
bool TreeJsonValues::toJson(const QVariant &value, QJsonValue *json, QString *problem, int nesting)
{
    // The outermost value counts as 0, so a number inside 32 lists is still accepted and one
    // inside 33 is refused. The check also bounds the recursion.
    if (nesting > maximumValueNesting) {
        *problem = QStringLiteral("lists or maps nested deeper than %1 levels").arg(maximumValueNesting);
        return false;
    }
    switch (value.typeId()) {
    case QMetaType::Nullptr:
        *json = QJsonValue(QJsonValue::Null);
        return true;
    case QMetaType::Bool:
        *json = value.toBool();
        return true;
    // These types, the unsigned ones included, fit in a signed 64-bit integer, so they need no
    // range check.
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
        *json = value.toLongLong();
        return true;
    case QMetaType::ULongLong:
        // This must come before toLongLong(), which would turn a larger number negative.
        // 9223372036854775807 is the last one accepted.
        if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max())) {
            *problem = QStringLiteral("an unsigned number beyond the 64-bit signed range");
            return false;
        }
        *json = value.toLongLong();
        return true;
    case QMetaType::Double:
    case QMetaType::Float:
        // JSON has no notation for infinities or NaN.
        if (!std::isfinite(value.toDouble())) {
            *problem = QStringLiteral("a number that is not finite");
            return false;
        }
        *json = value.toDouble();
        return true;
    case QMetaType::QString:
        *json = value.toString();
        return true;
    // JSON has no URL type: the value goes out percent-encoded, and fromJson() gives it back as a
    // QString, not as a QUrl.
    case QMetaType::QUrl:
        *json = value.toUrl().toString(QUrl::FullyEncoded);
        return true;
    // toList() turns a string list into a variant list, so one helper serves both.
    case QMetaType::QStringList:
    case QMetaType::QVariantList:
        return listToJson(value.toList(), json, problem, nesting);
    case QMetaType::QVariantMap:
        return mapToJson(value.toMap(), json, problem, nesting);
    case QMetaType::QVariantHash:
        return mapToJson(value.toHash(), json, problem, nesting);
    case QMetaType::QJsonValue:
        *json = value.toJsonValue();
        return !json->isUndefined();
    case QMetaType::QJsonArray:
        *json = value.toJsonArray();
        return true;
    case QMetaType::QJsonObject:
        *json = value.toJsonObject();
        return true;
    default:
        break;
    }
    // QJSValue belongs to the QML library and has no constant in QMetaType's built-in list, so the
    // switch cannot name it.
    if (value.metaType() == QMetaType::fromType<QJSValue>()) {
        const QJSValue script = value.value<QJSValue>();
        // A script value is unwrapped and converted as what it holds, at the same nesting, since
        // the wrapper adds no level. Functions and undefined fall through to the refusal below.
        if (!script.isCallable() && !script.isUndefined())
            return toJson(script.toVariant(), json, problem, nesting);
    }
    *problem = QStringLiteral("a value of type %1, which JSON cannot hold")
                       .arg(QString::fromLatin1(value.metaType().name() ? value.metaType().name() : "unknown"));
    return false;
}

bool TreeJsonValues::fromJson(const QJsonValue &json, QVariant *value, int nesting)
{
    if (nesting > maximumValueNesting)
        return false;
    switch (json.type()) {
    // Null becomes a valid variant holding nullptr, not an empty variant. toJson() and kindName()
    // recognize it by that type.
    case QJsonValue::Null:
        *value = QVariant::fromValue(nullptr);
        return true;
    case QJsonValue::Bool:
        *value = json.toBool();
        return true;
    case QJsonValue::Double: {
        // Whole numbers come back as the integer types QML uses.
        const QVariant number = json.toVariant();
        if (number.typeId() == QMetaType::LongLong) {
            const qint64 whole = number.toLongLong();
            // 2147483647 comes back as an int, while 2147483648 stays a 64-bit integer.
            if (whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max())
                *value = int(whole);
            else
                *value = whole;
        } else {
            *value = json.toDouble();
        }
        return true;
    }
    case QJsonValue::String:
        *value = json.toString();
        return true;
    case QJsonValue::Array: {
        QVariantList list;
        const QJsonArray array = json.toArray();
        list.reserve(array.size());
        for (const QJsonValue &item : array) {
            QVariant element;
            // An element nested too deep fails the calls around it as well; the list built so far
            // is dropped and value is not assigned.
            if (!fromJson(item, &element, nesting + 1))
                return false;
            list.append(element);
        }
        *value = list;
        return true;
    }
    case QJsonValue::Object: {
        QVariantMap map;
        const QJsonObject object = json.toObject();
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            QVariant element;
            if (!fromJson(it.value(), &element, nesting + 1))
                return false;
            map.insert(it.key(), element);
        }
        *value = map;
        return true;
    }
    // Undefined is not a JSON value, so it is refused in the same way as too deep nesting.
    case QJsonValue::Undefined:
        break;
    }
    return false;
}

// The names carry their article, so that a message can use them as they are.
QString TreeJsonValues::typeName(const QJsonValue &json)
{
    switch (json.type()) {
    case QJsonValue::Null: return QStringLiteral("null");
    case QJsonValue::Bool: return QStringLiteral("a boolean");
    case QJsonValue::Double: return QStringLiteral("a number");
    case QJsonValue::String: return QStringLiteral("a string");
    case QJsonValue::Array: return QStringLiteral("an array");
    case QJsonValue::Object: return QStringLiteral("an object");
    case QJsonValue::Undefined: break;
    }
    return QStringLiteral("undefined");
}

// Int, LongLong and Double are the three forms fromJson() gives a JSON number, so all are named
// alike. A type it does not produce, such as a QUrl, is named undefined.
QString TreeJsonValues::kindName(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Nullptr: return typeName(QJsonValue(QJsonValue::Null));
    case QMetaType::Bool: return typeName(QJsonValue(QJsonValue::Bool));
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double: return typeName(QJsonValue(QJsonValue::Double));
    case QMetaType::QString: return typeName(QJsonValue(QJsonValue::String));
    case QMetaType::QVariantList: return typeName(QJsonValue(QJsonValue::Array));
    case QMetaType::QVariantMap: return typeName(QJsonValue(QJsonValue::Object));
    default: break;
    }
    return typeName(QJsonValue(QJsonValue::Undefined));
}

// A detached node has no model to name its custom roles: only the standard
// roles, under Qt's standard names, are known for it.
QHash<int, QByteArray> TreeJsonValues::roleNamesFor(const TreeNode *node)
{
    // A null node is treated like a detached one and gets the standard names.
    if (const TreeModel *model = node ? node->model() : nullptr)
        return model->roleNames();
    // Built on the first call that needs it; callers get an implicitly shared copy, which costs no
    // rebuilding.
    static const QHash<int, QByteArray> standard = {
        {Qt::DisplayRole, "display"}, {Qt::DecorationRole, "decoration"},
        {Qt::EditRole, "edit"}, {Qt::ToolTipRole, "toolTip"},
        {Qt::StatusTipRole, "statusTip"}, {Qt::WhatsThisRole, "whatsThis"},
    };
    return standard;
}

} // namespace Pl
