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

TEST(FramePacing, FramesMoveOnByWholeDisplayPeriodsAndKeepUpWithTheClock) {
    const double period = 1.0 / 60;
    engine::window::FrameClock clock(period);
    // A display beat with jitter: every frame is one period, and the time carried stays under a period.
    double measured = 0, given = 0;
    for (double jitter : {0.0012, -0.0009, 0.0003, -0.0015, 0.0011, 0.0, -0.0004, 0.0013}) {
        double delta = clock.next(period + jitter);
        EXPECT_EQ(delta, period);
        measured += period + jitter;
        given += delta;
    }
    EXPECT_NEAR(given, measured, period);
    // A frame that took two and a half periods counts as two or three; one that took no time as one.
    double late = clock.next(2.5 * period);
    EXPECT_TRUE(late == 2 * period || late == 3 * period) << late;
    EXPECT_EQ(clock.next(0.0), period);
    // A stall counts as a tenth of a second and is not caught up on the frames after it.
    engine::window::FrameClock stalled(period);
    EXPECT_NEAR(stalled.next(3.0), 0.1, 1e-9);
    EXPECT_EQ(stalled.next(period), period);
    EXPECT_EQ(stalled.next(period), period);
}

}  // namespace
#endif
