// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PL_TREEJSONPLAN_P_H
#define PL_TREEJSONPLAN_P_H

//
//  W A R N I N G
//  -------------
//
// This file is not part of the PLModelsEditing API. It exists purely as an
// implementation detail. This header file may change from version to
// version without notice, or even be removed.
//

#include <QtCore/qbytearraylist.h>
#include <QtCore/qjsonvalue.h>
#include <QtCore/qlist.h>
#include <QtCore/qstring.h>
#include <QtCore/qvariant.h>

namespace Pl {

/*
    A checked document in the form the nodes are made from: its nodes in
    document order (each followed by its subtree), each with its values,
    and the role names it lists. A value is held as the role value that
    TreeJsonValues::fromJson() gives for its JSON, so its type tells the JSON
    kind: std::nullptr_t, bool, int or qlonglong (a whole number), double,
    QString, QVariantList, QVariantMap. The keys of one node's values are in
    QJsonObject's order, so that the nodes are made as from a QJsonDocument.
*/
class TreeJsonPlan
{
public:
    struct Node
    {
        qsizetype firstValue = 0;
        qsizetype valueCount = 0;
        qsizetype childCount = 0;
    };

    struct Value
    {
        qsizetype key;
        QVariant value;
    };

    // The document's top-level nodes are those without a parent.
    qsizetype topCount = 0;
    QList<Node> nodes;
    QList<Value> values;
    // The keys of the values, by number.
    QList<QString> keys;
    QByteArrayList roles;

    // The plan of a document that TreeJsonReaderPrivate::checkDocument()
    // has accepted.
    static TreeJsonPlan fromDocument(const QJsonValue &document, const QByteArrayList &roles);
    // Orders the values of the node index by key, as QJsonObject does.
    void sortValues(qsizetype index);
};

} // namespace Pl

Q_DECLARE_TYPEINFO(Pl::TreeJsonPlan::Node, Q_PRIMITIVE_TYPE);
Q_DECLARE_TYPEINFO(Pl::TreeJsonPlan::Value, Q_RELOCATABLE_TYPE);

#endif // PL_TREEJSONPLAN_P_H
