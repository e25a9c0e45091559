// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "treejsontext_p.h"
#include "treejsonvalues_p.h"

#include <QtCore/qjsonarray.h>
#include <QtCore/qjsonobject.h>
#include <QtCore/qlocale.h>

#include <cmath>

namespace Pl {

static char hexDigit(uint digit)
{
    return char(digit < 10 ? '0' + digit : 'a' + digit - 10);
}

static void appendEscape(QByteArray *text, char16_t unit)
{
    const char escape[] = {'\\', 'u', hexDigit(unit >> 12 & 0xf), hexDigit(unit >> 8 & 0xf),
                           hexDigit(unit >> 4 & 0xf), hexDigit(unit & 0xf)};
    text->append(escape, sizeof escape);
}

// As Qt's JSON writer: the two-character escapes, \u00XX for the other
// control characters, UTF-8 for the rest, and \uXXXX for a surrogate
// without its partner.
void TreeJsonText::appendString(QByteArray *text, QStringView string)
{
    text->append('"');
    const char16_t *unit = string.utf16();
    const char16_t *const end = unit + string.size();
    while (unit != end) {
        const char16_t u = *unit++;
        if (u >= 0x20 && u < 0x80 && u != '"' && u != '\\') {
            text->append(char(u));
            continue;
        }
        switch (u) {
        case '"': text->append("\\\"", 2); continue;
        case '\\': text->append("\\\\", 2); continue;
        case '\b': text->append("\\b", 2); continue;
        case '\f': text->append("\\f", 2); continue;
        case '\n': text->append("\\n", 2); continue;
        case '\r': text->append("\\r", 2); continue;
        case '\t': text->append("\\t", 2); continue;
        default: break;
        }
        if (u < 0x20) {
            appendEscape(text, u);
        } else if (u < 0x800) {
            text->append(char(0xc0 | (u >> 6)));
            text->append(char(0x80 | (u & 0x3f)));
        } else if (QChar::isHighSurrogate(u) && unit != end && QChar::isLowSurrogate(*unit)) {
            const char32_t code = QChar::surrogateToUcs4(u, *unit++);
            const char bytes[] = {char(0xf0 | (code >> 18)), char(0x80 | ((code >> 12) & 0x3f)),
                                  char(0x80 | ((code >> 6) & 0x3f)), char(0x80 | (code & 0x3f))};
            text->append(bytes, sizeof bytes);
        } else if (QChar::isSurrogate(u)) {
            appendEscape(text, u);
        } else {
            const char bytes[] = {char(0xe0 | (u >> 12)), char(0x80 | ((u >> 6) & 0x3f)), char(0x80 | (u & 0x3f))};
            text->append(bytes, sizeof bytes);
        }
    }
    text->append('"');
}

void TreeJsonText::appendKey(QByteArray *text, QStringView key, int level)
{
    appendIndent(text, level);
    appendString(text, key);
    text->append(": ", 2);
}

void TreeJsonText::appendArray(QByteArray *text, const QJsonArray &array, int level)
{
    text->append("[\n", 2);
    for (qsizetype i = 0; i < array.size(); ++i) {
        appendIndent(text, level + 1);
        appendValue(text, array.at(i), level + 1);
        text->append(i + 1 < array.size() ? ",\n" : "\n");
    }
    appendIndent(text, level);
    text->append(']');
}

void TreeJsonText::appendObject(QByteArray *text, const QJsonObject &object, int level)
{
    text->append("{\n", 2);
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        appendKey(text, it.key(), level + 1);
        appendValue(text, it.value(), level + 1);
        text->append(it + 1 != object.constEnd() ? ",\n" : "\n");
    }
    appendIndent(text, level);
    text->append('}');
}

void TreeJsonText::appendValue(QByteArray *text, const QJsonValue &value, int level)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        text->append("null", 4);
        return;
    case QJsonValue::Bool:
        text->append(value.toBool() ? "true" : "false");
        return;
    case QJsonValue::Double: {
        // A whole number that the value holds as an integer is written as
        // one; the others as Qt writes a double.
        const QVariant number = value.toVariant();
        if (number.typeId() == QMetaType::LongLong)
            text->append(QByteArray::number(number.toLongLong()));
        else if (std::isfinite(number.toDouble()))
            text->append(QByteArray::number(number.toDouble(), 'g', QLocale::FloatingPointShortest));
        else
            text->append("null", 4);
        return;
    }
    case QJsonValue::String:
        appendString(text, value.toString());
        return;
    case QJsonValue::Array:
        appendArray(text, value.toArray(), level);
        return;
    case QJsonValue::Object:
        appendObject(text, value.toObject(), level);
        return;
    }
}

// The kinds that most values are go straight to text; the others take the
// way through a QJsonValue, with the same rules.
bool TreeJsonText::appendVariant(QByteArray *text, const QVariant &value, int level, QString *problem)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        appendString(text, *static_cast<const QString *>(value.constData()));
        return true;
    case QMetaType::Bool:
        text->append(value.toBool() ? "true" : "false");
        return true;
    case QMetaType::Int:
    case QMetaType::LongLong:
        text->append(QByteArray::number(value.toLongLong()));
        return true;
    case QMetaType::Nullptr:
        text->append("null", 4);
        return true;
    default:
        break;
    }
    QJsonValue json;
    if (!TreeJsonValues::toJson(value, &json, problem))
        return false;
    appendValue(text, json, level);
    return true;
}

} // namespace Pl
