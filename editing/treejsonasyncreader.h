// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PL_TREEJSONASYNCREADER_H
#define PL_TREEJSONASYNCREADER_H

#include "plmodelsediting_export.h"

#include <QtCore/qlist.h>
#include <QtCore/qobject.h>
#include <QtCore/qstring.h>
#include <QtCore/qvariantlist.h>
#include <QtQml/qqmlregistration.h>

// Reads a JSON tree into a target node while the event loop keeps running. A worker loads and
// checks the document first; the nodes are then made in slices as a detached tree, which enters
// the target in one insertion at the end. The class itself is a thin front: the state of a read
// lives in the record behind d_record.
QT_BEGIN_NAMESPACE
class QQmlComponent;
QT_END_NAMESPACE

namespace Pl {

class TreeNode;
class TreeJsonAsyncReaderPrivate;

class PLMODELSEDITING_EXPORT TreeJsonAsyncReader : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("TreeJsonAsyncReader is made by TreeEditing.openAsync()")

    Q_PROPERTY(qreal progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(bool running READ isRunning NOTIFY runningChanged)
    Q_PROPERTY(QString errorString READ errorString NOTIFY errorStringChanged)
    Q_PROPERTY(QVariantList nodes READ nodesQml NOTIFY finished)

public:
    explicit TreeJsonAsyncReader(QObject *parent = nullptr);
    ~TreeJsonAsyncReader() override;

    // The record holds parent through a QPointer, which turns null if that node is deleted before
    // the insertion.
    bool readFile(const QString &fileName, TreeNode *parent, qsizetype row = -1);
    bool readData(const QByteArray &json, TreeNode *parent, qsizetype row = -1);
    Q_INVOKABLE void cancel();

    QQmlComponent *component() const;
    void setComponent(QQmlComponent *component);
    int maximumDepth() const;
    void setMaximumDepth(int depth);
    qsizetype maximumNodeCount() const;
    void setMaximumNodeCount(qsizetype count);
    qint64 maximumSize() const;
    void setMaximumSize(qint64 bytes);

    // Loading and checking count for the first 0.2.
    qreal progress() const;
    bool isRunning() const;
    bool hasError() const;
    QString errorString() const;
    // These are plain pointers, which do not turn null when a node is deleted.
    QList<TreeNode *> nodes() const;

    TreeJsonAsyncReaderPrivate *d_func() { return d_record; }
    const TreeJsonAsyncReaderPrivate *d_func() const { return d_record; }

Q_SIGNALS:
    void progressChanged(qreal progress);
    void runningChanged(bool running);
    void errorStringChanged();
    void finished();
    void failed(const QString &errorString);

private:
    // Getter of the nodes property, whose change signal is finished(), so QML bindings are not
    // refreshed by failed().
    QVariantList nodesQml() const;

    Q_DISABLE_COPY_MOVE(TreeJsonAsyncReader)
    TreeJsonAsyncReaderPrivate *d_record;
    friend class TreeJsonAsyncReaderPrivate;
};

} // namespace Pl

#endif // PL_TREEJSONASYNCREADER_H
