// The ad manager: start-up and hand-over, the stop-ads rules, the interstitial sequence with its
// loading panel and saved time scale, the app-open advert after a trip to the background, and the
// rewarded formats.
#include "game/ads/ads_fixture.h"

namespace game::testing {
namespace {

using engine::remote::ConfigValue;

// Adds one step to the shared ads fixture: a full trip to the background, which the app-open tests
// and the second-manager test below use.
class AdManagerTest : public AdsTest {
protected:
    // Sends the events in nested order: focus is lost before the pause and comes back after the
    // resume. The time away passes while the engine is paused, so the manager gets the same four
    // signals as from a real app switch. An app-open advert is not up yet on return; callers must
    // let its 0.15 s delay pass before they look for it.
    void goToBackgroundAndBack(double away) {
        eng().notifyFocus(false);
        eng().notifyPause(true);
        seconds(away);
        eng().notifyPause(false);
        eng().notifyFocus(true);
    }
};

// Runs start-up from launch to the scene change without the fixture's startUp() shortcut, because
// the order of the log lines and the moment of the hand-over are what is measured.
TEST_F(AdManagerTest, startUpFetchesInitialisesAndHandsOverThreeRealSecondsLater) {
    eng().launch();
    ASSERT_TRUE(runUntil([&] { return ads().isAdmobIntiaalized; }));
    // Comparing with the same list in the same order pins the sequence as well as the presence of
    // the lines: the remote values must be in before the stop-ads decision is logged, and that
    // decision comes before the scene line.
    EXPECT_EQ(lines({"Fetching data...", "Remote data loaded and ready for use", "Remotelt stop Ads",
                     "LoadingScene"}),
              (std::vector<std::string>{"Fetching data...", "Remote data loaded and ready for use",
                                        "Remotelt stop Ads", "LoadingScene"}));
    // The scene line goes out at error level although start-up succeeds, so a check that no errors
    // were logged would fail here.
    EXPECT_TRUE(loggedError("LoadingScene"));
    // With the scale at 0 a wait in game time would never end. The two waits add up to 3.1 s and
    // bracket the three-second mark: still in the first scene at 2.9 s, in the next one at 3.1 s.
    eng().time().setTimeScale(0);  // real time: the hand-over does not wait for the game
    seconds(2.9);
    EXPECT_EQ(eng().world().sceneName(), "start");
    seconds(0.2);
    EXPECT_EQ(eng().world().sceneName(), "loading");
    // The advert objects live on in the next scene.
    EXPECT_TRUE(AdmobAdManager::instance);
    EXPECT_TRUE(remoteConfig::instance);
    EXPECT_NE(eng().world().find("AdsManager/AdTimer"), nullptr);
    EXPECT_EQ(eng().device().sleepTimeout(), engine::Device::SleepTimeout::Never);
    // Every format was asked for once, with the sample units of test mode.
    EXPECT_EQ(requests("interstitial"), 1u);
    EXPECT_EQ(requests("appopen"), 1u);
    EXPECT_EQ(requests("rewarded"), 1u);
    EXPECT_EQ(requests("rewardedinterstitial"), 1u);
    EXPECT_EQ(requests("banner"), 4u);
    EXPECT_EQ(ads().interstitialAdID, AdmobAdManager::kSampleInterstitial);
    // Only the rewarded interstitial request is checked for its keyword. The count of one asserted
    // above keeps this loop from passing without having compared anything.
    for (const auto& r : network().requests()) {
        if (r.format == "rewardedinterstitial") {
            EXPECT_EQ(r.keywords, std::vector<std::string>{AdmobAdManager::kRewardedInterstitialKeyword});
        }
    }
}

// Two independent rules can stop the ads. Either the version switch is on and the number, written
// as text, equals the app's version text, or the low-end switch is on and the memory is below 2500
// MB. The number 2.0 is written as 2, so it matches the version text 2 but not 2.0.
TEST_F(AdManagerTest, theStopAdsRulesMatchTheVersionTextAndTheMemorySize) {
    struct Case {
        const char* name;
        double versionToStopAds;
        const char* appVersion;
        bool stopByVersion;
        int memoryMB;
        bool atLowEnd;
        bool stopped;
    };
    const Case cases[] = {
        {"1.5 matches the text 1.5", 1.5, "1.5", true, 4096, false, true},
        {"2.0 reads 2, so the text 2.0 never matches", 2.0, "2.0", true, 4096, false, false},
        {"2.0 matches the text 2", 2.0, "2", true, 4096, false, true},
        {"a match needs the switch", 1.5, "1.5", false, 4096, false, false},
        {"0.1 keeps its digits", 0.1, "0.1", true, 4096, false, true},
        {"2499 MB is a low-end phone", 0, "1.0", false, 2499, true, true},
        {"2500 MB is not", 0, "1.0", false, 2500, true, false},
        {"low memory alone stops nothing", 0, "1.0", false, 1024, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Device values and remote values must be in place before startUp(), since the decision is
        // taken while starting. The log is cleared just before it so that the line checked below
        // belongs to this case.
        eng().device().setVersionText(c.appVersion);
        eng().device().setSystemMemoryMB(c.memoryMB);
        serve({{"versionToStopAds", ConfigValue(c.versionToStopAds)},
               {"StopShowingAds", ConfigValue(c.stopByVersion)},
               {"stopShowingAdsAtLowEnd", ConfigValue(c.atLowEnd)}});
        eng().log().clear();
        startUp();
        EXPECT_EQ(ads().stopShowingAds, c.stopped);
        // The line reports the low-end switch, not the decision. In the first case it ends in
        // False although the ads are stopped by version; in the 2500 MB case it ends in True
        // although they are not stopped.
        EXPECT_TRUE(logged(std::string("Remotelt stop Ads") + (c.atLowEnd ? "True" : "False")));
        // Stopped: no banner view, no interstitial; the rewarded interstitial is still asked for.
        EXPECT_EQ(ads()._bannerView.empty(), c.stopped);
        // Each startUp() begins with a fresh request count; a running total would already read 2
        // in the second case that allows ads.
        EXPECT_EQ(requests("interstitial"), c.stopped ? 0u : 1u);
        EXPECT_EQ(requests("rewardedinterstitial"), 1u);
    }
}

// The countdown must go back to 30 even though no advert comes. Starting it at 3 makes the reset
// visible, and the five extra frames would reveal an advert that opens late.
TEST_F(AdManagerTest, inTheStopAdsStateAnInterstitialRequestOnlyRestartsTheCountdown) {
    startUpAndSettle();
    ads().stopShowingAds = true;
    countdown().secondsToShowAds = 3;
    ads().ShowAdmobInterstitialAd();
    EXPECT_EQ(countdown().secondsToShowAds, 30);
    frames(5);
    EXPECT_FALSE(network().showing());
}

TEST_F(AdManagerTest, withoutTheLoadingPanelTheInterstitialShowsAtOnceAndLeavesTheTimeScaleAlone) {
    startUpAndSettle();
    eng().time().setTimeScale(0.5f);
    ads().ShowAdmobInterstitialAd();
    ASSERT_TRUE(network().showing());
    EXPECT_EQ(network().showing()->format, engine::ads::Format::Interstitial);
    EXPECT_FLOAT_EQ(eng().time().timeScale(), 0.5f);
    EXPECT_FALSE(shown("AdsManager/Canvas/LoadingAdPanel"));
    // The two flags fall at different moments. The loaded flag drops in the show call itself,
    // because the advert is used up; the loading flag is checked only after two frames, when the
    // opened event has been handled.
    EXPECT_FALSE(ads().isLoadedIntersitial);
    frames(2);
    EXPECT_TRUE(logged("Intersitial ad opened"));
    EXPECT_FALSE(ads().isLoadingIntersitialAd);
    network().closeShowing();
    frames(2);
    EXPECT_TRUE(logged("intersitial ad closed"));
    EXPECT_FLOAT_EQ(eng().time().timeScale(), 0.5f);
    // One request comes from start-up and one from the close.
    EXPECT_EQ(requests("interstitial"), 2u) << "a replacement is asked for at once";
}

// The saved scale is 0.5 rather than 1, so that restoring a fixed full speed would fail. The game
// must stay at 0 without a gap from the request, through the panel's wait and the advert, until
// the close.
TEST_F(AdManagerTest, theLoadingPanelFreezesTheGameUntilTheAdvertClosesThenRestoresTheSavedScale) {
    startUpAndSettle();
    ads().showLoadingAdsPanel = true;
    ads().loadAdPanelTime = 1.0f;
    eng().time().setTimeScale(0.5f);
    ads().ShowAdmobInterstitialAd();
    EXPECT_FLOAT_EQ(eng().time().timeScale(), 0.0f);
    EXPECT_TRUE(shown("AdsManager/Canvas/LoadingAdPanel"));
    // The panel time is 1.0 s: at 0.9 s nothing may be open, and at 1.1 s the advert must be. The
    // scale is 0 meanwhile, so a wait counted in game time would hang here.
    seconds(0.9);
    EXPECT_FALSE(network().showing()) << "the panel's wait runs in real time";
    seconds(0.2);
    ASSERT_TRUE(network().showing());
    EXPECT_FLOAT_EQ(eng().time().timeScale(), 0.0f);
    network().closeShowing();
    frames(2);
    EXPECT_FLOAT_EQ(eng().time().timeScale(), 0.5f);
    EXPECT_FALSE(shown("AdsManager/Canvas/LoadingAdPanel"));
}

TEST_F(AdManagerTest, withNoInterstitialReadyThePanelGoesAwayAndANewOneIsRequested) {
    startUpAndSettle();
    // With fill off, the replacement request is sent but answered with a failure. The held advert
    // and both flags are cleared together, since a flag left set would make LoadInterstitialAd()
    // do nothing and the second request would never go out.
    network().settings().fill = false;
    ads()._interstitialAd.reset();
    ads().isLoadingIntersitialAd = false;
    ads().isLoadedIntersitial = false;
    ads().showLoadingAdsPanel = true;
    ads().loadAdPanelTime = 0.5f;
    eng().time().setTimeScale(0.75f);
    ads().ShowAdmobInterstitialAd();
    seconds(0.6);
    EXPECT_FALSE(network().showing());
    EXPECT_FLOAT_EQ(eng().time().timeScale(), 0.75f);
    EXPECT_FALSE(shown("AdsManager/Canvas/LoadingAdPanel"));
    EXPECT_EQ(requests("interstitial"), 2u);
    // Gives the replacement request time to be answered. The failure must also clear the loading
    // flag, or later requests would be blocked for good.
    seconds(0.6);
    EXPECT_TRUE(logged("interstitial ad failed to load an ad with error : No fill."));
    EXPECT_FALSE(ads().isLoadingIntersitialAd);
}

// A time of zero does not skip the panel: it is still up after one frame, and the advert follows
// on the next. Code that relies on the panel being visible first therefore holds for zero too.
TEST_F(AdManagerTest, aZeroPanelTimeStillShowsAndHidesThePanel) {
    startUpAndSettle();
    ads().showLoadingAdsPanel = true;
    ads().loadAdPanelTime = 0;
    eng().time().setTimeScale(1);
    ads().ShowAdmobInterstitialAd();
    frames(1);
    EXPECT_TRUE(shown("AdsManager/Canvas/LoadingAdPanel"));
    frames(1);
    EXPECT_TRUE(network().showing());
}

// Each request holds the game under a hold of its own, so overlapping requests no longer save each
// other's 0: the game runs again at its own speed once the last of them is done.
TEST_F(AdManagerTest, overlappingRequestsEachEndTheirOwnHoldAndTheGameRunsAfterTheLast) {
    struct Case {
        const char* name;
        double gap;      // seconds between the two requests
        bool showFails;  // the network cannot open the advert
        bool offline;    // the network goes away before the adverts are due
    };
    // The gap of 0.5 s puts the second request inside the first one's wait of 1.0 s. The gap of 0
    // makes both waits end together, which is then repeated with adverts that cannot open and with
    // the network gone.
    for (const Case& c : {Case{"second request during the first wait", 0.5, false, false},
                          Case{"two requests in one frame", 0, false, false},
                          Case{"two requests in one frame, show fails", 0, true, false},
                          Case{"two requests in one frame, network lost", 0, false, true}}) {
        SCOPED_TRACE(c.name);
        startUpAndSettle();
        ads().showLoadingAdsPanel = true;
        ads().loadAdPanelTime = 1.0f;
        network().settings().showSucceeds = !c.showFails;
        eng().time().setTimeScale(0.5f);
        ads().ShowAdmobInterstitialAd();
        seconds(c.gap);
        ads().ShowAdmobInterstitialAd();
        // When the second request arrives the effective scale is already 0 because of the first
        // hold. Saving that value would leave the game frozen after both had ended, so the value
        // kept must still be 0.5.
        EXPECT_FLOAT_EQ(ads().currentTimeScale, 0.5f) << "the game's own scale, not the first hold's 0";
        if (c.offline) network().settings().offlineOverride = true;
        // Long enough for both waits to finish: with the 0.5 s gap the requests fall due at 1.0 s
        // and 1.5 s, and this check runs at 1.7 s. With no gap both are due at 1.0 s and the check
        // runs at 1.2 s.
        seconds(1.2);
        if (c.showFails)
            EXPECT_FLOAT_EQ(eng().time().timeScale(), 0.5f) << "neither advert could open";
        else
            EXPECT_FLOAT_EQ(eng().time().timeScale(), 0.0f) << "the first advert is on screen";
        seconds(0.6);
        // In the case where showing fails there is nothing on screen to close, hence the
        // condition.
        if (network().showing()) network().closeShowing();
        frames(2);
        EXPECT_FALSE(network().showing());
        EXPECT_FLOAT_EQ(eng().time().timeScale(), 0.5f);
        EXPECT_FALSE(shown("AdsManager/Canvas/LoadingAdPanel"));
        // The scale alone does not prove that each request ended its own hold, so the set of holds
        // must be empty as well.
        EXPECT_FALSE(eng().time().holds().any());
        // showSucceeds is assigned in every round, but the override is set only in the offline
        // case, so it has to be taken back here.
        network().settings().offlineOverride.reset();
    }
}

// A failed opening must end the same way as a close: hold released, panel hidden, replacement
// requested. Otherwise the game would stay frozen behind the panel with no advert to close.
TEST_F(AdManagerTest, anInterstitialThatFailsToOpenRestoresTheGameAndAsksForAnother) {
    startUpAndSettle();
    network().settings().showSucceeds = false;
    ads().showLoadingAdsPanel = true;
    ads().loadAdPanelTime = 0.2f;
    eng().time().setTimeScale(1);
    ads().ShowAdmobInterstitialAd();
    seconds(0.4);
    EXPECT_TRUE(logged("fail To load"));
    EXPECT_TRUE(logged("intersitial ad fail to load"));
    EXPECT_FLOAT_EQ(eng().time().timeScale(), 1.0f);
    EXPECT_FALSE(shown("AdsManager/Canvas/LoadingAdPanel"));
    EXPECT_EQ(requests("interstitial"), 2u);
}

// Either flag blocks a request. The first call is refused because an advert is loaded, so the
// count stays at 1. After the show both flags are down and the next call raises it to 2; the last
// is refused because that request is still under way.
TEST_F(AdManagerTest, aRequestWhileOneIsUnderWayOrReadyDoesNothing) {
    startUpAndSettle();
    ASSERT_TRUE(ads().isLoadedIntersitial);
    ads().LoadInterstitialAd();
    EXPECT_EQ(requests("interstitial"), 1u);
    // Once the shown advert has opened a new request may start before it closes.
    ads().ShowAdmobInterstitialAd();
    // The opened event has to be handled before a new request is accepted, hence the frames
    // between the show and the load.
    frames(2);
    ads().LoadInterstitialAd();
    EXPECT_EQ(requests("interstitial"), 2u);
    ads().LoadInterstitialAd();
    EXPECT_EQ(requests("interstitial"), 2u);
}

// With the switch off the call has no effect at all, and even the countdown keeps its 9. This
// differs from the stop-ads state, where the ordinary call still resets the countdown to 30.
TEST_F(AdManagerTest, theExtraInterstitialFollowsTheManagersOwnSwitch) {
    startUpAndSettle();
    countdown().secondsToShowAds = 9;
    ads().ShowAdmobInterstitialAdExtra();
    EXPECT_FALSE(network().showing());
    EXPECT_EQ(countdown().secondsToShowAds, 9);
    ads().showExtraIntersitial = true;
    ads().ShowAdmobInterstitialAdExtra();
    EXPECT_TRUE(network().showing());
}

// ---- app-open ----

TEST_F(AdManagerTest, returningFromTheBackgroundShowsTheAppOpenAdvertBehindTheBlackCover) {
    startUpAndSettle();
    ads().showBannerAd(0);
    ASSERT_TRUE(ads()._bannerView[0]->visible());
    goToBackgroundAndBack(2);
    frames(2);
    EXPECT_FALSE(network().showing()) << "shown 0.15 s after the return";
    seconds(0.2);
    ASSERT_TRUE(network().showing());
    EXPECT_EQ(network().showing()->format, engine::ads::Format::AppOpen);
    EXPECT_TRUE(logged("Showing app open ad."));
    EXPECT_TRUE(shown("AdsManager/Canvas/BlackScreen"));
    EXPECT_FALSE(ads()._bannerView[0]->visible());
    // The banner view is hidden while this flag stays set. It remembers which banners were up, so
    // that the close brings back banner 0 and leaves banner 1 hidden.
    EXPECT_TRUE(ads().banner[0].isAlreadyShowing);
    network().closeShowing();
    frames(2);
    EXPECT_TRUE(logged("App open ad full screen content closed."));
    EXPECT_FALSE(shown("AdsManager/Canvas/BlackScreen"));
    EXPECT_TRUE(ads()._bannerView[0]->visible()) << "the banners that were up come back";
    EXPECT_FALSE(ads()._bannerView[1]->visible()) << "and only those";
    EXPECT_FALSE(ads().wentToBackground);
    EXPECT_EQ(requests("appopen"), 2u);
    // One second is well past the 0.15 s delay, so an advert scheduled by the close itself would
    // be on screen by now.
    seconds(1);
    EXPECT_FALSE(network().showing()) << "closing the app-open advert does not bring up another";
}

// The second waited after each close outlasts the 0.15 s app-open delay, so an app-open advert
// wrongly set off by the game's own advert would be found by the final checks.
TEST_F(AdManagerTest, returningFromTheGamesOwnFullScreenAdvertsShowsNoAppOpenAdvert) {
    startUpAndSettle();
    ads().ShowAdmobInterstitialAd();
    seconds(1);
    network().closeShowing();
    seconds(1);
    int rewards = 0;
    ads().ShowRewardedVideoAd([&] { ++rewards; });
    seconds(1);
    network().closeShowing();
    seconds(1);
    EXPECT_FALSE(network().showing());
    EXPECT_FALSE(logged("Showing app open ad."));
    EXPECT_EQ(rewards, 1);
}

TEST_F(AdManagerTest, theAppOpenSwitchAndTheStopAdsStateKeepTheAppOpenAdvertAway) {
    for (int which = 0; which < 2; ++which) {
        SCOPED_TRACE(which == 0 ? "switch off" : "stop-ads state");
        startUpAndSettle();
        if (which == 0) ads().showAppOpenAd = false;
        if (which == 1) ads().stopShowingAds = true;
        goToBackgroundAndBack(1);
        seconds(1);
        EXPECT_FALSE(network().showing());
        // The background flag must not stay set when no advert is shown, because
        // showAdmobAppOpenAd() acts on it and a later call would take it for a fresh return. The
        // pause line below shows that the trip itself was noticed.
        EXPECT_FALSE(ads().wentToBackground);
        EXPECT_TRUE(logged("application pause"));
    }
}

TEST_F(AdManagerTest, anAppOpenRequestWithNoneReadyAsksForOne) {
    startUpAndSettle();
    // Drops the advert and both flags, so that the manager neither believes one is ready nor that
    // a request is running.
    ads().appOpenAd.reset();
    ads().appOPenLoaded = false;
    ads().isloadingAppOpen = false;
    ads().showAdmobAppOpenAd();  // not back from the background: nothing
    EXPECT_FALSE(logged("App open ad is not ready yet."));
    // This variant skips the check for a return from the background that stops the call above.
    // Finding nothing ready, it sends a request, and the same call succeeds a second later once
    // that has been answered.
    ads().showAdmobAppOpenAd1();
    EXPECT_TRUE(logged("App open ad is not ready yet."));
    EXPECT_EQ(requests("appopen"), 2u);
    seconds(1);
    ads().showAdmobAppOpenAd1();
    EXPECT_TRUE(network().showing());
}

// The black cover goes up in the call itself, before the outcome is known. The failure therefore
// has to take it down and bring back banner 2, or the player would be left with a black screen.
TEST_F(AdManagerTest, anAppOpenAdvertThatFailsToOpenPutsTheScreenBack) {
    startUpAndSettle();
    ads().showBannerAd(2);
    network().settings().showSucceeds = false;
    ads().showAdmobAppOpenAd1();
    EXPECT_TRUE(shown("AdsManager/Canvas/BlackScreen"));
    frames(2);
    EXPECT_FALSE(shown("AdsManager/Canvas/BlackScreen"));
    EXPECT_TRUE(ads()._bannerView[2]->visible());
    EXPECT_TRUE(logged("App open ad failed to open full screen content with error : "));
}

// ---- rewarded video and rewarded interstitial ----

TEST_F(AdManagerTest, theRewardedVideoRunsTheRewardOnlyWhenTheRewardIsEarned) {
    // Both rounds close the advert in the same way and differ only in whether the network reports
    // a reward, which shows that the callback hangs on the reward event and not on the close. The
    // 0.8 scale must come back either way.
    for (bool grant : {true, false}) {
        SCOPED_TRACE(grant ? "watched to the end" : "no reward reported");
        startUpAndSettle();
        network().settings().grantReward = grant;
        eng().time().setTimeScale(0.8f);
        int rewards = 0;
        ads().ShowRewardedVideoAd([&] { ++rewards; });
        EXPECT_FLOAT_EQ(eng().time().timeScale(), 0.0f);
        ASSERT_TRUE(network().showing());
        EXPECT_EQ(network().showing()->format, engine::ads::Format::Rewarded);
        seconds(5.2);  // closes by itself
        EXPECT_EQ(rewards, grant ? 1 : 0);
        EXPECT_FLOAT_EQ(eng().time().timeScale(), 0.8f);
        EXPECT_FALSE(shown("AdsManager/Canvas/RewardPanel"));
        EXPECT_FALSE(shown("AdsManager/Canvas/NoAdPanel"));
        EXPECT_TRUE(logged("Rewarded ad full screen content closed."));
        EXPECT_EQ(requests("rewarded"), 2u) << "a replacement is asked for at once";
    }
}

// A missing video neither freezes the game nor sends a request, unlike a missing interstitial,
// which asks for a new one. The panel stays until AdReset() hides it, and the reward callback is
// never run.
TEST_F(AdManagerTest, withNoRewardedVideoReadyTheNoAdvertPanelShowsAndTheGameRunsOn) {
    startUpAndSettle();
    ads()._rewardedAd.reset();
    ads().isRewardedAdLoaded = false;
    eng().time().setTimeScale(0.6f);
    int rewards = 0;
    ads().ShowRewardedVideoAd([&] { ++rewards; });
    EXPECT_TRUE(shown("AdsManager/Canvas/NoAdPanel"));
    EXPECT_FLOAT_EQ(eng().time().timeScale(), 0.6f);
    EXPECT_EQ(requests("rewarded"), 1u) << "no new request from the show";
    ads().AdReset();
    EXPECT_FALSE(shown("AdsManager/Canvas/NoAdPanel"));
    EXPECT_EQ(rewards, 0);
}

// A switched-off video is kept apart from a missing one: here not even the no-advert panel
// appears, so a caller gets no sign that its reward callback will not run.
TEST_F(AdManagerTest, aSwitchedOffOrStoppedRewardedVideoGivesNoSignalAtAll) {
    for (int which = 0; which < 2; ++which) {
        startUpAndSettle();
        if (which == 0) ads().wantToShowVideoAd = false;
        if (which == 1) ads().stopShowingAds = true;
        int rewards = 0;
        ads().ShowRewardedVideoAd([&] { ++rewards; });
        frames(3);
        EXPECT_FALSE(network().showing());
        EXPECT_FLOAT_EQ(eng().time().timeScale(), 1.0f);
        EXPECT_FALSE(shown("AdsManager/Canvas/NoAdPanel"));
        EXPECT_EQ(rewards, 0);
    }
}

// The failure arrives as an event after the show call, hence the two frames. It must release the
// freeze as well as show the panel, and the count of 2 is the start-up request plus the
// replacement.
TEST_F(AdManagerTest, aRewardedVideoFailingToOpenShowsTheNoAdvertPanelAndAsksForAnother) {
    startUpAndSettle();
    network().settings().showSucceeds = false;
    ads().ShowRewardedVideoAd([] {});
    frames(2);
    EXPECT_TRUE(shown("AdsManager/Canvas/NoAdPanel"));
    EXPECT_TRUE(loggedError("Rewarded ad failed to open full screen content with error : "));
    EXPECT_FLOAT_EQ(eng().time().timeScale(), 1.0f);
    EXPECT_EQ(requests("rewarded"), 2u);
}

// No flag marks a rewarded video request as under way, so a second request meanwhile goes out too and
// the advert that answers last is the one held.
TEST_F(AdManagerTest, aSecondRewardedRequestWhileOneIsUnderWayGoesOutAndTheLastAnswerIsHeld) {
    startUpAndSettle();
    network().settings().autoClose = 0;
    ads().ShowRewardedVideoAd([] {});
    network().closeShowing();
    frames(1);  // the closed event asks for a replacement
    ASSERT_EQ(requests("rewarded"), 2u);
    // The loaded flag is false both when nothing has been requested and while a request runs, so
    // it cannot hold back the second call below.
    ASSERT_FALSE(ads().isRewardedAdLoaded);
    // The shorter delay lets the newer request overtake the replacement that is already under way.
    // After 0.2 s the newer answer is held; within the next 0.5 s the older request answers and
    // takes its place. What counts is the order of the answers, not of the requests.
    network().settings().latency = 0.1;
    ads().LoadRewardedAd();
    EXPECT_EQ(requests("rewarded"), 3u) << "a second request while the first is under way";
    seconds(0.2);
    ASSERT_TRUE(ads()._rewardedAd);
    std::string first = ads()._rewardedAd->responseInfo();
    seconds(0.5);
    ASSERT_TRUE(ads()._rewardedAd);
    EXPECT_NE(ads()._rewardedAd->responseInfo(), first) << "the later answer replaces the earlier one";
    EXPECT_TRUE(ads().isRewardedAdLoaded);
    // Three answers: the start-up advert and the two overlapping requests.
    EXPECT_EQ(logCount("Rewarded ad loaded with response : "), 3u);
}

TEST_F(AdManagerTest, theRewardedInterstitialShowsTheRewardPanelWhenItClosesEvenWithoutReward) {
    startUpAndSettle();
    network().settings().grantReward = false;
    // Only the wait is set, not showLoadingAdsPanel: this format brings up the loading panel
    // without that switch.
    ads().loadAdPanelTime = 0.5f;
    ads().ShowRewardedInterstitialAd();
    EXPECT_TRUE(shown("AdsManager/Canvas/LoadingAdPanel"));
    EXPECT_FLOAT_EQ(eng().time().timeScale(), 0.0f);
    seconds(0.6);
    ASSERT_TRUE(network().showing());
    EXPECT_EQ(network().showing()->format, engine::ads::Format::RewardedInterstitial);
    frames(2);
    // Here the freeze covers only the panel's wait, whereas an interstitial shown after the panel
    // keeps the game at 0 until it closes.
    EXPECT_FLOAT_EQ(eng().time().timeScale(), 1.0f) << "the impression gives the game its speed back";
    network().closeShowing();
    frames(2);
    EXPECT_TRUE(shown("AdsManager/Canvas/RewardPanel"));
    EXPECT_FALSE(logged("Rewarded interstitial ad rewarded the user."));
    EXPECT_FALSE(ads().isLoadedRewardedIntersitialAd);
    EXPECT_EQ(requests("rewardedinterstitial"), 1u) << "no new request after a close";
    // The reward panel stays up after the close until gotReward() takes it down.
    ads().gotReward();
    EXPECT_EQ(logCount("Rewarding User"), 2u);
    EXPECT_FALSE(shown("AdsManager/Canvas/RewardPanel"));
}

TEST_F(AdManagerTest, aRewardedInterstitialRewardIsLoggedWithItsTypeAndAmount) {
    startUpAndSettle();
    ads().ShowRewardedInterstitialAd();
    frames(2);
    network().closeShowing();
    frames(2);
    EXPECT_TRUE(logged("Rewarded interstitial ad rewarded the user. Type: coins, amount: 10."));
    EXPECT_TRUE(shown("AdsManager/Canvas/RewardPanel"));
}

// Two clocks are at work: the panel's 0.5 s runs in real time and ends although the scale is 0,
// while the one-second retry delay runs in game time. Three frozen seconds therefore add no
// request, and 1.1 s at normal speed brings the second one.
TEST_F(AdManagerTest, withNoRewardedInterstitialReadyTheNextRequestWaitsOneSecondOfGameTime) {
    startUpAndSettle();
    ads()._rewardedInterstitialAd.reset();
    ads().isLoadedRewardedIntersitialAd = false;
    ads().loadAdPanelTime = 0.5f;
    eng().time().setTimeScale(0);  // the game was frozen when the player asked
    ads().ShowRewardedInterstitialAd();
    seconds(0.6);
    EXPECT_TRUE(shown("AdsManager/Canvas/NoAdPanel"));
    EXPECT_EQ(ads().retryAttemptRewarded, 1);
    seconds(3);
    EXPECT_EQ(requests("rewardedinterstitial"), 1u) << "waits while the game stands still";
    eng().time().setTimeScale(1);
    seconds(1.1);
    EXPECT_EQ(requests("rewardedinterstitial"), 2u);
}

// Walks through the three outcomes in turn: a ready video means nothing is shown, no video but a
// ready rewarded interstitial shows that one, and neither brings up the no-advert panel.
TEST_F(AdManagerTest, theFallbackOfferPicksTheRewardedInterstitialOnlyWhenNoVideoIsReady) {
    startUpAndSettle();
    ads().Show_RewardedVideoAd_RewardedIntersitialAd();
    seconds(0.2);
    EXPECT_FALSE(network().showing()) << "a ready video is offered only through ShowRewardedVideoAd";
    // Only the held advert is dropped and its loaded flag is left alone, so the choice has to
    // follow the advert itself.
    ads()._rewardedAd.reset();
    ads().Show_RewardedVideoAd_RewardedIntersitialAd();
    seconds(0.2);
    ASSERT_TRUE(network().showing());
    EXPECT_EQ(network().showing()->format, engine::ads::Format::RewardedInterstitial);
    network().closeShowing();
    frames(2);
    ads()._rewardedInterstitialAd.reset();
    ads().Show_RewardedVideoAd_RewardedIntersitialAd();
    EXPECT_TRUE(shown("AdsManager/Canvas/NoAdPanel"));
}

TEST_F(AdManagerTest, aSecondManagerStaysInertAndTheFirstKeepsTheInstance) {
    startUpAndSettle();
    AdmobAdManager* first = &ads();
    auto& other = eng().world().createObject("SecondManager");
    auto& second = other.addComponent<AdmobAdManager>();
    // Switched on so that the second manager cannot stay quiet merely because its app-open switch
    // is off.
    second.showAppOpenAd = true;
    frames(2);
    EXPECT_EQ(AdmobAdManager::instance.get(), first);
    EXPECT_TRUE(other.survivesLoads());
    // Taken before the second manager is called, so that any request it sends shows up in the
    // total. The single one allowed comes from the first manager when its app-open advert closes.
    std::size_t before = network().requests().size();
    second.checkAdsForInternet();
    second.ShowAdmobInterstitialAd();
    goToBackgroundAndBack(0.5);
    seconds(0.3);
    network().closeShowing();  // the first manager's app-open advert
    frames(2);
    EXPECT_FALSE(second.wentToBackground);
    EXPECT_EQ(network().requests().size(), before + 1)
        << "only the first manager's replacement app-open request";
}

}  // namespace
}  // namespace game::testing
