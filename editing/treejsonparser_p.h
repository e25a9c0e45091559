// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PL_TREEJSONPARSER_P_H
#define PL_TREEJSONPARSER_P_H

//
//  W A R N I N G
//  -------------
//
// This file is not part of the PLModelsEditing API. It exists purely as an
// implementation detail. This header file may change from version to
// version without notice, or even be removed.
//

#include "treejsonplan_p.h"
#include "treejsonvalues_p.h"

#include <QtCore/qbytearray.h>
#include <QtCore/qhash.h>

#include <vector>

namespace Pl {

/*
    Reads JSON text of a tree document straight into a TreeJsonPlan, in one
    pass and without a QJsonDocument between: it takes what Qt's JSON parser
    takes (the same grammar, the same numbers and strings, the same nesting
    limit), and of that what TreeJsonReaderPrivate::checkDocument() accepts,
    with no key twice in one object and within the limits. It only tells
    whether it accepts the text; the reader words the reason of a refusal
    the thorough way, so that the message is the same whichever way the
    text came.
*/
class TreeJsonParser
{
public:
    explicit TreeJsonParser(const TreeJsonLimits &limits) : m_limits(limits) { }

    bool parse(const QByteArray &text, TreeJsonPlan *plan);

private:
    // A string as it stands in the text: its bytes when it has no escape
    // (plain), otherwise decoded into m_decoded.
    struct Text
    {
        const char *begin = nullptr;
        qsizetype size = 0;
        bool plain = true;
        bool ascii = true;
    };

    bool document();
    bool roles();
    bool nodeList(int depth, qsizetype parent);
    bool node(int depth);
    bool values(qsizetype index);
    bool value(QVariant *value, int nesting);
    bool list(QVariant *value, int nesting);
    bool map(QVariant *value, int nesting);
    bool number(QVariant *value);
    bool literal(const char *rest, qsizetype size);
    bool string(Text *text);
    bool decode(const char *from, Text *text);
    QString toString(const Text &text) const;
    QString valueString(const Text &text);
    qsizetype keyNumber(const Text &text);
    static bool equals(const Text &text, QLatin1String name, const QString &decoded);

    // The next byte after white space, without taking it; 0 at the end.
    char peek();
    // Takes the byte c after white space.
    bool take(char c);
    bool enter();
    void leave() { --m_nesting; }

    TreeJsonLimits m_limits;
    const char *m_at = nullptr;
    const char *m_end = nullptr;
    int m_nesting = 0;
    qsizetype m_nodeCount = 0;
    TreeJsonPlan *m_plan = nullptr;
    QString m_decoded;

    // The keys of values met so far by their spelling, and for each key
    // the values object it was last given in, which finds a key given
    // twice in one object.
    QHash<QByteArray, qsizetype> m_spelledKeys;
    QHash<QString, qsizetype> m_keyNumbers;
    std::vector<qsizetype> m_keyLastObject;
    qsizetype m_valuesObject = 0;
    // Short strings repeat (a priority, a state), and are shared as the
    // same values set in C++ are.
    QHash<QByteArray, QString> m_shortStrings;
};

} // namespace Pl

#endif // PL_TREEJSONPARSER_P_H
