// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers
#ifndef PL_TREEMODELLINK_P_H
#define PL_TREEMODELLINK_P_H

//
//  W A R N I N G
//  -------------
//
// This file is not part of the PLModels API. It exists purely as an
// implementation detail. This header file may change from version to
// version without notice, or even be removed.
//

#include <QtCore/qglobal.h>

#include <atomic>

namespace Pl {

class TreeModel;

/*
    What every node of a model's tree holds to know its model. The model
    clears it when its destruction begins, so that the whole tree stops
    reporting the model at once, without a walk over every node before the
    nodes are destroyed. The link lives on while nodes hold it: a node that
    outlives the model reads null, never a dangling pointer, and a model made
    later at the same address is not taken for the old one.

    Holds are taken in blocks (a subtree entering a tree takes one per node
    in one step). Nodes that outlive their model may be destroyed in other
    threads, hence the atomic count.
*/
class TreeModelLink
{
public:
    explicit TreeModelLink(TreeModel *model)
        : m_model(model)
    {
    }
    Q_DISABLE_COPY_MOVE(TreeModelLink)

    TreeModel *model() const { return m_model; }
    void clear() { m_model = nullptr; }

    void hold(qsizetype holders) { m_holders.fetch_add(holders, std::memory_order_relaxed); }
    static void release(TreeModelLink *link, qsizetype holders = 1)
    {
        if (link && link->m_holders.fetch_sub(holders, std::memory_order_acq_rel) == holders)
            delete link;
    }

private:
    ~TreeModelLink() = default;

    TreeModel *m_model;
    std::atomic<qsizetype> m_holders{0};
};

} // namespace Pl

#endif // PL_TREEMODELLINK_P_H
