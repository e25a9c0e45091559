// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PL_TREEJSONVALUES_P_H
#define PL_TREEJSONVALUES_P_H

//
//  W A R N I N G
//  -------------
//
// This file is not part of the PLModelsEditing API. It exists purely as an
// implementation detail. This header file may change from version to
// version without notice, or even be removed.
//

#include <QtCore/qjsonvalue.h>
#include <QtCore/qstring.h>
#include <QtCore/qvariant.h>

namespace Pl {

class TreeNode;

// Where a node stands in a document, for messages: its row in the list of
// its parent, which is given by up (none for the document's nodes list).
// Made into text only when a message needs it.
struct TreeJsonPlace
{
    const TreeJsonPlace *up;
    qsizetype row;

    QString toString() const;
};

// The conversions between role values and JSON, and the names and limits
// that the reader and the writer share.
class TreeJsonValues
{
public:
    static constexpr int defaultMaximumDepth = 400;
    // Lists and maps inside one value; with the tree levels this stays below
    // the 1024 levels that Qt's JSON parser accepts.
    static constexpr int maximumValueNesting = 32;
    // The version of the document format that the writer writes under the
    // key "format", and the newest that the reader reads.
    static constexpr int formatVersion = 1;

    // A value as JSON; false, with the reason in problem, for a value that
    // JSON cannot hold exactly.
    static bool toJson(const QVariant &value, QJsonValue *json, QString *problem, int nesting = 0);
    // A JSON value as a role value; false for nesting beyond the limit.
    static bool fromJson(const QJsonValue &json, QVariant *value, int nesting = 0);
    static QString typeName(const QJsonValue &json);
    // The JSON kind of a role value that fromJson() gave, named as typeName()
    // names it.
    static QString kindName(const QVariant &value);

    // The role numbers and names a node's values are written under.
    static QHash<int, QByteArray> roleNamesFor(const TreeNode *node);
};

// The limits of a read, as a reader has them unless they are set.
struct TreeJsonLimits
{
    int maximumDepth = TreeJsonValues::defaultMaximumDepth;
    qsizetype maximumNodeCount = 1000000;
    qint64 maximumSize = 64 * 1024 * 1024;
};

} // namespace Pl

#endif // PL_TREEJSONVALUES_P_H
