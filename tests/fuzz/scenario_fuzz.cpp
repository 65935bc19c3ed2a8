// Fuzzes the scenario parser and the runner's commands on the runner's small test content: any text is
// either run or refused with a syntax error naming its line (status 2); nothing else may escape the
// runner. A scenario may ask for long waits, so each input gets a budget of frames, after which it is
// simply cut short.
#include <cstdlib>
#include <string>

#include "app/runner/runner.h"
#include "engine/core/reflection.h"
#include "fuzz_support.h"

namespace {

struct OutOfFrames {};
constexpr int kFrameBudget = 600;

fuzz::ScratchDir& scratch() {
    static fuzz::ScratchDir dir("scenario");
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    scratch();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    runner::Runner::Options options;
    options.engine.contentDir = fuzz::testFixtures() / "runner_content";
    options.engine.dataDir = scratch().path();
    options.echoLog = false;
    int status = 0;
    {
        runner::Runner r(options);
        int frames = 0;
        r.addFrameHook([&frames] {
            if (++frames > kFrameBudget) throw OutOfFrames{};
        });
        try {
            status = r.runText(std::string(fuzz::text(data, size)), "fuzzed.scn");
        } catch (const OutOfFrames&) {
        }
    }
    engine::types().resetStatics();
    if (status < 0 || status > 2) std::abort();
    return 0;
}
