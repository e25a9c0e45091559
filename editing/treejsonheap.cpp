// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "treejsonheap_p.h"

#include <QtCore/qthreadpool.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#include <unistd.h>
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

void TreeJsonHeap::discard(const void *data, qsizetype size)
{
#if defined(Q_OS_LINUX)
    // Only blocks that malloc maps or keeps in many pages are worth it.
    constexpr qsizetype worthIt = 1024 * 1024;
    if (size < worthIt)
        return;
    const auto page = quintptr(sysconf(_SC_PAGESIZE));
    const quintptr begin = (quintptr(data) + page - 1) & ~(page - 1);
    const quintptr end = (quintptr(data) + quintptr(size)) & ~(page - 1);
    if (end > begin)
        madvise(reinterpret_cast<void *>(begin), size_t(end - begin), MADV_DONTNEED);
#else
    Q_UNUSED(data);
    Q_UNUSED(size);
#endif
}

} // namespace Pl
