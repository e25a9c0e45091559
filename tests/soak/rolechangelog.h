// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLSOAK_ROLECHANGELOG_H
#define PLSOAK_ROLECHANGELOG_H

#include <QtCore/qbytearray.h>
#include <QtCore/qlist.h>
#include <QtCore/qobject.h>
#include <QtCore/qstringlist.h>

namespace Pl {
class TreeModel;
}
class NodeDirectory;
class ReferenceTree;

// Hears the dataChanged() announcements of the models it listens to while
// one property of one node changes, as "model0 n12 [257,259]", and says which
// one the change must make: the node's model announces, once, every custom
// role named like the property that stores no value, and no other model says
// anything.
class RoleChangeLog
{
public:
    explicit RoleChangeLog(const NodeDirectory &directory);
    ~RoleChangeLog();

    void listen(Pl::TreeModel *model, int modelId);
    QStringList take();

    static QStringList expected(const ReferenceTree &reference, int node, const QByteArray &property);

private:
    const NodeDirectory &m_directory;
    QList<QMetaObject::Connection> m_connections;
    QStringList m_heard;
};

#endif // PLSOAK_ROLECHANGELOG_H
