// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLSOAK_ROLESIGNALWATCH_H
#define PLSOAK_ROLESIGNALWATCH_H

#include "referencetree.h"

#include <QtCore/qlist.h>
#include <QtCore/qobject.h>

namespace Pl {
class TreeNode;
}

// Listens to the change signals of the six standard roles on every node it
// watches and compares what they said with the changes of those values in
// the reference: one signal of that role with the new value for each change,
// and no signal otherwise. Slots on the notifications may write values while
// an operation runs, so the order is not compared.
class RoleSignalWatch : public QObject
{
public:
    void watch(Pl::TreeNode *node, int id);
    // An empty string when the signals heard since the last call were the
    // changes given; forgets the signals. A node that a slot deleted while
    // its change was announced is left out: it may or may not have sent its
    // own signal before it went.
    QString verify(const QList<ReferenceTree::RoleChange> &changes, const ReferenceTree &reference);

private:
    QList<ReferenceTree::RoleChange> m_heard;
};

#endif // PLSOAK_ROLESIGNALWATCH_H
