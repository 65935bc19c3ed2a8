// The timed interstitial: a countdown in real seconds that requests an interstitial when it runs out,
// announces the last seconds with a badge and restarts with every interstitial request.
#include <climits>

#include "engine/ui/ui.h"
#include "game/ads/AdsManager.h"
#include "game/ads/ads_fixture.h"

namespace game::testing {
namespace {

using engine::remote::ConfigValue;

class CountdownTest : public AdsTest {
protected:
    bool badgeShown() { return shown("AdsManager/Canvas/AdInBadge"); }
    std::string badgeText() {
        // The text can be read while the badge is hidden, so tests about what the player sees ask
        // badgeShown() first.
        return object("AdsManager/Canvas/AdInBadge/Seconds").getComponent<engine::Text>()->text;
    }
    // Adverts that come and go quickly, so that every request can show one.
    void quickAdverts() {
        // An advert arrives after 0.1 s and closes itself 0.2 s later, well before the next
        // one-second step can ask for another.
        network().settings().latency = 0.1;
        network().settings().autoClose = 0.2;
    }
};

TEST_F(CountdownTest, theRestartValueIs120BeforeTheRemoteValuesAndTheTruncatedRemoteValueAfter) {
    // Any status but 0 stops the start-up chain before the fetch, which leaves the countdown with
    // its built-in 120.
    service().setDependencyStatus(1);  // no remote values this run
    eng().launch();
    frames(3);
    countdown().resetTimer();
    EXPECT_EQ(countdown().secondsToShowAds, 120);

    struct Case {
        double remote;
        int restart;
    };
    // The fraction is cut off towards zero, so -0.5 gives 0 and -3.9 gives -3. Values beyond the
    // range of int end at its limits; a plain conversion of them would be undefined in C++.
    const Case cases[] = {{90.7, 90}, {0, 0}, {-0.5, 0}, {-3.9, -3}, {1e12, INT_MAX}, {-1e12, INT_MIN}};
    service().setDependencyStatus(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remote);
        serve({{"timeToShowAdsInSeconds", ConfigValue(c.remote)}});
        // The remote values are read once per run, so each case needs its own launch.
        eng().launch();
        ASSERT_TRUE(runUntil([&] { return remoteConfig::instance && holder().dataFetched; }));
        countdown().resetTimer();
        EXPECT_EQ(countdown().secondsToShowAds, c.restart);
    }
}

TEST_F(CountdownTest, theBadgeCountsTheLastSixSecondsAndTheRequestComesOneSecondAfterZero) {
    startUpAndSettle();
    // startTimer() takes the first step at once: 8 becomes 7, and the first note finds no badge.
    // After one second it is 6, after two 5 with the badge, after seven 0, and the eighth second
    // brings the request.
    countdown().secondsToShowAds = 8;
    countdown().startTimer();
    std::vector<std::string> seen;
    auto note = [&] { seen.push_back(badgeShown() ? badgeText() : "-"); };
    note();
    for (int i = 0; i < 8; ++i) {
        ASSERT_FALSE(network().showing()) << "second " << i;
        seconds(1);
        note();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"-", "-", "5", "4", "3", "2", "1", "0", "-"}));
    EXPECT_TRUE(network().showing());
    // The request put the countdown back to 30, and the same step counted one off.
    EXPECT_EQ(countdown().secondsToShowAds, 29) << "restarted from the remote period and counting";
}

TEST_F(CountdownTest, oneRequestPerPeriod) {
    serve({{"timeToShowAdsInSeconds", ConfigValue(10.0)}});
    quickAdverts();
    startUpAndSettle();
    countdown().resetTimer();
    countdown().startTimer();
    // Adverts opened during start-up are subtracted. With a period of 10 the requests fall at 10,
    // 20 and 30 s, so 35 s hold three.
    std::size_t before = logCount("Intersitial ad opened");
    seconds(35);
    EXPECT_EQ(logCount("Intersitial ad opened") - before, 3u);
}

