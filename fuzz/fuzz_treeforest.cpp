// Fuzzes a small forest of tree models and detached trees: the input bytes
// are the decisions of the soak engine (which operation, on which node, with
// which arguments), and after every operation the whole forest is compared
// with the reference tree. A mismatch, a fatal model-tester message, a crash
// or a sanitizer error is a finding; the engine prints the operations that
// led to it.

#include "bytechoices.h"
#include "soakreport.h"
#include "soakworld.h"

#include "fuzzerapplication.h"

#include <cstdlib>

namespace {

// Long inputs would spend their time in the comparison of a large forest
// rather than in new paths.
constexpr int maximumOperations = 400;

} // namespace

PLFUZZ_QT_APPLICATION

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ByteChoices choices(data, size);
    SoakWorld::Limits limits;
    limits.models = 3;
    limits.nodes = 16;
    SoakWorld world(choices, limits);
    const QString replay = QStringLiteral("run the fuzzer on the saved input alone");
    SoakReport::arm(&world, replay);
    bool passed = world.populate();
    for (int done = 0; passed && !choices.exhausted() && done < maximumOperations; ++done)
        passed = world.step();
    passed = passed && world.tearDown();
    if (!passed) {
        SoakReport::print(world, replay, world.failure());
        std::abort();
    }
    SoakReport::disarm();
    return 0;
}
