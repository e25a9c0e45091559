// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "treejsonheap_p.h"

#include <QtCore/qthreadpool.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Pl {

void TreeJsonHeap::releaseAfterRead(qsizetype nodeCount)
{
#if defined(__GLIBC__)
    if (nodeCount >= largeRead)
        QThreadPool::globalInstance()->start([] { malloc_trim(0); });
#else
    Q_UNUSED(nodeCount);
#endif
}

} // namespace Pl
