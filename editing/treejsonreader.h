// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PL_TREEJSONREADER_H
#define PL_TREEJSONREADER_H

#include "plmodelsediting_export.h"

#include <QtCore/qjsondocument.h>
#include <QtCore/qjsonvalue.h>
#include <QtCore/qlist.h>
#include <QtCore/qstring.h>

// Turns JSON into tree nodes, from a document, a value, raw bytes or a named file, and hands the
// nodes back in a list. The limits on depth, node count and size and the component are set on the
// reader itself, beside the error state that the caller can query. All of that state sits behind
// one private record.
QT_BEGIN_NAMESPACE
class QQmlComponent;
QT_END_NAMESPACE

namespace Pl {

class TreeNode;
class TreeJsonReaderPrivate;

class PLMODELSEDITING_EXPORT TreeJsonReader
{
public:
    TreeJsonReader();
    ~TreeJsonReader();

    QList<TreeNode *> read(const QJsonDocument &document, TreeNode *parent, qsizetype row = -1);
    QList<TreeNode *> read(const QJsonValue &document, TreeNode *parent, qsizetype row = -1);
    QList<TreeNode *> readData(const QByteArray &json, TreeNode *parent, qsizetype row = -1);
    QList<TreeNode *> readFile(const QString &fileName, TreeNode *parent, qsizetype row = -1);

    QQmlComponent *component() const;
    void setComponent(QQmlComponent *component);
    int maximumDepth() const;
    void setMaximumDepth(int depth);
    qsizetype maximumNodeCount() const;
    void setMaximumNodeCount(qsizetype count);
    qint64 maximumSize() const;
    void setMaximumSize(qint64 bytes);

    bool hasError() const;
    QString errorString() const;

    TreeJsonReaderPrivate *d_func() { return d_record; }
    const TreeJsonReaderPrivate *d_func() const { return d_record; }

private:
    // The record is held by a raw pointer, so a member-wise copy would leave two readers sharing
    // one.
    Q_DISABLE_COPY_MOVE(TreeJsonReader)
    TreeJsonReaderPrivate *d_record;
};

} // namespace Pl

#endif // PL_TREEJSONREADER_H
