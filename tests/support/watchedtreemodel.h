// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLTEST_WATCHEDTREEMODEL_H
#define PLTEST_WATCHEDTREEMODEL_H

#include "modelsignalrecorder.h"
#include "treebuilder.h"

#include <treemodel.h>
#include <treenode.h>

#include <QtTest/qabstractitemmodeltester.h>

#include <memory>

// A TreeModel under test: Qt's model tester (fatal on any violation) and a
// signal recorder watch it from construction on. build() fills it from a
// description and returns the nodes by name; describe() reads it back through
// the item-model interface.
class WatchedTreeModel
{
public:
    explicit WatchedTreeModel(const QString &description = {});

    Pl::TreeModel *model() { return &m_model; }
    Pl::TreeNode *root() { return m_model.rootNode(); }
    Pl::TreeNode *node(const QString &name) const { return m_nodes.value(name); }
    QHash<QString, Pl::TreeNode *> &nodes() { return m_nodes; }
    ModelSignalRecorder &recorder() { return *m_recorder; }

    void build(const QString &description);
    QString describe() const { return TreeBuilder::describe(&m_model); }
    QStringList takeSignals() { return m_recorder->takeEntries(); }

private:
    Pl::TreeModel m_model;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
    ModelSignalRecorder *m_recorder;
    QHash<QString, Pl::TreeNode *> m_nodes;
};

#endif // PLTEST_WATCHEDTREEMODEL_H
