// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PL_TREEJSONASYNCWRITER_H
#define PL_TREEJSONASYNCWRITER_H

#include "plmodelsediting_export.h"

#include <QtCore/qobject.h>
#include <QtCore/qstring.h>
#include <QtCore/qstringlist.h>
#include <QtQml/qqmlregistration.h>

namespace Pl {

// Saves a model or a subtree as JSON in stages: timer slices read the tree into a document, then a
// worker turns it into text and replaces the file. Both writeFile() overloads share one start,
// which turns down a second save while one runs.
class TreeModel;
class TreeNode;
class TreeJsonAsyncWriterPrivate;

class PLMODELSEDITING_EXPORT TreeJsonAsyncWriter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("TreeJsonAsyncWriter is made by TreeEditing.saveAsync()")

    Q_PROPERTY(qreal progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(bool running READ isRunning NOTIFY runningChanged)
    Q_PROPERTY(QString errorString READ errorString NOTIFY errorStringChanged)

public:
    explicit TreeJsonAsyncWriter(QObject *parent = nullptr);
    ~TreeJsonAsyncWriter() override;

    // A null model still starts a run, which then fails with "nothing to write". Unlike the node
    // overload, this one marks undo stacks clean on success.
    bool writeFile(const TreeModel *model, const QString &fileName);
    bool writeFile(const TreeNode *node, const QString &fileName);
    Q_INVOKABLE void cancel();

    // A top-level node counts as level 1, its children as level 2.
    int maximumDepth() const;
    void setMaximumDepth(int depth);

    // Reading the tree takes 0 to 0.6 and making the text ends at 0.7; a half-written file gives
    // 0.7 + 0.3 * 0.5 = 0.85.
    qreal progress() const;
    bool isRunning() const;
    bool hasError() const;
    QString errorString() const;
    QStringList warnings() const;

    TreeJsonAsyncWriterPrivate *d_func() { return d_record; }
    const TreeJsonAsyncWriterPrivate *d_func() const { return d_record; }

Q_SIGNALS:
    void progressChanged(qreal progress);
    void runningChanged(bool running);
    void errorStringChanged();
    void finished();
    void failed(const QString &errorString);

private:
    Q_DISABLE_COPY_MOVE(TreeJsonAsyncWriter)
    TreeJsonAsyncWriterPrivate *d_record;
    friend class TreeJsonAsyncWriterPrivate;
};

} // namespace Pl

#endif // PL_TREEJSONASYNCWRITER_H
