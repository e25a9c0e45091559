// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLBENCH_ROLEPROPERTYWORKLOADS_H
#define PLBENCH_ROLEPROPERTYWORKLOADS_H

#include "sizes.h"
#include "workload.h"

#include <QtCore/qlist.h>

class QQmlEngine;
namespace Pl {
class TreeModel;
}

// Custom roles answered from node properties. Reads against
// QStandardItemModel reading the same values stored: a property declared by
// the node's C++ class, and a tree of three node classes that declare it at
// different places.
QList<Workload> rolePropertyReadWorkloads(const TreeShape &shape);

// A tree of QML tasks whose two roles are notifying properties, against the
// same tree with the roles stored: building it, and one change reaching an
// expanded Qt Quick TreeView.
QList<Workload> rolePropertyQmlWorkloads(const Sizes &sizes);

// A model with the roles "done" and "priority" whose count top-level rows
// are QML objects made from one component, one after the other, and then
// inserted at once: tasks that declare the two properties, set before they
// are inserted (withProperties), or plain nodes that store the two roles.
Pl::TreeModel *makeQmlTaskTree(QQmlEngine &engine, int count, bool withProperties);

#endif // PLBENCH_ROLEPROPERTYWORKLOADS_H
