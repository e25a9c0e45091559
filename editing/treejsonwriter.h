// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PL_TREEJSONWRITER_H
#define PL_TREEJSONWRITER_H

#include "plmodelsediting_export.h"

#include <QtCore/qjsondocument.h>
#include <QtCore/qjsonobject.h>
#include <QtCore/qstringlist.h>

namespace Pl {

// Turns a model, or one node with its subtree, into a JSON document in memory or in a file. Calls
// go through to one private object, which keeps the error and warnings of a write until a later
// one resets them.
class TreeModel;
class TreeNode;
class TreeJsonWriterPrivate;

class PLMODELSEDITING_EXPORT TreeJsonWriter
{
public:
    TreeJsonWriter();
    ~TreeJsonWriter();

    QJsonDocument write(const TreeModel *model);
    QJsonDocument write(const TreeNode *node);
    QJsonObject nodeObject(const TreeNode *node);
    bool writeFile(const TreeModel *model, const QString &fileName);
    bool writeFile(const TreeNode *node, const QString &fileName);

    int maximumDepth() const;
    void setMaximumDepth(int depth);

    QString errorString() const;
    QStringList warnings() const;

    TreeJsonWriterPrivate *d_func() { return d_record; }
    const TreeJsonWriterPrivate *d_func() const { return d_record; }

private:
    // The destructor deletes d_record, so a copy sharing the pointer would delete it twice.
    Q_DISABLE_COPY_MOVE(TreeJsonWriter)
    TreeJsonWriterPrivate *d_record;
};

} // namespace Pl

#endif // PL_TREEJSONWRITER_H
