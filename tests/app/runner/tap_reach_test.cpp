// The runner's tap and press do only what a finger could: a button under a panel or an advert is a failed
// check that names what covers it, and several targets on one line are several fingers in one frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/runner/runner.h"
#include "engine/core/reflection.h"
#include "tests/support/temp_dir.h"

namespace {

class TapReachTest : public ::testing::Test {
protected:
    void TearDown() override { engine::types().resetStatics(); }
    // Runs on the game's own content; returns the exit status and keeps what the runner printed.
    int run(const std::string& scenario) {
        runner::Runner::Options options;
        options.engine.dataDir = folder_.path();
        options.echoLog = false;
        runner::Runner r(options);
        ::testing::internal::CaptureStdout();
        int status = r.runText(scenario, "tap_reach_test");
        printed_ = ::testing::internal::GetCapturedStdout();
        return status;
    }
    bool printed(const std::string& text) const { return printed_.find(text) != std::string::npos; }

    test::TempDir folder_{"tap-reach"};
    std::string printed_;
};

TEST_F(TapReachTest, aButtonUnderAPanelOrAnAdvertCannotBeTappedOrPressed) {
    EXPECT_EQ(run("remote set wantToShowTimerIntersitialAd false\n"
                  "launch fresh\n"
                  "waitfor scene loading within 20\n"
                  "second 1\n"
                  "frames 1\n"
                  "tap Canvas/HUD/Pause\n"
                  "wait 2.1\n"
                  "tap Canvas/HUD/Pause\n"
                  "press Canvas/HUD/Gas\n"
                  "tap Canvas/PausePanel/Resume\n"
                  "tap Canvas/HUD/Controls\n"
                  "expect ad rewarded showing\n"
                  "tap Canvas/HUD/Pause\n"),
              1);
    EXPECT_TRUE(
        printed("FAILED line 8: tap Canvas/HUD/Pause\n    actual: the button Canvas/HUD/Pause is covered by "
                "Canvas/PausePanel"))
        << printed_;
    EXPECT_TRUE(printed("the button Canvas/HUD/Gas is covered by Canvas/PausePanel")) << printed_;
    EXPECT_TRUE(
        printed("FAILED line 13: tap Canvas/HUD/Pause\n    actual: the button Canvas/HUD/Pause is covered by "
                "the advert on screen"))
        << printed_;
    EXPECT_TRUE(printed("2 passed, 3 failed")) << printed_;
}

TEST_F(TapReachTest, theScreenListsReachableButtonsPanelsTheTimeScaleAndItsHolders) {
    EXPECT_EQ(run("remote set wantToShowTimerIntersitialAd false\n"
                  "launch fresh\n"
                  "waitfor scene loading within 20\n"
                  "second 1\n"
                  "frames 1\n"
                  "tap Canvas/HUD/Pause\n"
                  "wait 2.1\n"
                  "screen\n"),
              0);
    EXPECT_TRUE(
        printed("== screen: scene \"gameplay 8\", time scale 0 (the game's own 1), held by "
                "GamePlay2 (Bus): pause\n"))
        << printed_;
    EXPECT_TRUE(printed("== screen: advert none, banners none\n")) << printed_;
    EXPECT_TRUE(printed("== screen: panels Canvas/PausePanel\n")) << printed_;
    EXPECT_TRUE(printed("== screen: button Canvas/PausePanel/Resume -> GamePlay2.Resume\n")) << printed_;
    EXPECT_FALSE(printed("button Canvas/HUD/Pause ")) << "covered by the pause panel\n" << printed_;
}

TEST_F(TapReachTest, twoFingersInOneFrameAreCheckedAgainstTheSameScreen) {
    // The first finger's press puts the loading panel over the button; the second was already on it.
    EXPECT_EQ(run("launch fresh\n"
                  "waitfor scene loading within 20\n"
                  "tap Canvas/Back Canvas/Back\n"
                  "expect shown Canvas/LoadingPanel1 true\n"
                  "tap Canvas/Back\n"),
              1);
    EXPECT_TRUE(
        printed("FAILED line 5: tap Canvas/Back\n    actual: the button Canvas/Back is covered by "
                "Canvas/LoadingPanel1"))
        << printed_;
    EXPECT_TRUE(printed("2 passed, 1 failed")) << printed_;
}

}  // namespace
