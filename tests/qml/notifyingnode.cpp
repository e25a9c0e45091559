// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "notifyingnode.h"

void NotifyingNode::setCount(int count)
{
    if (count == m_count)
        return;
    m_count = count;
    Q_EMIT countChanged();
}

void NotifyingNode::increment()
{
    setCount(m_count + 1);
}
