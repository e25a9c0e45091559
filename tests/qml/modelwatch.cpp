// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "modelwatch.h"
#include "treebuilder.h"

// Attaches a fatal model tester and a signal recorder to the model that is set, and replaces both
// when another one is set. The members are QPointers, so they turn null when the model is
// destroyed with its children, and the queries then answer empty results.
ModelWatch::ModelWatch(QObject *parent)
    : QObject(parent)
{
}

ModelWatch::~ModelWatch()
{
    delete m_tester;
    delete m_recorder;
}

Pl::TreeModel *ModelWatch::model() const
{
    return m_model;
}

void ModelWatch::setModel(Pl::TreeModel *model)
{
    if (model == m_model)
        return;
    // Both may be null here, for the first model or after the earlier one was destroyed; deleting
    // null does nothing.
    delete m_tester;
    delete m_recorder;
    m_model = model;
    if (model) {
        m_tester = new QAbstractItemModelTester(model, QAbstractItemModelTester::FailureReportingMode::Fatal, model);
        m_recorder = new ModelSignalRecorder(model);
    }
    Q_EMIT modelChanged();
}

QStringList ModelWatch::takeSignals()
{
    return m_recorder ? m_recorder->takeEntries() : QStringList();
}

QString ModelWatch::describe() const
{
    return m_model ? TreeBuilder::describe(m_model) : QString();
}
