#ifndef PLBENCH_ROLEPROPERTYWORKLOADS_H
#define PLBENCH_ROLEPROPERTYWORKLOADS_H

#include "sizes.h"
#include "workload.h"
#include "workloadsuite.h"

#include <QtCore/qbytearray.h>
#include <QtCore/qlist.h>

class QObject;

// Custom roles answered from node properties. Reads against
// QStandardItemModel reading the same values stored: a property declared by
// the node's C++ class, and a tree of three node classes that declare it at
// different places.
QList<Workload> rolePropertyReadWorkloads(const TreeShape &shape);

// A tree of QML tasks whose two roles are notifying properties, against the
// same tree with the roles stored: building it, and one change reaching an
// expanded Qt Quick TreeView.
QList<Workload> rolePropertyQmlWorkloads(const Sizes &sizes);

// The QML document of those trees: count tasks, each declaring the
// properties done and priority (withProperties), or plain nodes whose two
// roles storeTaskRoles() stores afterwards.
QByteArray qmlTaskDocument(int count, bool withProperties);
void storeTaskRoles(QObject *model);

#endif // PLBENCH_ROLEPROPERTYWORKLOADS_H
