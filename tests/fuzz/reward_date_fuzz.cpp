// Fuzzes the decoder of the stored daily-reward moment ("LastClaimedDate"). A text is either refused
// with a reason or decodes to ticks in the encoding's range that encode back to a text decoding to the
// same ticks; the local-time and countdown conversions of any such moment are defined.
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "game/menus/reward_date.h"

namespace rd = game::reward_date;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string problem;
    auto ticks = rd::decode(fuzz::text(data, size), &problem);
    if (!ticks) {
        if (problem.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    if (*ticks < 0 || *ticks > rd::kMaxTicks) std::abort();
    auto again = rd::decode(rd::encode(*ticks));
    if (!again || *again != *ticks) std::abort();
    engine::LocalDateTime local = rd::toLocal(*ticks);
    (void)rd::wallTicks(local);
    (void)rd::laterDate(rd::nextMidnight(local), local);
    (void)rd::countdownText(*ticks);
    return 0;
}
