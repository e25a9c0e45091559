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

// A parsed document is made of many small blocks, which its nodes' blocks
// come to lie between. Once the document is gone, glibc's malloc keeps the
// freed blocks resident, about as much again as the nodes take. After a
// large asynchronous read they are given back to the system, on a pool
// thread. The synchronous reader leaves them: giving them back makes the
// next large allocations fault their pages in again, which costs a
// repeated read 20 to 50 ms of the 1000x99 plan. Elsewhere than on glibc
// this does nothing.
class TreeJsonHeap
{
public:
    static constexpr qsizetype largeRead = 10000;

    static void releaseAfterRead(qsizetype nodeCount);
};

} // namespace Pl

#endif // PL_TREEJSONHEAP_P_H
