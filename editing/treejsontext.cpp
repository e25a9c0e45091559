// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "treejsontext_p.h"
#include "treejsonvalues_p.h"

#include <QtCore/qjsonarray.h>
#include <QtCore/qjsondocument.h>
#include <QtCore/qjsonobject.h>
#include <QtCore/qlocale.h>

#include <cmath>
#include <cstring>

namespace Pl {

// Writes JSON values as indented UTF-8 text, appending to one byte array that is passed from call
// to call. appendValue() chooses the form by the value's type and hands lists and maps to
// appendArray() and appendObject(), which call it back for their contents one level deeper.
// appendVariant() is the way in for role values and ends in the same calls for what is not simple.
// An opening bracket gets no indent, since it follows a key or an indent already written; a
// closing one is indented to the level passed in.
static char hexDigit(uint digit)
{
    return char(digit < 10 ? '0' + digit : 'a' + digit - 10);
}

// Written into room made for it: QByteArray's append() of repeated bytes
// goes the long way, through insert().
void TreeJsonText::appendIndent(QByteArray *text, int level)
{
    // The old size is both the place where the spaces begin and the part to keep. At level 2,
    // eight bytes are added.
    const qsizetype start = text->size();
    text->resize(start + 4 * level);
    std::memset(text->data() + start, ' ', size_t(4 * level));
}

// Writes exactly six bytes without a check, so the caller must have the room, and answers the
// position after them. U+001F gives the digits 0, 0, 1, f, highest first.
static char *writeEscape(char *out, char16_t unit)
{
    *out++ = '\\';
    *out++ = 'u';
    *out++ = hexDigit(unit >> 12 & 0xf);
    *out++ = hexDigit(unit >> 8 & 0xf);
    *out++ = hexDigit(unit >> 4 & 0xf);
    *out++ = hexDigit(unit & 0xf);
    return out;
}

// As Qt's JSON writer: the two-character escapes, \u00XX for the other
// control characters, UTF-8 for the rest, and \uXXXX for a surrogate
// without its partner. The text is written into room made once for the
// longest it can take, six bytes per UTF-16 unit, and cut to what it took.
void TreeJsonText::appendString(QByteArray *text, QStringView string)
{
    const qsizetype start = text->size();
    // The 2 is for the quotes. A string of two letters gets room for 14 bytes and uses 4. The
    // write pointer is taken only after this, because resizing may move the buffer.
    text->resize(start + 2 + 6 * string.size());
    char *out = text->data() + start;
    *out++ = '"';
    const char16_t *unit = string.utf16();
    const char16_t *const end = unit + string.size();
    while (unit != end) {
        const char16_t u = *unit++;
        // The common case comes first. 0x7f passes here too and is written as it is, since only
        // units below 0x20 count as control characters.
        if (u >= 0x20 && u < 0x80 && u != '"' && u != '\\') {
            *out++ = char(u);
            continue;
        }
        const char *shortEscape = nullptr;
        switch (u) {
        case '"': shortEscape = "\\\""; break;
        case '\\': shortEscape = "\\\\"; break;
        case '\b': shortEscape = "\\b"; break;
        case '\f': shortEscape = "\\f"; break;
        case '\n': shortEscape = "\\n"; break;
        case '\r': shortEscape = "\\r"; break;
        case '\t': shortEscape = "\\t"; break;
        default: break;
        }
        if (shortEscape) {
            *out++ = shortEscape[0];
            *out++ = shortEscape[1];
        } else if (u < 0x20) {
            out = writeEscape(out, u);
        } else if (u < 0x800) {
            *out++ = char(0xc0 | (u >> 6));
            *out++ = char(0x80 | (u & 0x3f));
        } else if (QChar::isHighSurrogate(u) && unit != end && QChar::isLowSurrogate(*unit)) {
            // The second unit is consumed here as well, or the next round would take it for a lone
            // surrogate. U+1F69A, the units d83d and de9a, becomes the bytes f0 9f 9a 9a.
            const char32_t code = QChar::surrogateToUcs4(u, *unit++);
            *out++ = char(0xf0 | (code >> 18));
            *out++ = char(0x80 | ((code >> 12) & 0x3f));
            *out++ = char(0x80 | ((code >> 6) & 0x3f));
            *out++ = char(0x80 | (code & 0x3f));
        } else if (QChar::isSurrogate(u)) {
            // A high surrogate at the end of the string, or before anything but a low one, lands
            // here, as does a low one with no high one before it. Encoding it in three bytes would
            // not be valid UTF-8.
            out = writeEscape(out, u);
        } else {
            *out++ = char(0xe0 | (u >> 12));
            *out++ = char(0x80 | ((u >> 6) & 0x3f));
            *out++ = char(0x80 | (u & 0x3f));
        }
    }
    *out++ = '"';
    text->resize(out - text->constData());
}

void TreeJsonText::appendKey(QByteArray *text, QStringView key, int level)
{
    appendIndent(text, level);
    appendString(text, key);
    text->append(": ", 2);
}

void TreeJsonText::appendArray(QByteArray *text, const QJsonArray &array, int level)
{
    // The line break belongs to the bracket, so an empty array still takes two lines, with the
    // closing bracket indented on the second. Objects do the same.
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
    // Nothing is sorted here: QJsonObject iterates its members by key, and the output order rests
    // on that.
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
    // An undefined value has no JSON form; null keeps the text well-formed.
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
        // The type has to be asked before any conversion: an integer such as 2^53 + 1 would lose
        // its last digit on the way through a double. What is neither an integer nor finite ends
        // as null.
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

bool TreeJsonText::matchesQt()
{
    // A static local is initialized once even when several threads call at the same time, and
    // later calls only read the answer.
    static const bool matches = [] {
        const QString strings = QStringLiteral("\"\\/\b\f\n\r\t\x01\x1f\x7f \u00e9\u20ac \U0001F69A \u2028")
                + QChar(0xd800) + QStringLiteral(" ") + QChar(0xdc00);
        const QJsonObject sample{
            {QStringLiteral("b"), QJsonArray{1, -0.0, 0.1, 1e300, 4.9e-324, 3.0, true, QJsonValue(QJsonValue::Null),
                                             QJsonObject(), QJsonArray(), qint64(1) << 60}},
            {QStringLiteral("a"), strings},
            {QStringLiteral("\u00e4"), QJsonObject{{QStringLiteral("z"), false}, {QStringLiteral("\uff41"), 2}}},
        };
        QByteArray text;
        appendValue(&text, sample, 0);
        // Qt ends an indented document with a line break, which appendValue() does not write.
        text.append('\n');
        return text == QJsonDocument(sample).toJson(QJsonDocument::Indented);
    }();
    return matches;
}

// The kinds that most values are go straight to text; the others take the
// way through a QJsonValue, with the same rules.
bool TreeJsonText::appendVariant(QByteArray *text, const QVariant &value, int level, QString *problem)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        // The type id has just been checked, so the stored string can be read in place without a
        // copy.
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
    // The conversion finishes before anything is appended, so a refused value leaves the text as
    // it was.
    if (!TreeJsonValues::toJson(value, &json, problem))
        return false;
    appendValue(text, json, level);
    return true;
}

} // namespace Pl
