// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLBENCH_TREEMODELCONTENDER_H
#define PLBENCH_TREEMODELCONTENDER_H

#include "contender.h"

namespace Pl {
class TreeModel;
class TreeNode;
}

// Owns one Pl::TreeModel from construction until destroyModel(), which the destructor calls too.
// The build styles all append below the root node and number the nodes they make in order of
// creation.
class TreeModelContender : public Contender
{
public:
    TreeModelContender();
    ~TreeModelContender() override;

    QAbstractItemModel *model() const override;
    qsizetype build(const QList<int> &fanOuts, BuildStyle style) override;
    void buildChain(int depth) override;
    void moveRows(const QModelIndex &sourceParent, int row, int count,
                  const QModelIndex &destinationParent, int destinationRow) override;
    void provideLabelsFromProperty() override;
    void destroyModel() override;

private:
    void buildBulk(Pl::TreeNode *parent, const QList<int> &fanOuts, qsizetype level);
    void buildOneByOne(Pl::TreeNode *parent, const QList<int> &fanOuts, qsizetype level);
    void buildDetached(const QList<int> &fanOuts);

    // Null after destroyModel(), so nothing may be built or moved from then on.
    Pl::TreeModel *m_model;
    // Runs on across builds, so build() returns the difference.
    int m_made = 0;
};

#endif // PLBENCH_TREEMODELCONTENDER_H
