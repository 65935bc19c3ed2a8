/*
 * Calls a window session's focus, pointer and key entry points directly and checks what reaches
 * the engine: the probe script's notifications and action counts, and the drive and touch input. A
 * frame runs between the calls and the checks.
 */
#if BUSLINE_HAS_WINDOW
#include "engine/window/session.h"

#include <gtest/gtest.h>

#include "engine/window/window_harness.h"

namespace test::window {
namespace {

using Notifications = std::vector<std::string>;

class SessionTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        load("controls");
        // load() has already run a frame, so whatever the probe heard by then is dropped and each
        // test's list starts empty.
        probe().notifications.clear();
    }
};

TEST_F(SessionTest, LeavingTheWindowIsGoingToTheBackgroundAndComingBackIsTheForeground) {
    session().focus(true);  // the window's own focus when it opens is no return from anywhere
    frame();
    EXPECT_EQ(probe().notifications, Notifications{});
    session().focus(false);
    // The repeat must add nothing: the list below holds one "focus off" and one "pause on".
    session().focus(false);
    frame();
    EXPECT_EQ(probe().notifications, (Notifications{"focus off", "pause on"}));
    session().focus(true);
    frame();
    EXPECT_EQ(probe().notifications, (Notifications{"focus off", "pause on", "pause off", "focus on"}));
}

TEST_F(SessionTest, LeavingTheWindowLetsGoOfWhatTheHandsHeld) {
    session().pointerDown(pixelOf("Canvas/Horn"));
    session().driveKey(engine::window::DriveKey::Gas, true);
    frame();
    EXPECT_EQ(engine().input().drive().throttle, 1.0f);
    session().focus(false);
    frame();
    // No pointerUp() was sent, so this release comes from losing focus.
    EXPECT_EQ(probe().calls["hornup"], 1);
    EXPECT_EQ(engine().input().drive().throttle, 0.0f);
    ASSERT_EQ(engine().input().touches().size(), 1u);
    EXPECT_EQ(engine().input().touches()[0].phase, engine::Touch::Phase::Ended);
}

}  // namespace
}  // namespace test::window
#endif
