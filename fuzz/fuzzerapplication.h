// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLFUZZ_FUZZERAPPLICATION_H
#define PLFUZZ_FUZZERAPPLICATION_H

#include <QtCore/qcoreapplication.h>

// libFuzzer's initialisation for the fuzzers of this directory: one Qt
// application for the whole run, named after the program, without
// libFuzzer's own options, which Qt would not understand.
#define PLFUZZ_QT_APPLICATION                                                  \
    extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)               \
    {                                                                          \
        static int qtArgc = 1;                                                 \
        static char *qtArgv[] = {(*argv)[0], nullptr};                         \
        Q_UNUSED(argc);                                                        \
        static QCoreApplication application(qtArgc, qtArgv);                   \
        return 0;                                                              \
    }

#endif // PLFUZZ_FUZZERAPPLICATION_H
