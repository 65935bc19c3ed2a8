#if BUSLINE_HAS_WINDOW
#include "engine/window/frame_pacing.h"

#include <gtest/gtest.h>

namespace {

using engine::window::clampFrameDelta;
using engine::window::FramePacer;

TEST(FramePacing, ASlowFrameMovesGameTimeOnByAtMostATenth) {
    struct Case {
        double measured, expected;
    };
    for (Case c : {Case{0.016, 0.016}, Case{0.1, 0.1}, Case{0.35, 0.1}, Case{5.0, 0.1}, Case{0.0, 0.0},
                   Case{-0.01, 0.0}})
        EXPECT_DOUBLE_EQ(clampFrameDelta(c.measured), c.expected) << c.measured;
}

TEST(FramePacing, TheLoopWaitsForTheRestOfADisplayFrame) {
    FramePacer sixty(60);
    EXPECT_NEAR(sixty.period(), 1.0 / 60, 1e-12);
    EXPECT_NEAR(sixty.sleepAfter(0.005), 1.0 / 60 - 0.005 - 0.001, 1e-12);
    EXPECT_EQ(sixty.sleepAfter(0.02), 0.0) << "a late frame does not wait";
    EXPECT_NEAR(FramePacer(144).period(), 1.0 / 144, 1e-12);
    // Displays that report no usable rate (0 from offscreen drivers, nonsense values) are paced at 60 Hz.
    for (double hz : {0.0, -1.0, 5.0, 10000.0})
        EXPECT_NEAR(FramePacer(hz).period(), 1.0 / 60, 1e-12) << hz;
}

}  // namespace
#endif
