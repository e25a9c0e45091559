// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "treejsonparser_p.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace Pl {

namespace {

// Qt's JSON parser refuses objects and arrays nested deeper than this.
constexpr int qtNestingLimit = 1024;
// Strings up to this many bytes are shared among equal values, up to this
// many different ones.
constexpr qsizetype shortString = 16;
constexpr qsizetype shortStringsKept = 4096;

// The bytes that end a run of plain ASCII in a string.
constexpr auto stringStops = [] {
    std::array<bool, 256> stops{};
    stops['"'] = true;
    stops['\\'] = true;
    for (int c = 0x80; c < 0x100; ++c)
        stops[c] = true;
    return stops;
}();

inline bool isSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// Eight bytes at a time, for the runs of spaces that indent a document and
// the runs of text in its strings.
constexpr quint64 everyByte(uchar byte)
{
    return 0x0101010101010101ull * byte;
}

inline quint64 eightBytes(const char *at)
{
    quint64 word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// Whether one of the eight bytes is a quote, a backslash, or not ASCII.
inline bool hasStringStop(quint64 word)
{
    const auto hasZero = [](quint64 w) { return (w - everyByte(1)) & ~w & everyByte(0x80); };
    return ((hasZero(word ^ everyByte('"')) | hasZero(word ^ everyByte('\\'))) | (word & everyByte(0x80))) != 0;
}

inline bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The length of the UTF-8 sequence at p, with its code point, or 0 for one
// that Qt's decoder refuses: overlong, a surrogate, beyond U+10FFFF, cut
// short.
qsizetype utf8Sequence(const char *p, const char *end, char32_t *code)
{
    const auto lead = uchar(*p);
    if (lead < 0x80) {
        *code = lead;
        return 1;
    }
    qsizetype length;
    char32_t least;
    if (lead <= 0xc1)
        return 0;
    if (lead < 0xe0) {
        length = 2;
        least = 0x80;
        *code = lead & 0x1f;
    } else if (lead < 0xf0) {
        length = 3;
        least = 0x800;
        *code = lead & 0x0f;
    } else if (lead < 0xf5) {
        length = 4;
        least = 0x10000;
        *code = lead & 0x07;
    } else {
        return 0;
    }
    if (end - p < length)
        return 0;
    for (qsizetype i = 1; i < length; ++i) {
        const auto next = uchar(p[i]);
        if ((next & 0xc0) != 0x80)
            return 0;
        *code = (*code << 6) | (next & 0x3f);
    }
    if (*code < least || (*code >= 0xd800 && *code < 0xe000) || *code > 0x10ffff)
        return 0;
    return length;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A whole number as TreeJsonValues::fromJson() hands it on: an int when it
// fits, a qlonglong otherwise.
QVariant wholeNumber(qint64 number)
{
    if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
        return int(number);
    return qlonglong(number);
}

// Whether Qt's parser keeps the double as a 64-bit integer: a whole number
// within the range, exactly.
bool isWholeInt64(double number, qint64 *whole)
{
    if (!(number >= -9223372036854775808.0 && number < 9223372036854775808.0) || std::trunc(number) != number)
        return false;
    *whole = qint64(number);
    return true;
}

} // namespace

bool TreeJsonParser::parse(const QByteArray &text, TreeJsonPlan *plan)
{
    *plan = TreeJsonPlan();
    m_plan = plan;
    m_at = text.constData();
    m_end = m_at + text.size();
    m_nesting = 0;
    m_nodeCount = 0;
    // A UTF-8 byte order mark, which Qt's parser skips.
    if (m_end - m_at > 3 && uchar(m_at[0]) == 0xef && uchar(m_at[1]) == 0xbb && uchar(m_at[2]) == 0xbf)
        m_at += 3;
    if (!document())
        return false;
    peek();
    return m_at == m_end;
}

char TreeJsonParser::peek()
{
    for (;;) {
        while (m_end - m_at >= 8 && eightBytes(m_at) == everyByte(' '))
            m_at += 8;
        if (m_at == m_end || !isSpace(*m_at))
            break;
        ++m_at;
    }
    return m_at < m_end ? *m_at : 0;
}

bool TreeJsonParser::take(char c)
{
    if (peek() != c)
        return false;
    ++m_at;
    return true;
}

bool TreeJsonParser::enter()
{
    return ++m_nesting <= qtNestingLimit;
}

// The document: an object of "format", "roles" and "nodes", each at most
// once, "nodes" required.
bool TreeJsonParser::document()
{
    if (!take('{') || !enter())
        return false;
    bool hasFormat = false;
    bool hasRoles = false;
    bool hasNodes = false;
    do {
        Text key;
        if (!string(&key) || !take(':'))
            return false;
        if (equals(key, QLatin1String("nodes"), m_decoded)) {
            if (hasNodes || !(hasNodes = nodeList(1, -1)))
                return false;
        } else if (equals(key, QLatin1String("roles"), m_decoded)) {
            if (hasRoles || !(hasRoles = roles()))
                return false;
        } else if (equals(key, QLatin1String("format"), m_decoded)) {
            // The only version there is, however it is spelled (1, 1.0).
            QVariant version;
            if (hasFormat || !number(&version) || version.toDouble() != TreeJsonValues::formatVersion)
                return false;
            hasFormat = true;
        } else {
            return false;
        }
    } while (take(','));
    leave();
    return take('}') && hasNodes;
}

bool TreeJsonParser::roles()
{
    if (!take('[') || !enter())
        return false;
    if (peek() != ']') {
        do {
            Text name;
            if (!string(&name))
                return false;
            m_plan->roles.append(toString(name).toUtf8());
        } while (take(','));
    }
    leave();
    return take(']');
}

// A list of nodes at depth, the children of the plan's node parent, or the
// document's nodes for -1.
bool TreeJsonParser::nodeList(int depth, qsizetype parent)
{
    if (!take('[') || !enter())
        return false;
    if (peek() != ']') {
        do {
            if (!node(depth))
                return false;
            if (parent < 0)
                ++m_plan->topCount;
            else
                ++m_plan->nodes[parent].childCount;
        } while (take(','));
    }
    leave();
    return take(']');
}

bool TreeJsonParser::node(int depth)
{
    if (depth > m_limits.maximumDepth || ++m_nodeCount > m_limits.maximumNodeCount)
        return false;
    if (!take('{') || !enter())
        return false;
    const qsizetype index = m_plan->nodes.size();
    m_plan->nodes.append(TreeJsonPlan::Node());
    if (peek() != '}') {
        bool hasValues = false;
        bool hasChildren = false;
        do {
            Text key;
            if (!string(&key) || !take(':'))
                return false;
            if (equals(key, QLatin1String("values"), m_decoded)) {
                if (hasValues || !(hasValues = values(index)))
                    return false;
            } else if (equals(key, QLatin1String("children"), m_decoded)) {
                if (hasChildren || !(hasChildren = nodeList(depth + 1, index)))
                    return false;
            } else {
                return false;
            }
        } while (take(','));
    }
    leave();
    return take('}');
}

// The values of the plan's node index, by key.
bool TreeJsonParser::values(qsizetype index)
{
    if (!take('{') || !enter())
        return false;
    const qsizetype first = m_plan->values.size();
    const qsizetype object = ++m_valuesObject;
    if (peek() != '}') {
        do {
            Text key;
            if (!string(&key) || !take(':'))
                return false;
            const qsizetype number = keyNumber(key);
            if (m_keyLastObject[size_t(number)] == object)
                return false;
            m_keyLastObject[size_t(number)] = object;
            QVariant item;
            if (!value(&item, 0))
                return false;
            m_plan->values.append(TreeJsonPlan::Value{number, std::move(item)});
        } while (take(','));
    }
    leave();
    if (!take('}'))
        return false;
    TreeJsonPlan::Node &node = m_plan->nodes[index];
    node.firstValue = first;
    node.valueCount = m_plan->values.size() - first;
    m_plan->sortValues(index);
    return true;
}

// A value nested in nesting lists or maps, as a role value.
bool TreeJsonParser::value(QVariant *value, int nesting)
{
    if (nesting > TreeJsonValues::maximumValueNesting)
        return false;
    switch (peek()) {
    case '"': {
        Text text;
        if (!string(&text))
            return false;
        *value = valueString(text);
        return true;
    }
    case '[':
        return list(value, nesting);
    case '{':
        return map(value, nesting);
    case 't':
        *value = true;
        return literal("true", 4);
    case 'f':
        *value = false;
        return literal("false", 5);
    case 'n':
        *value = QVariant::fromValue(nullptr);
        return literal("null", 4);
    default:
        return number(value);
    }
}

bool TreeJsonParser::list(QVariant *value, int nesting)
{
    if (!take('[') || !enter())
        return false;
    QVariantList items;
    if (peek() != ']') {
        do {
            QVariant item;
            if (!this->value(&item, nesting + 1))
                return false;
            items.append(std::move(item));
        } while (take(','));
    }
    leave();
    *value = std::move(items);
    return take(']');
}

bool TreeJsonParser::map(QVariant *value, int nesting)
{
    if (!take('{') || !enter())
        return false;
    QVariantMap items;
    if (peek() != '}') {
        do {
            Text key;
            if (!string(&key) || !take(':'))
                return false;
            const QString name = toString(key);
            QVariant item;
            if (!this->value(&item, nesting + 1))
                return false;
            const qsizetype before = items.size();
            items.insert(name, std::move(item));
            if (items.size() == before)
                return false;
        } while (take(','));
    }
    leave();
    *value = std::move(items);
    return take('}');
}

bool TreeJsonParser::literal(const char *text, qsizetype size)
{
    if (m_end - m_at < size || std::memcmp(m_at, text, size_t(size)) != 0)
        return false;
    m_at += size;
    return true;
}

/*
    A number as Qt's parser reads it: a minus, a zero or digits, a fraction,
    an exponent, each part loosely, and then the text converted by
    QByteArray, which decides. A whole number without a fraction or
    exponent that fits is a 64-bit integer; so is a double that is one
    exactly.
*/
bool TreeJsonParser::number(QVariant *value)
{
    peek();
    const char *const start = m_at;
    bool isInt = true;
    if (m_at < m_end && *m_at == '-')
        ++m_at;
    if (m_at < m_end && *m_at == '0') {
        ++m_at;
    } else {
        while (m_at < m_end && isDigit(*m_at))
            ++m_at;
    }
    const char *const digitsEnd = m_at;
    if (m_at < m_end && *m_at == '.') {
        ++m_at;
        for (; m_at < m_end && isDigit(*m_at); ++m_at)
            isInt = isInt && *m_at == '0';
    }
    if (m_at < m_end && (*m_at == 'e' || *m_at == 'E')) {
        isInt = false;
        ++m_at;
        if (m_at < m_end && (*m_at == '-' || *m_at == '+'))
            ++m_at;
        while (m_at < m_end && isDigit(*m_at))
            ++m_at;
    }
    if (m_at >= m_end || m_at == start)
        return false;

    // Up to 18 digits fit in 64 bits whatever they are.
    const bool negative = *start == '-';
    const qsizetype digits = digitsEnd - start - qsizetype(negative);
    if (digitsEnd == m_at && digits > 0 && digits <= 18) {
        qint64 whole = 0;
        for (const char *c = start + qsizetype(negative); c != digitsEnd; ++c)
            whole = whole * 10 + (*c - '0');
        *value = wholeNumber(negative ? -whole : whole);
        return true;
    }
    const QByteArray text = QByteArray::fromRawData(start, m_at - start);
    bool ok = false;
    if (isInt) {
        const qlonglong whole = text.toLongLong(&ok);
        if (ok) {
            *value = wholeNumber(whole);
            return true;
        }
    }
    const double real = text.toDouble(&ok);
    if (!ok)
        return false;
    qint64 whole;
    if (isWholeInt64(real, &whole))
        *value = wholeNumber(whole);
    else
        *value = real;
    return true;
}

/*
    The string at the next quote. Qt's parser takes any byte but a quote or
    a backslash in a string, control characters too, as long as the whole is
    UTF-8; an escape it does not know stands for its own byte. The closing
    quote may not be the text's last byte, which no document is anyway.
*/
bool TreeJsonParser::string(Text *text)
{
    if (peek() != '"')
        return false;
    const char *const begin = ++m_at;
    text->begin = begin;
    text->plain = true;
    text->ascii = true;
    for (;;) {
        while (m_end - m_at >= 8 && !hasStringStop(eightBytes(m_at)))
            m_at += 8;
        while (m_at < m_end && !stringStops[uchar(*m_at)])
            ++m_at;
        if (m_at == m_end)
            return false;
        if (*m_at == '"')
            break;
        if (*m_at == '\\')
            return decode(begin, text);
        char32_t code;
        const qsizetype length = utf8Sequence(m_at, m_end, &code);
        if (length == 0)
            return false;
        text->ascii = false;
        m_at += length;
    }
    text->size = m_at - begin;
    ++m_at;
    return m_at < m_end;
}

// The string that begins at from, with escapes, into m_decoded.
bool TreeJsonParser::decode(const char *from, Text *text)
{
    text->plain = false;
    text->ascii = false;
    m_decoded.clear();
    for (m_at = from; m_at < m_end && *m_at != '"';) {
        char32_t code;
        if (*m_at != '\\') {
            const qsizetype length = utf8Sequence(m_at, m_end, &code);
            if (length == 0)
                return false;
            m_at += length;
            m_decoded.append(QChar::fromUcs4(code));
            continue;
        }
        if (++m_at == m_end)
            return false;
        const char escaped = *m_at++;
        switch (escaped) {
        case 'b': code = 0x8; break;
        case 'f': code = 0xc; break;
        case 'n': code = 0xa; break;
        case 'r': code = 0xd; break;
        case 't': code = 0x9; break;
        case 'u':
            if (m_end - m_at < 4)
                return false;
            code = 0;
            for (int i = 0; i < 4; ++i) {
                const int digit = hexDigit(*m_at++);
                if (digit < 0)
                    return false;
                code = (code << 4) | char32_t(digit);
            }
            break;
        default:
            code = uchar(escaped);
            break;
        }
        m_decoded.append(QChar(char16_t(code)));
    }
    if (m_at == m_end)
        return false;
    ++m_at;
    return m_at < m_end;
}

QString TreeJsonParser::toString(const Text &text) const
{
    if (!text.plain)
        return m_decoded;
    if (text.ascii)
        return QString::fromLatin1(text.begin, text.size);
    return QString::fromUtf8(text.begin, text.size);
}

QString TreeJsonParser::valueString(const Text &text)
{
    if (!text.plain || text.size > shortString)
        return toString(text);
    const auto known = m_shortStrings.constFind(QByteArray::fromRawData(text.begin, text.size));
    if (known != m_shortStrings.constEnd())
        return known.value();
    QString string = toString(text);
    if (m_shortStrings.size() < shortStringsKept)
        m_shortStrings.insert(QByteArray(text.begin, text.size), string);
    return string;
}

// The number of a values key, the same for every spelling of it.
qsizetype TreeJsonParser::keyNumber(const Text &text)
{
    if (text.plain) {
        const auto spelled = m_spelledKeys.constFind(QByteArray::fromRawData(text.begin, text.size));
        if (spelled != m_spelledKeys.constEnd())
            return spelled.value();
    }
    const QString key = toString(text);
    auto known = m_keyNumbers.constFind(key);
    if (known == m_keyNumbers.constEnd()) {
        known = m_keyNumbers.insert(key, m_plan->keys.size());
        m_plan->keys.append(key);
        m_keyLastObject.push_back(0);
    }
    if (text.plain)
        m_spelledKeys.insert(QByteArray(text.begin, text.size), known.value());
    return known.value();
}

bool TreeJsonParser::equals(const Text &text, QLatin1String name, const QString &decoded)
{
    if (!text.plain)
        return decoded == name;
    return text.size == name.size() && std::memcmp(text.begin, name.data(), size_t(name.size())) == 0;
}

} // namespace Pl
