// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PL_PLMODELSTLS_P_H
#define PL_PLMODELSTLS_P_H

//
//  W A R N I N G
//  -------------
//
// This file is not part of the PLModels API. It exists purely as an
// implementation detail. This header file may change from version to
// version without notice, or even be removed.
//

#include <QtCore/qglobal.h>

// The library's per-thread pointers are read on every attached setData() and
// every node destruction. On ELF platforms the library is loaded with the
// program or with the QML plugin that links it, and a few pointers fit the
// static TLS that the loader keeps for such libraries, so they are read
// straight from the thread's block instead of through a call into the loader.
#if defined(Q_OF_ELF) && (defined(Q_CC_GNU) || defined(Q_CC_CLANG))
#  define PL_FAST_THREAD_LOCAL __attribute__((tls_model("initial-exec"))) thread_local
#else
#  define PL_FAST_THREAD_LOCAL thread_local
#endif

#endif // PL_PLMODELSTLS_P_H
