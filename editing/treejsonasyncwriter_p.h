// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PL_TREEJSONASYNCWRITER_P_H
#define PL_TREEJSONASYNCWRITER_P_H

//
//  W A R N I N G
//  -------------
//
// This file is not part of the PLModelsEditing API. It exists purely as an
// implementation detail. This header file may change from version to
// version without notice, or even be removed.
//

#include "treejsonasyncjob_p.h"
#include "treejsonasyncwriter.h"
#include "treeundoregistry_p.h"
#include "treejsonvalues_p.h"
#include "treejsonworker_p.h"
#include "treejsonwriter.h"

#include <QtCore/qjsonarray.h>
#include <QtCore/qjsonobject.h>
#include <QtCore/qpointer.h>
#include <QtCore/qtimer.h>

#include <deque>

namespace Pl {

class TreeJsonAsyncWriterPrivate : public TreeJsonAsyncJob<TreeJsonAsyncWriter>
{
public:
    explicit TreeJsonAsyncWriterPrivate(TreeJsonAsyncWriter *q);

    // The values of the nodes are read here, a slice at a time, into a
    // document; a worker turns it into text and replaces the file with it.
    bool start(TreeNode *source, const QList<TreeNode *> &tops, const QByteArrayList &roles,
               const QString &fileName);
    // Starts a save that fails with message, as every failure is told.
    bool refuse(const QString &message);
    void watch(TreeModel *model);
    void noteChange(const QModelIndex &parent);
    void walkSlice();
    bool walkStep();
    bool treeIsWhole();
    qreal walkedPart() const;
    void save();
    void finish();
    void fail(const QString &reason);
    void end(const QString &message);

    // The undo stacks to mark clean when a save of a whole model succeeds.
    QList<TreeUndoRegistry::SaveMark> saveMarks;

    // One node being written: its values, and its children written so far.
    struct Level
    {
        QPointer<TreeNode> node;
        TreeJsonPlace place;
        qsizetype next = 0;
        qsizetype count = 0;
        QJsonObject values;
        QJsonArray children;
    };

    // The parts of the progress that reading the tree and making the text
    // stand for; writing the file takes the rest.
    static constexpr qreal walkedProgress = 0.6;
    static constexpr qreal textProgress = 0.7;

    TreeJsonWriter writer;
    TreeJsonWorker worker;
    QTimer sliceTimer;

    QPointer<TreeNode> source;
    bool hadSource = false;
    // Why a save without a tree fails, when it is not that there is nothing
    // to write.
    QString refusal;
    QPointer<TreeModel> watched;
    QList<QMetaObject::Connection> connections;
    bool changed = false;
    QList<QPointer<TreeNode>> tops;
    QByteArrayList roles;
    QString fileName;
    // The top-level level, whose node is null: the nodes written.
    std::deque<Level> levels;
};

} // namespace Pl

#endif // PL_TREEJSONASYNCWRITER_P_H
