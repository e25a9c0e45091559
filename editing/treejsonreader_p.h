// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PL_TREEJSONREADER_P_H
#define PL_TREEJSONREADER_P_H

//
//  W A R N I N G
//  -------------
//
// This file is not part of the PLModelsEditing API. It exists purely as an
// implementation detail. This header file may change from version to
// version without notice, or even be removed.
//

#include "treejsonreader.h"
#include "treejsonvalues_p.h"

#include <QtCore/qbytearraylist.h>
#include <QtCore/qhash.h>
#include <QtCore/qjsonarray.h>
#include <QtCore/qjsonobject.h>
#include <QtCore/qmetaobject.h>
#include <QtCore/qpointer.h>
#include <QtCore/qvariantmap.h>
#include <QtQml/qqmlcomponent.h>

namespace Pl {

class TreeJsonReaderPrivate
{
public:
    QList<TreeNode *> read(const QJsonValue &document, TreeNode *parent, qsizetype row);
    bool fail(const QString &message);
    bool readWholeFile(const QString &fileName, QByteArray *json);
    bool parse(const QByteArray &json, QJsonValue *document);

    // First the whole document is checked, without making anything; then
    // the nodes are made as a detached tree, which goes into the target in
    // one insertion once every node is made.
    bool checkDocument(const QJsonValue &document, QByteArrayList *roles);
    bool checkFormat(const QJsonValue &format);
    bool checkNode(const QJsonValue &node, int depth, const TreeJsonPlace &place);
    void nameRoles(TreeNode *parent, const QByteArrayList &documentRoles, bool adopt);
    void prepare(TreeNode *parent, const QByteArrayList &documentRoles);
    bool commit(QList<TreeNode *> *made, TreeNode *parent, qsizetype row, const QByteArrayList &documentRoles);
    static QJsonArray topObjects(const QJsonValue &document);
    static QJsonArray childObjects(const QJsonObject &object);
    TreeNode *makeOneNode(const QJsonObject &object, QObject *owner, const TreeJsonPlace &place);
    TreeNode *makeNode(const QJsonObject &object, QObject *owner, const TreeJsonPlace &place);
    TreeNode *instantiate(QObject *owner, const QJsonObject &values, const TreeJsonPlace &place);
    bool convertForProperty(const QMetaProperty &property, const QJsonValue &json, QVariant *value,
                            const TreeJsonPlace &place, const QString &key);
    bool insertMade(TreeNode *parent, qsizetype row, QList<TreeNode *> *made);
    bool storeValue(TreeNode *node, const QString &key, const QJsonValue &json, const TreeJsonPlace &place);
    int writablePropertyIndex(const QMetaObject *meta, const QString &key);

    QPointer<QQmlComponent> component;
    int maximumDepth = TreeJsonLimits().maximumDepth;
    qsizetype maximumNodeCount = TreeJsonLimits().maximumNodeCount;
    qint64 maximumSize = TreeJsonLimits().maximumSize;
    QString errorString;

    // For one read: the role numbers of the names in the document, and the
    // nodes counted so far.
    QHash<QString, int> roleNumbers;
    qsizetype nodeCount = 0;
    bool adoptRoles = false;
    // The writable properties of plain nodes by name, -1 for none.
    QHash<QString, int> plainProperties;
};

} // namespace Pl

#endif // PL_TREEJSONREADER_P_H
