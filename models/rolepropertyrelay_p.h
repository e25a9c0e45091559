// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PL_ROLEPROPERTYRELAY_P_H
#define PL_ROLEPROPERTYRELAY_P_H

//
//  W A R N I N G
//  -------------
//
// This file is not part of the PLModels API. It exists purely as an
// implementation detail. This header file may change from version to
// version without notice, or even be removed.
//

#include <QtCore/qobject.h>

namespace Pl {

class RolePropertyResolver;
class TreeNode;

// Receives the change signals of role properties of some of a model's nodes
// and hands each to the resolver with the node and the signal. A model
// spreads its nodes over several relays: Qt finds the sender of a signal by
// walking the receiver's list of connections, so no relay may hold many.
class RolePropertyRelay : public QObject
{
    Q_OBJECT

public:
    explicit RolePropertyRelay(RolePropertyResolver *resolver);

    // The method index of relayChange() in this class's meta-object.
    static int relayMethod();

private Q_SLOTS:
    void relayChange();

private:
    RolePropertyResolver *m_resolver;
};

} // namespace Pl

#endif // PL_ROLEPROPERTYRELAY_P_H
