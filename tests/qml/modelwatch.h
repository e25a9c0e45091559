// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLTEST_MODELWATCH_H
#define PLTEST_MODELWATCH_H

#include "modelsignalrecorder.h"

#include <treemodel.h>

#include <QtCore/qpointer.h>
#include <QtQml/qqmlregistration.h>
#include <QtTest/qabstractitemmodeltester.h>

// Watches a model declared in QML the way WatchedTreeModel watches one made
// in C++: Qt's model tester, fatal on any violation, and a recorder of its
// row signals.
//     ModelWatch { id: watch; model: treeModel }
//     compare(watch.takeSignals(), ["insert A 2..2"])
//     compare(watch.describe(), "A(A1 A2 X) B")
class ModelWatch : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Pl::TreeModel *model READ model WRITE setModel NOTIFY modelChanged)

public:
    explicit ModelWatch(QObject *parent = nullptr);
    ~ModelWatch() override;

    Pl::TreeModel *model() const;
    void setModel(Pl::TreeModel *model);

    // The signals recorded since the last call, as "insert A 2..2".
    Q_INVOKABLE QStringList takeSignals();
    // The model's tree read through the item-model interface, as "A(A1) B".
    Q_INVOKABLE QString describe() const;

Q_SIGNALS:
    void modelChanged();

private:
    QPointer<Pl::TreeModel> m_model;
    // Both are children of the model, so they never outlive it.
    QPointer<QAbstractItemModelTester> m_tester;
    QPointer<ModelSignalRecorder> m_recorder;
};

#endif // PLTEST_MODELWATCH_H
