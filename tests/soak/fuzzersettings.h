// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#ifndef PLSOAK_FUZZERSETTINGS_H
#define PLSOAK_FUZZERSETTINGS_H

#include "soakworld.h"

// The forest the fuzzer drives, shared with the program that writes its seed
// inputs so that they replay under it.
namespace FuzzerSettings {

// Long inputs would spend their time on one forest rather than on new paths.
constexpr int maximumOperations = 64;
// After the other operations only what each one touched is compared.
constexpr int fullCheckInterval = 64;

inline SoakWorld::Limits limits()
{
    SoakWorld::Limits limits;
    limits.models = 3;
    limits.nodes = 16;
    limits.initialNodes = 0;
    // The clients of Qt and KDE cost more than the fuzzer's inputs spend on
    // the library; the soak's rows and the long soak run them.
    limits.clients = false;
    return limits;
}

} // namespace FuzzerSettings

#endif // PLSOAK_FUZZERSETTINGS_H
