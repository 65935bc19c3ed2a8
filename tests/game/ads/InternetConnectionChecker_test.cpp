// The connectivity watchdog: on every focus gain up to four checks a little over a second apart; offline
// it freezes the game behind its panel, online it gives the game its speed back and lets the remote
// configuration resume.
#include "game/ads/ads_fixture.h"

namespace game::testing {
namespace {

// The helper goes through the fixture's shown(), which asks for activeInHierarchy, so the panel
// also counts as hidden when a parent such as the canvas is switched off. A wrong path throws
// instead of reading as hidden.
class WatchdogTest : public AdsTest {
protected:
    bool panelShown() { return shown("AdsManager/Canvas/InternetPanel"); }
};

TEST_F(WatchdogTest, threeOfflineAttemptsThenOnlineRestoreTheSpeedTheGameHadBefore) {
    startUpAndSettle();
    // Half speed differs from the default 1, so the restored value further down can only be the
    // stored one.
    eng().time().setTimeScale(0.5f);
    // Start-up has already run a check of its own; clearing the log makes the counts below start
    // at zero.
    eng().log().clear();
    eng().device().setReachabilityOverride(false);
    eng().notifyFocus(true);
    // Checks come about 1.1 s apart, so 3.4 s covers those at 1.1, 2.2 and 3.3 s. The fourth, at
    // 4.4 s, falls into the later wait of 1.2 s, which ends at 4.6 s.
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
    // lines() returns the search text that matched, once per log line, so three offline attempts
    // appear as three equal entries. "True" is the line of the focus gain itself.
    EXPECT_EQ(
        lines({"True", "Game Paused", "Game Resumed"}),
        (std::vector<std::string>{"True", "Game Paused", "Game Paused", "Game Paused", "Game Resumed"}));
}

TEST_F(WatchdogTest, fourOfflineAttemptsLeaveTheGameFrozenUntilTheNextFocusGain) {
    startUpAndSettle();
    eng().log().clear();
    eng().device().setReachabilityOverride(false);
    eng().notifyFocus(true);
    // The fourth check is over after about 4.4 s; the rest of the ten seconds would reveal a
    // fifth.
    seconds(10);
    EXPECT_EQ(logCount("Game Paused: No internet connection"), 4u);
    EXPECT_TRUE(panelShown());
    EXPECT_FLOAT_EQ(eng().time().timeScale(), 0.0f);
    eng().device().setReachabilityOverride(true);
    // The network is back, but the series has ended, so nothing looks at it until focus is lost
    // and gained again.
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
    // With the reference emptied, neither the freeze nor the release may depend on having a panel
    // to switch.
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
    // 0.3 is neither the frozen 0 nor the normal 1, so a freeze or a restore would both show.
    eng().time().setTimeScale(0.3f);
    eng().notifyFocus(false);
    seconds(3);
    EXPECT_EQ(logCount("False"), 1u);
    // The trailing blank makes the text match both "Game Paused" and "Game Resumed".
    EXPECT_FALSE(logged("Game "));
    EXPECT_FLOAT_EQ(eng().time().timeScale(), 0.3f);
}

// The watchdog ends only its own hold: a game that another part holds still (the second scene's pause, an
// advert) is not set running by a focus gain, and the watchdog never stores that other hold's 0.
TEST_F(WatchdogTest, aFocusGainWithNetworkEndsOnlyTheWatchdogsOwnHold) {
    startUpAndSettle();
    eng().time().holds().take(countdown(), "pause");  // another part of the game holds it still
    eng().notifyFocus(true);
    seconds(1.2);
    // The resume is logged although the scale stays 0: the watchdog has let go, but the other hold
    // still counts. The release below has to name the same owner and reason as the take.
    EXPECT_TRUE(logged("Game Resumed: Internet connection restored"));
    EXPECT_FLOAT_EQ(eng().time().timeScale(), 0.0f) << "still paused";
    eng().time().holds().release(countdown(), "pause");
    EXPECT_FLOAT_EQ(eng().time().timeScale(), 1.0f);
}

TEST_F(WatchdogTest, offlineDuringAnotherHoldStoresTheGamesOwnScaleAndEitherReleaseOrderEndsRunning) {
    // Each round launches the game afresh and therefore needs the network back and both holds
    // released at its end, which either order provides.
    for (bool watchdogFirst : {true, false}) {
        SCOPED_TRACE(watchdogFirst ? "network back first" : "pause ends first");
        startUpAndSettle();
        eng().time().holds().take(countdown(), "pause");
        eng().device().setReachabilityOverride(false);
        eng().notifyFocus(true);
        seconds(1.2);
        EXPECT_TRUE(panelShown());
        EXPECT_FLOAT_EQ(watchdog().timeScale, 1.0f) << "the game's own scale, not the pause's 0";
        if (!watchdogFirst) {
            eng().time().holds().release(countdown(), "pause");
            EXPECT_FLOAT_EQ(eng().time().timeScale(), 0.0f) << "still offline";
        }
        eng().device().setReachabilityOverride(true);
        // Losing and regaining focus starts a new series, whose first check falls within the 1.2 s
        // below and finds the network.
        eng().notifyFocus(false);
        eng().notifyFocus(true);
        seconds(1.2);
        EXPECT_FALSE(panelShown());
        if (watchdogFirst) {
            EXPECT_FLOAT_EQ(eng().time().timeScale(), 0.0f) << "still paused";
            eng().time().holds().release(countdown(), "pause");
        }
        EXPECT_FLOAT_EQ(eng().time().timeScale(), 1.0f);
        // Later focus gains with network leave a running game running.
        eng().notifyFocus(false);
        eng().notifyFocus(true);
        seconds(1.2);
        EXPECT_FLOAT_EQ(eng().time().timeScale(), 1.0f);
    }
}

TEST_F(WatchdogTest, eachResumeLetsTheRemoteConfigurationResume) {
    startUpAndSettle();
    // The first check after launch has already written this line once, so without clearing the log
    // the test would pass on the old one.
    eng().log().clear();
    eng().notifyFocus(true);
    seconds(1.2);
    EXPECT_TRUE(logged("-----------------------------wasPaused"));
}

TEST_F(WatchdogTest, beforeTheFirstResumeTheStoredScaleStaysOne) {
    eng().device().setReachabilityOverride(false);
    // The launch brings its own focus gain, so no notifyFocus is needed. The scale becomes 0.4
    // before the first check at 1.1 s, yet that check freezes without storing it, because no
    // online check has resumed the game so far.
    eng().launch();
    frames(1);
    eng().time().setTimeScale(0.4f);
    seconds(1.2);
    EXPECT_FLOAT_EQ(watchdog().timeScale, 1.0f);
    EXPECT_FLOAT_EQ(eng().time().timeScale(), 0.0f);
}

}  // namespace
}  // namespace game::testing
