// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PL_TREENODEDISPOSAL_P_H
#define PL_TREENODEDISPOSAL_P_H

//
//  W A R N I N G
//  -------------
//
// This file is not part of the PLModels API. It exists purely as an
// implementation detail. This header file may change from version to
// version without notice, or even be removed.
//

#include <QtCore/qlist.h>
#include <QtCore/qobject.h>
#include <QtCore/qpointer.h>

namespace Pl {

class TreeNode;

// Deletes the nodes that one removal took out when control returns to the
// event loop, as deleteLater() on each of them would, with one deferred
// deletion for all of them: every deleteLater() wakes the event dispatcher.
// Before it deletes a node, the node's QObject descendants that stand
// elsewhere by then are handed over (see TreeNodeHandOver). A node that is
// destroyed otherwise in the meantime is skipped.
class TreeNodeDisposal : public QObject
{
public:
    static void disposeLater(const QList<TreeNode *> &nodes);
    ~TreeNodeDisposal() override;

private:
    explicit TreeNodeDisposal(const QList<TreeNode *> &nodes);

    QList<QPointer<TreeNode>> m_nodes;
};

} // namespace Pl

#endif // PL_TREENODEDISPOSAL_P_H
