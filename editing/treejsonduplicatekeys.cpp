// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "treejsonduplicatekeys_p.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace Pl {

namespace {

// One open object or array: the keys an object has had so far, and the
// member or element that the walk is in, which the path names.
struct Level
{
    bool isObject = false;
    bool expectsKey = false;
    qsizetype index = 0;
    std::string_view key;
    std::vector<std::string_view> keys;
};

void appendUtf8(std::string *out, char32_t code)
{
    if (code < 0x80) {
        out->push_back(char(code));
    } else if (code < 0x800) {
        out->push_back(char(0xc0 | (code >> 6)));
        out->push_back(char(0x80 | (code & 0x3f)));
    } else if (code < 0x10000) {
        out->push_back(char(0xe0 | (code >> 12)));
        out->push_back(char(0x80 | ((code >> 6) & 0x3f)));
        out->push_back(char(0x80 | (code & 0x3f)));
    } else {
        out->push_back(char(0xf0 | (code >> 18)));
        out->push_back(char(0x80 | ((code >> 12) & 0x3f)));
        out->push_back(char(0x80 | ((code >> 6) & 0x3f)));
        out->push_back(char(0x80 | (code & 0x3f)));
    }
}

char32_t hexValue(std::string_view digits)
{
    char32_t value = 0;
    for (char c : digits) {
        value <<= 4;
        if (c >= '0' && c <= '9')
            value |= char32_t(c - '0');
        else if (c >= 'a' && c <= 'f')
            value |= char32_t(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            value |= char32_t(c - 'A' + 10);
    }
    return value;
}

// The text of a string with its escapes undone, so that "\u006eodes" and
// "nodes" count as one key. The parser accepted the text, so every escape
// is complete.
std::string unescape(std::string_view raw)
{
    std::string out;
    out.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\' || i + 1 >= raw.size()) {
            out.push_back(raw[i]);
            continue;
        }
        const char escaped = raw[++i];
        switch (escaped) {
        case 'b': out.push_back('\b'); break;
        case 'f': out.push_back('\f'); break;
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case 't': out.push_back('\t'); break;
        case 'u': {
            char32_t code = hexValue(raw.substr(i + 1, 4));
            i += 4;
            if (code >= 0xd800 && code < 0xdc00 && i + 6 < raw.size() && raw[i + 1] == '\\' && raw[i + 2] == 'u') {
                const char32_t low = hexValue(raw.substr(i + 3, 4));
                if (low >= 0xdc00 && low < 0xe000) {
                    code = 0x10000 + ((code - 0xd800) << 10) + (low - 0xdc00);
                    i += 6;
                }
            }
            appendUtf8(&out, code);
            break;
        }
        default: out.push_back(escaped); break;
        }
    }
    return out;
}

// The characters the walk stops at; it skips everything else.
bool isStructural(char c)
{
    static constexpr auto table = [] {
        std::array<bool, 256> structural{};
        for (unsigned char c : std::string_view("{}[],\""))
            structural[c] = true;
        return structural;
    }();
    return table[static_cast<unsigned char>(c)];
}

class Walk
{
public:
    explicit Walk(const QByteArray &json)
        : m_begin(json.constData()), m_end(json.constData() + json.size())
    {
    }

    QString run();

private:
    std::string_view readString();
    void open(bool isObject);
    bool closeObject();
    QString pathTo(std::string_view duplicate) const;

    const char *m_begin;
    const char *m_end;
    const char *m_at = nullptr;
    // Levels are kept when closed, so that their key lists keep their
    // memory for the next object at that depth.
    std::vector<Level> m_levels;
    size_t m_depth = 0;
    std::deque<std::string> m_unescaped;
};

// The raw text of the string that starts at m_at, which is left after it.
// A quote ends the string unless an odd number of backslashes precede it.
std::string_view Walk::readString()
{
    const char *start = ++m_at;
    const char *quote = start;
    for (;;) {
        quote = static_cast<const char *>(std::memchr(quote, '"', size_t(m_end - quote)));
        if (!quote) {
            quote = m_end;
            break;
        }
        const char *before = quote;
        while (before > start && before[-1] == '\\')
            --before;
        if ((quote - before) % 2 == 0)
            break;
        ++quote;
    }
    m_at = quote < m_end ? quote + 1 : m_end;
    return std::string_view(start, size_t(quote - start));
}

void Walk::open(bool isObject)
{
    if (m_depth == m_levels.size())
        m_levels.emplace_back();
    Level &level = m_levels[m_depth++];
    level.isObject = isObject;
    level.expectsKey = isObject;
    level.index = 0;
    level.key = {};
    level.keys.clear();
}

// Whether the object that closes holds a key twice; the walk stays in it
// then, for the path.
bool Walk::closeObject()
{
    std::vector<std::string_view> &keys = m_levels[m_depth - 1].keys;
    if (keys.size() > 1) {
        std::sort(keys.begin(), keys.end());
        const auto twice = std::adjacent_find(keys.begin(), keys.end());
        if (twice != keys.end()) {
            m_levels[m_depth - 1].key = *twice;
            return true;
        }
    }
    --m_depth;
    return false;
}

QString Walk::pathTo(std::string_view duplicate) const
{
    QString path;
    for (size_t i = 0; i + 1 < m_depth; ++i) {
        const Level &level = m_levels[i];
        if (level.isObject) {
            if (!path.isEmpty())
                path += QLatin1Char('.');
            path += QString::fromUtf8(level.key.data(), qsizetype(level.key.size()));
        } else {
            path += QStringLiteral("[%1]").arg(level.index);
        }
    }
    if (!path.isEmpty())
        path += QLatin1Char('.');
    return path + QString::fromUtf8(duplicate.data(), qsizetype(duplicate.size()));
}

QString Walk::run()
{
    for (m_at = m_begin; m_at < m_end;) {
        Level *level = m_depth > 0 ? &m_levels[m_depth - 1] : nullptr;
        switch (*m_at) {
        case '{':
        case '[':
            open(*m_at++ == '{');
            break;
        case '}':
            ++m_at;
            if (closeObject())
                return pathTo(m_levels[m_depth - 1].key);
            break;
        case ']':
            ++m_at;
            --m_depth;
            break;
        case ',':
            ++m_at;
            if (level && level->isObject)
                level->expectsKey = true;
            else if (level)
                ++level->index;
            break;
        case '"': {
            const std::string_view raw = readString();
            if (!level || !level->expectsKey)
                break;
            std::string_view key = raw;
            if (raw.find('\\') != std::string_view::npos)
                key = m_unescaped.emplace_back(unescape(raw));
            level->key = key;
            level->keys.push_back(key);
            level->expectsKey = false;
            break;
        }
        default:
            // White space, colons, numbers, true, false and null.
            ++m_at;
            while (m_at < m_end && !isStructural(*m_at))
                ++m_at;
            break;
        }
    }
    return {};
}

} // namespace

QString TreeJsonDuplicateKeys::find(const QByteArray &json)
{
    return Walk(json).run();
}

} // namespace Pl
