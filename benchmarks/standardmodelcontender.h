// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLBENCH_STANDARDMODELCONTENDER_H
#define PLBENCH_STANDARDMODELCONTENDER_H

#include "contender.h"

// Builds and edits a tree of QStandardItems behind the Contender interface. Every build function
// numbers its items from the shared counter m_made, so numbers go on across builds. buildChain()
// also records its items in m_chain, which destroyModel() empties from the bottom before it
// deletes the model.
class QStandardItem;
class QStandardItemModel;

class StandardModelContender : public Contender
{
public:
    StandardModelContender();
    ~StandardModelContender() override;

    QAbstractItemModel *model() const override;
    qsizetype build(const QList<int> &fanOuts, BuildStyle style) override;
    void buildChain(int depth) override;
    void moveRows(const QModelIndex &sourceParent, int row, int count,
                  const QModelIndex &destinationParent, int destinationRow) override;
    void provideLabelsFromProperty() override;
    void destroyModel() override;

private:
    QStandardItem *itemOf(const QModelIndex &index) const;
    void buildBulk(QStandardItem *parent, const QList<int> &fanOuts, qsizetype level);
    void buildOneByOne(QStandardItem *parent, const QList<int> &fanOuts, qsizetype level);
    void buildDetached(const QList<int> &fanOuts);

    void dismantleChain();

    // Null after destroyModel(), which lets the destructor call that again.
    QStandardItemModel *m_model;
    int m_made = 0;
    // Top item first; the pointers are borrowed from the model.
    QList<QStandardItem *> m_chain;
};

#endif // PLBENCH_STANDARDMODELCONTENDER_H
