// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

// Fuzzes a small forest of tree models and detached trees: the input bytes
// are the decisions of the soak engine (which operation, on which node, with
// which arguments). After each operation what it touched is compared with the
// reference tree, together with the notifications it sent; the whole forest
// is compared every few operations and at the end. A mismatch, a fatal
// model-tester message, a crash or a sanitizer error is a finding; the engine
// prints the operations that led to it.

#include "bytechoices.h"
#include "fuzzersettings.h"
#include "modelpool.h"
#include "soakreport.h"
#include "soakworld.h"

#include "fuzzerapplication.h"

#include <cstdlib>

PLFUZZ_QT_APPLICATION

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Models and their watches outlive the inputs: making them costs more than
    // a short input's operations. Each input starts from empty ones.
    static ModelPool pool;
    ByteChoices choices(data, size);
    SoakWorld world(choices, FuzzerSettings::limits());
    world.setFullCheckInterval(FuzzerSettings::fullCheckInterval);
    world.setModelPool(&pool);
    const QString replay = QStringLiteral("run the fuzzer on the saved input alone");
    SoakReport::arm(&world, replay);
    bool passed = world.populate();
    for (int done = 0; passed && !choices.exhausted() && done < FuzzerSettings::maximumOperations; ++done)
        passed = world.step();
    passed = passed && world.tearDown();
    if (!passed) {
        SoakReport::print(world, replay, world.failure());
        std::abort();
    }
    SoakReport::disarm();
    return 0;
}
