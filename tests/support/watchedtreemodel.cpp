// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "watchedtreemodel.h"

WatchedTreeModel::WatchedTreeModel(const QString &description)
    : m_tester(std::make_unique<QAbstractItemModelTester>(
          &m_model, QAbstractItemModelTester::FailureReportingMode::Fatal))
    , m_recorder(new ModelSignalRecorder(&m_model))
{
    build(description);
}

void WatchedTreeModel::build(const QString &description)
{
    m_nodes.insert(TreeBuilder::build(m_model.rootNode(), description));
    m_recorder->takeEntries();
}
