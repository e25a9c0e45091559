// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PL_TREEJSONTEXT_P_H
#define PL_TREEJSONTEXT_P_H

//
//  W A R N I N G
//  -------------
//
// This file is not part of the PLModelsEditing API. It exists purely as an
// implementation detail. This header file may change from version to
// version without notice, or even be removed.
//

#include <QtCore/qbytearray.h>
#include <QtCore/qjsonvalue.h>
#include <QtCore/qstring.h>
#include <QtCore/qvariant.h>

namespace Pl {

// JSON text written straight from values, byte for byte as
// QJsonDocument::toJson(QJsonDocument::Indented) writes the same values:
// four spaces per level, object members in key order, the same escapes and
// the same numbers. Writing a large tree so spares building a document
// first, which costs more than the text.
class TreeJsonText
{
public:
    static void appendIndent(QByteArray *text, int level);
    static void appendString(QByteArray *text, QStringView string);
    // A value at the given level (nested lists and maps indent from it).
    static void appendValue(QByteArray *text, const QJsonValue &value, int level);
    // A role value as TreeJsonValues::toJson() converts it; false, with the
    // reason in problem, for a value that JSON cannot hold.
    static bool appendVariant(QByteArray *text, const QVariant &value, int level, QString *problem);
    // The key of an object member and what follows it.
    static void appendKey(QByteArray *text, QStringView key, int level);
    // Whether this Qt's writer writes what this class writes, checked once
    // on a sample of every kind of value; the writer falls back to Qt's
    // own where it does not.
    static bool matchesQt();

private:
    static void appendArray(QByteArray *text, const QJsonArray &array, int level);
    static void appendObject(QByteArray *text, const QJsonObject &object, int level);
};

} // namespace Pl

#endif // PL_TREEJSONTEXT_P_H
