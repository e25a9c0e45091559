// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PL_TREEJSONASYNCREADER_P_H
#define PL_TREEJSONASYNCREADER_P_H

//
//  W A R N I N G
//  -------------
//
// This file is not part of the PLModelsEditing API. It exists purely as an
// implementation detail. This header file may change from version to
// version without notice, or even be removed.
//

#include "treejsonasyncjob_p.h"
#include "treejsonasyncreader.h"
#include "treejsonreader.h"
#include "treejsonreader_p.h"
#include "treejsonvalues_p.h"
#include "treejsonworker_p.h"

#include <QtCore/qhash.h>
#include <QtCore/qpointer.h>
#include <QtCore/qtimer.h>


namespace Pl {

class TreeJsonAsyncReaderPrivate : public TreeJsonAsyncJob<TreeJsonAsyncReader>
{
public:
    explicit TreeJsonAsyncReaderPrivate(TreeJsonAsyncReader *q);

    // A worker loads and checks the document, with a reader record of its
    // own; the nodes are then made here, a slice at a time, as a detached
    // tree that goes into the target in one insertion at the end.
    // Load fills in the plan and the prefix of the messages about it.
    using Load = std::function<bool(TreeJsonReaderPrivate *checker, bool hasTarget, TreeJsonPlan *plan, QString *prefix)>;
    bool start(TreeNode *parent, qsizetype row, Load load);
    // Starts a read that fails with message, as every failure is told.
    bool refuse(TreeNode *parent, const QString &message);
    void checked(const TreeJsonPlan &plan);
    void buildSlice();
    bool buildStep();
    void commit();
    void fail(const QString &message);
    void discardMade();
    void releasePlan();

    // The part of the progress that loading and checking stand for.
    static constexpr qreal checkedProgress = 0.2;

    TreeJsonReader reader;
    TreeJsonWorker worker;
    QTimer sliceTimer;

    QPointer<TreeNode> target;
    qsizetype row = -1;
    QString errorPrefix;
    QHash<int, QByteArray> targetRoleNames;
    TreeJsonPlan plan;
    TreeJsonReaderPrivate::Build build;
    QList<QPointer<TreeNode>> made;
    qsizetype nodeCount = 0;
    qsizetype builtCount = 0;

    QList<TreeNode *> nodes;
    bool committing = false;
};

} // namespace Pl

#endif // PL_TREEJSONASYNCREADER_P_H
