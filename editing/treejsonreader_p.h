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
#include "treejsonplan_p.h"
#include "treejsonvalues_p.h"

#include <QtCore/qbytearraylist.h>
#include <QtCore/qhash.h>
#include <QtCore/qjsonarray.h>
#include <QtCore/qjsonobject.h>
#include <QtCore/qmetaobject.h>
#include <QtCore/qpointer.h>
#include <QtCore/qvariantmap.h>
#include <QtQml/qqmlcomponent.h>

#include <deque>
#include <vector>

namespace Pl {

class TreeJsonReaderPrivate
{
public:
    // One read's making of nodes from its plan, a node at a time, so that
    // the asynchronous reader can stop between any two.
    struct Build
    {
        // A node whose children are being made.
        struct Level
        {
            QPointer<TreeNode> node;
            TreeJsonPlace place;
            qsizetype remaining = 0;
            qsizetype nextRow = 0;
        };

        const TreeJsonPlan *plan = nullptr;
        qsizetype next = 0;
        qsizetype nextTopRow = 0;
        // Levels stay where they are while others come and go at the end,
        // since the places of the inner ones point to those of the outer.
        std::deque<Level> levels;

        bool isDone() const { return next == plan->nodes.size(); }
    };

    QList<TreeNode *> read(const QJsonValue &document, TreeNode *parent, qsizetype row);
    QList<TreeNode *> readPlan(const TreeJsonPlan &plan, TreeNode *parent, qsizetype row);
    bool fail(const QString &message);
    bool readWholeFile(const QString &fileName, QByteArray *json);
    // The text as a plan; a refused one is worded as parse() and
    // checkDocument() word it, with the missing target between them.
    bool planText(const QByteArray &json, bool hasTarget, TreeJsonPlan *plan);
    bool parse(const QByteArray &json, QJsonValue *document);
    TreeJsonLimits limits() const { return TreeJsonLimits{maximumDepth, maximumNodeCount, maximumSize}; }

    // A document object is checked as a whole, without making anything;
    // then the nodes are made as a detached tree, which goes into the target
    // in one insertion once every node is made.
    bool checkDocument(const QJsonValue &document, QByteArrayList *roles);
    bool checkFormat(const QJsonValue &format);
    bool checkNode(const QJsonValue &node, int depth, const TreeJsonPlace &place);
    void nameRoles(TreeNode *parent, const QByteArrayList &documentRoles, bool adopt);
    void prepare(TreeNode *parent, const TreeJsonPlan &plan);
    bool commit(QList<TreeNode *> *made, TreeNode *parent, qsizetype row, const QByteArrayList &documentRoles);
    // Makes the build's next node; a top-level one, owned by topOwner, is
    // handed back in top, the others go to their parents.
    bool buildStep(Build *build, QObject *topOwner, TreeNode **top);
    TreeNode *makeOneNode(const TreeJsonPlan &plan, const TreeJsonPlan::Node &planned, QObject *owner,
                          const TreeJsonPlace &place);
    TreeNode *instantiate(QObject *owner, const TreeJsonPlan &plan, const TreeJsonPlan::Node &planned,
                          const TreeJsonPlace &place);
    bool convertForProperty(const QMetaProperty &property, const QVariant &json, QVariant *value,
                            const TreeJsonPlace &place, const QString &key);
    bool insertMade(TreeNode *parent, qsizetype row, QList<TreeNode *> *made);
    bool storeValue(TreeNode *node, const TreeJsonPlan &plan, const TreeJsonPlan::Value &value,
                    const TreeJsonPlace &place);
    int writablePropertyIndex(const QMetaObject *meta, const QString &key);

    QPointer<QQmlComponent> component;
    int maximumDepth = TreeJsonLimits().maximumDepth;
    qsizetype maximumNodeCount = TreeJsonLimits().maximumNodeCount;
    qint64 maximumSize = TreeJsonLimits().maximumSize;
    QString errorString;

    // For one read: the role numbers of the names in the document, and of
    // the plan's keys (-1 for none), and the nodes counted so far.
    QHash<QString, int> roleNumbers;
    std::vector<int> keyRoles;
    qsizetype nodeCount = 0;
    bool adoptRoles = false;
    // The writable properties of plain nodes by name, -1 for none.
    QHash<QString, int> plainProperties;
};

} // namespace Pl

#endif // PL_TREEJSONREADER_P_H
