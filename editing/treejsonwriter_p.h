// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PL_TREEJSONWRITER_P_H
#define PL_TREEJSONWRITER_P_H

//
//  W A R N I N G
//  -------------
//
// This file is not part of the PLModelsEditing API. It exists purely as an
// implementation detail. This header file may change from version to
// version without notice, or even be removed.
//

#include "treejsonwriter.h"
#include "treejsonvalues_p.h"

#include <QtCore/qhash.h>
#include <QtCore/qjsonarray.h>

#include <functional>

QT_BEGIN_NAMESPACE
class QSaveFile;
QT_END_NAMESPACE

namespace Pl {

class TreeJsonWriterPrivate
{
public:
    void reset();
    void begin(const QList<TreeNode *> &nodes);
    static QJsonDocument assemble(const QByteArrayList &roles, const QJsonArray &nodes);
    static void finishNode(QJsonObject *object, const QJsonObject &values, const QJsonArray &children);
    bool tooDeep(int depth, const TreeJsonPlace &place);
    QJsonDocument document(const QByteArrayList &roles, const QList<TreeNode *> &nodes);
    bool writeNode(const TreeNode *node, int depth, const TreeJsonPlace &place, QJsonObject *object);
    QJsonObject values(const TreeNode *node, const TreeJsonPlace &place);
    bool saveFile(const QJsonDocument &document, const QString &fileName);
    bool documentText(const QByteArrayList &roles, const QList<TreeNode *> &nodes, QByteArray *text);
    bool nodeText(const TreeNode *node, int depth, const TreeJsonPlace &place, QByteArray *text);
    void valuesText(const TreeNode *node, const TreeJsonPlace &place, int level, QByteArray *text);
    void warnLeftOut(const TreeJsonPlace &place, const QString &name, const QString &problem);
    bool saveNodes(const QByteArrayList &roles, const QList<TreeNode *> &nodes, const QString &fileName);
    struct SaveHooks
    {
        // Told of the bytes written so far; false stops the save.
        std::function<bool(qint64 written, qint64 total)> written;
        // Asked once every byte is written; false stops the save.
        std::function<bool(QSaveFile *file)> mayCommit;
    };
    bool saveText(const QByteArray &text, const QString &fileName, const SaveHooks *hooks = nullptr);
    bool failToSave(const QString &fileName, const QString &reason);

    int maximumDepth = TreeJsonValues::defaultMaximumDepth;
    QHash<int, QByteArray> roleNames;
    QList<int> roleOrder;
    // The names of roleOrder's roles, and buffers that the text of one write
    // reuses: the values of the nodes on the way down, and their pieces.
    QStringList roleNameTexts;
    QList<QByteArray> valueTexts;
    QByteArray pieceText;
    QString errorString;
    QStringList warnings;
};

} // namespace Pl

#endif // PL_TREEJSONWRITER_P_H
