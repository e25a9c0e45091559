// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PL_TREEJSONHEAP_P_H
#define PL_TREEJSONHEAP_P_H

//
//  W A R N I N G
//  -------------
//
// This file is not part of the PLModelsEditing API. It exists purely as an
// implementation detail. This header file may change from version to
// version without notice, or even be removed.
//

#include <QtCore/qglobal.h>

namespace Pl {

// A read's text and plan are large blocks, freed once the nodes are made,
// and the nodes' blocks lie above them: glibc's malloc keeps such freed
// memory resident, for the 1000x99 plan about 300 bytes per node, more
// than half again what the nodes take, and malloc_trim() would not give
// back the top of a worker thread's heap at all. So the pages of the large
// blocks are given back before the blocks are freed. After a large
// asynchronous read, what its worker freed besides is given back too, on a
// pool thread. The next large allocations fault their pages in again, a
// few milliseconds for a read of the same size. Elsewhere than on Linux
// with glibc this does nothing.
class TreeJsonHeap
{
public:
    static constexpr qsizetype largeRead = 10000;

    static void releaseAfterRead(qsizetype nodeCount);
    // Gives back the whole pages of size bytes at data, which the caller
    // owns and no longer needs: they read as zeros from now on.
    static void discard(const void *data, qsizetype size);
    // Empties array, giving back the pages of its block first when it is
    // the only one to hold it.
    template<typename Array>
    static void discard(Array *array)
    {
        // The elements go first; their room stays allocated until the end.
        if (array->isDetached()) {
            const void *data = array->constData();
            const qsizetype size = array->size() * qsizetype(sizeof(typename Array::value_type));
            array->resize(0);
            discard(data, size);
        }
        *array = Array();
    }
};

} // namespace Pl

#endif // PL_TREEJSONHEAP_P_H
