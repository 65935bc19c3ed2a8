// The connectivity watchdog: on every focus gain up to four checks a little over a second apart; offline
// it freezes the game behind its panel, online it gives the game its speed back and lets the remote
// configuration resume.
#include "game/ads/ads_fixture.h"

namespace game::testing {
namespace {

class WatchdogTest : public AdsTest {
protected:
    bool panelShown() { return shown("AdsManager/Canvas/InternetPanel"); }
};

TEST_F(WatchdogTest, threeOfflineAttemptsThenOnlineRestoreTheSpeedTheGameHadBefore) {
    startUpAndSettle();
    eng().time().setTimeScale(0.5f);
    eng().log().clear();
    eng().device().setReachabilityOverride(false);
    eng().notifyFocus(true);
    seconds(3.4);
    EXPECT_EQ(logCount("Game Paused: No internet connection"), 3u);
    EXPECT_FLOAT_EQ(eng().time().timeScale(), 0.0f);
    EXPECT_TRUE(panelShown());
    EXPECT_FALSE(countdown().isEnabled());
    EXPECT_FLOAT_EQ(watchdog().timeScale, 0.5f) << "stored by the first offline attempt only";
    eng().device().setReachabilityOverride(true);
    seconds(1.2);
    EXPECT_EQ(logCount("Game Resumed: Internet connection restored"), 1u);
    EXPECT_EQ(logCount("Game Paused: No internet connection"), 3u);
    EXPECT_FLOAT_EQ(eng().time().timeScale(), 0.5f);
    EXPECT_FALSE(panelShown());
    EXPECT_TRUE(countdown().isEnabled());
    EXPECT_TRUE(watchdog().isResumed);
    EXPECT_EQ(
        lines({"True", "Game Paused", "Game Resumed"}),
        (std::vector<std::string>{"True", "Game Paused", "Game Paused", "Game Paused", "Game Resumed"}));
}

TEST_F(WatchdogTest, fourOfflineAttemptsLeaveTheGameFrozenUntilTheNextFocusGain) {
    startUpAndSettle();
    eng().log().clear();
    eng().device().setReachabilityOverride(false);
    eng().notifyFocus(true);
    seconds(10);
    EXPECT_EQ(logCount("Game Paused: No internet connection"), 4u);
    EXPECT_TRUE(panelShown());
    EXPECT_FLOAT_EQ(eng().time().timeScale(), 0.0f);
    eng().device().setReachabilityOverride(true);
    seconds(5);
    EXPECT_TRUE(panelShown()) << "no periodic check";
    eng().notifyFocus(false);
    eng().notifyFocus(true);
    seconds(1.2);
    EXPECT_FALSE(panelShown());
    EXPECT_FLOAT_EQ(eng().time().timeScale(), 1.0f);
}

TEST_F(WatchdogTest, withoutItsPanelTheWatchdogStillFreezesAndStillComesBack) {
    startUpAndSettle();
    watchdog().internetPanel.reset();
    eng().log().clear();
    eng().device().setReachabilityOverride(false);
    eng().notifyFocus(true);
    seconds(1.2);
    EXPECT_FLOAT_EQ(eng().time().timeScale(), 0.0f);
    eng().device().setReachabilityOverride(true);
    seconds(1.2);
    EXPECT_EQ(logCount("Game Resumed: Internet connection restored"), 1u);
    EXPECT_FLOAT_EQ(eng().time().timeScale(), 1.0f);
}

TEST_F(WatchdogTest, aFocusLossOnlyLogsFalse) {
    startUpAndSettle();
    eng().log().clear();
    eng().time().setTimeScale(0.3f);
    eng().notifyFocus(false);
    seconds(3);
    EXPECT_EQ(logCount("False"), 1u);
    EXPECT_FALSE(logged("Game "));
    EXPECT_FLOAT_EQ(eng().time().timeScale(), 0.3f);
}

TEST_F(WatchdogTest, everyFocusGainWithNetworkSetsTheStoredScaleOnePointOneSecondsLater) {
    startUpAndSettle();
    eng().time().setTimeScale(0);  // the game's own pause menu
    eng().notifyFocus(true);
    seconds(1.0);
    EXPECT_FLOAT_EQ(eng().time().timeScale(), 0.0f);
    seconds(0.2);
    EXPECT_FLOAT_EQ(eng().time().timeScale(), 1.0f);
}

TEST_F(WatchdogTest, eachResumeLetsTheRemoteConfigurationResume) {
    startUpAndSettle();
    eng().log().clear();
    eng().notifyFocus(true);
    seconds(1.2);
    EXPECT_TRUE(logged("-----------------------------wasPaused"));
}

TEST_F(WatchdogTest, beforeTheFirstResumeTheStoredScaleStaysOne) {
    eng().device().setReachabilityOverride(false);
    eng().launch();
    frames(1);
    eng().time().setTimeScale(0.4f);
    seconds(1.2);
    EXPECT_FLOAT_EQ(watchdog().timeScale, 1.0f);
    EXPECT_FLOAT_EQ(eng().time().timeScale(), 0.0f);
}

}  // namespace
}  // namespace game::testing
