// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

// Fuzzes the filter proxy of the editing module in front of a small forest
// of tree models: the input bytes are the decisions of the soak engine
// (which operation, on which node, with which arguments) and of the proxies'
// filter text, order and showing of descendants. After each operation every
// proxy is compared with the filter and order worked out from the reference
// tree, under a fatal model tester; the forest itself is checked as the
// forest fuzzer checks it. A mismatch, a fatal model-tester message, a crash
// or a sanitizer error is a finding.

#include "bytechoices.h"
#include "filterwatch.h"
#include "fuzzersettings.h"
#include "modelpool.h"
#include "soakreport.h"
#include "soakworld.h"

#include "fuzzerapplication.h"

#include <cstdio>
#include <cstdlib>

PLFUZZ_QT_APPLICATION

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static ModelPool pool;
    ByteChoices choices(data, size);
    SoakWorld world(choices, FuzzerSettings::limits());
    world.setFullCheckInterval(FuzzerSettings::fullCheckInterval);
    world.setModelPool(&pool);
    FilterWatch watch(choices);
    watch.watch(world);
    const QString replay = QStringLiteral("run the fuzzer on the saved input alone");
    SoakReport::arm(&world, replay);
    qint64 checks = 0;
    QString failure;
    const auto check = [&] {
        watch.step(world);
        failure = watch.verify(world, &checks);
        return failure.isEmpty();
    };
    bool passed = world.populate() && check();
    for (int done = 0; passed && !choices.exhausted() && done < FuzzerSettings::maximumOperations; ++done)
        passed = world.step() && check();
    watch.clear();
    world.setModelHook({});
    passed = passed && world.tearDown();
    if (!passed) {
        SoakReport::print(world, replay, failure.isEmpty() ? world.failure() : failure);
        std::abort();
    }
    SoakReport::disarm();
    return 0;
}