TEST_F(CountdownTest, everyInterstitialRequestRestartsTheCountdown) {
    startUpAndSettle();
    countdown().secondsToShowAds = 4;
    AdsManager::instance->showAdmobInterstitial();
    // The full 30 remains because no countdown step follows the request here.
    EXPECT_EQ(countdown().secondsToShowAds, 30);
}

TEST_F(CountdownTest, aSecondChainCountsTwiceAsFast) {
    startUpAndSettle();
    countdown().secondsToShowAds = 100;
    countdown().startTimer();
    countdown().startTimer();
    // Each start takes a step at once: 100 - 2 = 98. In 5.5 s both chains step five times, which
    // takes off another 10 and leaves 88.
    EXPECT_EQ(countdown().secondsToShowAds, 98);
    seconds(5.5);
    EXPECT_EQ(countdown().secondsToShowAds, 88);
}

TEST_F(CountdownTest, aRemotePeriodOfZeroRequestsEverySecondWithTheBadgeAtMinusOne) {
    serve({{"timeToShowAdsInSeconds", ConfigValue(0.0)}});
    quickAdverts();
    startUpAndSettle();
    countdown().resetTimer();
    countdown().startTimer();
    // The first step takes 0 to -1. Each later second finds the countdown run out, asks for an
    // advert, restarts at 0 and steps to -1 again.
    EXPECT_EQ(badgeText(), "-1");
    EXPECT_TRUE(badgeShown());
    std::size_t before = logCount("Intersitial ad opened");
    seconds(5.5);
    EXPECT_EQ(logCount("Intersitial ad opened") - before, 5u);
}

TEST_F(CountdownTest, disablingTheComponentDoesNotStopARunningChain) {
    startUpAndSettle();
    countdown().secondsToShowAds = 50;
    countdown().startTimer();
    countdown().setEnabled(false);
    seconds(3.5);
    // One step at the start and three in 3.5 s: 50 - 4 = 46, the same as for an enabled component.
    EXPECT_EQ(countdown().secondsToShowAds, 46);
}

TEST_F(CountdownTest, theCountdownRunsInRealTimeWhileTheGameIsStopped) {
    startUpAndSettle();
    countdown().secondsToShowAds = 50;
    countdown().startTimer();
    // With the scale at 0 game time stands still, so a wait in game time would leave the countdown
    // at 49.
    eng().time().setTimeScale(0);
    seconds(3.5);
    EXPECT_EQ(countdown().secondsToShowAds, 46);
}

TEST_F(CountdownTest, whileTheWatchdogHoldsTheCountdownAStepOnlyWaits) {
    startUpAndSettle();
    // The flag is set by hand, without going offline, so only the countdown's own look at it is
    // tested.
    watchdog().wasPaused = true;
    countdown().secondsToShowAds = 3;
    countdown().startTimer();
    seconds(10.5);
    EXPECT_EQ(countdown().secondsToShowAds, 3);
    EXPECT_FALSE(network().showing());
    watchdog().wasPaused = false;
    seconds(1.05);
    EXPECT_EQ(countdown().secondsToShowAds, 2) << "counting again within a second of the release";
    // From 2 the steps reach 1 and 0, and the third second asks for the advert.
    seconds(3);
    EXPECT_TRUE(network().showing());
}

TEST_F(CountdownTest, theChainEndsWithItsObject) {
    startUpAndSettle();
    countdown().secondsToShowAds = 50;
    countdown().startTimer();
    // Switching the object off ends the chain for good; switching it on starts no new one, so the
    // value stays where the first step left it, at 49.
    object("AdsManager/AdTimer").setActive(false);
    object("AdsManager/AdTimer").setActive(true);
    seconds(3);
    EXPECT_EQ(countdown().secondsToShowAds, 49);
}

}  // namespace
}  // namespace game::testing
