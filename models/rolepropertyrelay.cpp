// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "rolepropertyrelay_p.h"
#include "rolepropertyresolver_p.h"
#include "treenode.h"

namespace Pl {

RolePropertyRelay::RolePropertyRelay(RolePropertyResolver *resolver)
    : m_resolver(resolver)
{
}

int RolePropertyRelay::relayMethod()
{
    static const int method = staticMetaObject.indexOfSlot("relayChange()");
    return method;
}

// Only nodes are connected to a relay.
void RolePropertyRelay::relayChange()
{
    if (auto *node = static_cast<TreeNode *>(sender()))
        m_resolver->propertyChanged(node, senderSignalIndex());
}

} // namespace Pl
