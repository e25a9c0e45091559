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

namespace Pl {

class TreeJsonWriterPrivate
{
public:
    void reset();
    QJsonDocument document(const QByteArrayList &roles, const QList<TreeNode *> &nodes);
    bool writeNode(const TreeNode *node, int depth, const TreeJsonPlace &place, QJsonObject *object);
    QJsonObject values(const TreeNode *node, const TreeJsonPlace &place);
    bool saveFile(const QJsonDocument &document, const QString &fileName);
    bool failToSave(const QString &fileName, const QString &reason);

    int maximumDepth = TreeJsonValues::defaultMaximumDepth;
    QHash<int, QByteArray> roleNames;
    QList<int> roleOrder;
    QString errorString;
    QStringList warnings;
};

} // namespace Pl

#endif // PL_TREEJSONWRITER_P_H
