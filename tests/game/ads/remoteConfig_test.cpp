// The remote configuration holder: the start-up chain (dependency check, defaults, fetch, activation,
// the eight settings, the ad manager's start), failed fetches with their panel, and the resumption
// after the network comes back.
#include <fstream>
#include <sstream>

#include "engine/remote/loopback_server.h"
#include "game/ads/ads_fixture.h"

namespace game::testing {
namespace {

using engine::remote::ConfigValue;

// Remote answers come either from values set through serve() or over HTTP through useUrl(). A
// source has to be in place before the launch or reconnection that is to use it, since the holder
// reads it when it fetches.
class RemoteConfigTest : public AdsTest {
protected:
    bool panelShown() { return shown("AdsManager/Canvas/FetchFailedPanel"); }
    void useUrl(const std::string& url) {
        engine::remote::RemoteConfigService::Source s;
        s.kind = engine::remote::RemoteConfigService::Source::Kind::Http;
        s.url = url;
        service().setSource(s);
    }
    // Runs frames until the holder has started a fetch and it has ended one way or the other; HTTP
    // answers come from a worker thread, so that wait is bounded by wall-clock time.
    void awaitFetchEnd() {
        // The count is taken on entry, so this has to be called before the holder starts its
        // fetch: right after a launch or a reconnection, while the fetch is still some frames
        // away. One already started would not be noticed.
        int before = service().fetchCount();
        ASSERT_TRUE(runUntil([&] { return service().fetchCount() > before; }, 5));
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (holder().isFetchingData && std::chrono::steady_clock::now() < deadline) {
            // The worker's answer takes effect in a frame, so frames have to keep running while
            // waiting; the yield leaves the worker time to finish.
            frames(1);
            std::this_thread::yield();
        }
        // Two more frames let what follows the end of a fetch happen, such as the panel or the ad
        // manager's start. After the deadline the helper returns quietly, and the caller's own
        // checks fail.
        frames(2);
    }
};

TEST_F(RemoteConfigTest, theEightSettingsArriveInTheirStaticsFromTheServer) {
    serve({{"timeToShowAdsInSeconds", ConfigValue(45.5)},
           {"wantToShowTimerIntersitialAd", ConfigValue(true)},
           {"StopShowingAds", ConfigValue(false)},
           {"wantToShowLoadingAdsPanel", ConfigValue(true)},
           {"stopShowingAdsAtLowEnd", ConfigValue(true)},
           {"versionToStopAds", ConfigValue(3.25)},
           {"loadAdPanelTime", ConfigValue(1.5)},
           {"showExtraIntersitial", ConfigValue(true)}});
    startUp();
    EXPECT_TRUE(holder().dataFetched);
    EXPECT_TRUE(holder().isRemoteConfig);
    EXPECT_FALSE(holder().isRequestting);
    EXPECT_FALSE(holder().isFetchingData);
    EXPECT_DOUBLE_EQ(remoteConfig::timeToShowAdsInSeconds, 45.5);
    EXPECT_TRUE(remoteConfig::wantToShowTimerIntersitialAd);
    EXPECT_FALSE(remoteConfig::StopShowingAds);
    EXPECT_TRUE(remoteConfig::wantToShowLoadingAdsPanel);
    EXPECT_TRUE(remoteConfig::stopShowingAdsAtLowEnd);
    EXPECT_DOUBLE_EQ(remoteConfig::versionToStopAds, 3.25);
    EXPECT_DOUBLE_EQ(remoteConfig::loadAdPanelTime, 1.5);
    EXPECT_TRUE(remoteConfig::showExtraIntersitial);
    // The manager took its copies.
    EXPECT_TRUE(ads().showLoadingAdsPanel);
    EXPECT_TRUE(ads().showExtraIntersitial);
    // The holder keeps this as a double and the manager as a float; 1.5 is exact in both.
    EXPECT_FLOAT_EQ(ads().loadAdPanelTime, 1.5f);
    EXPECT_FALSE(panelShown());
    EXPECT_TRUE(service().crashReporting());
    // The server did not send this key, so the default set inside the game still answers for it.
    EXPECT_EQ(service().value("config_test_string").stringValue(), "default local string");
    EXPECT_TRUE(
        logged("Remote data loaded and ready for use. Last fetch time " + service().info().fetchTime + "."));
}

TEST_F(RemoteConfigTest, aServerWithoutTheKeysLeavesEveryFlagFalseAndEveryNumberZero) {
    // Values from a previous state of the statics must not survive either.
    remoteConfig::showExtraIntersitial = true;
    serve({{"unrelated", ConfigValue(5.0)}});
    startUp();
    ASSERT_TRUE(holder().dataFetched);
    // A key the server leaves out gives 0, not the 30 that tests with the fixture's own source
    // see.
    EXPECT_EQ(remoteConfig::timeToShowAdsInSeconds, 0.0);
    EXPECT_FALSE(remoteConfig::wantToShowTimerIntersitialAd);
    EXPECT_FALSE(remoteConfig::StopShowingAds);
    EXPECT_FALSE(remoteConfig::wantToShowLoadingAdsPanel);
    EXPECT_FALSE(remoteConfig::stopShowingAdsAtLowEnd);
    EXPECT_EQ(remoteConfig::versionToStopAds, 0.0);
    EXPECT_EQ(remoteConfig::loadAdPanelTime, 0.0);
    EXPECT_FALSE(remoteConfig::showExtraIntersitial);
    EXPECT_FALSE(ads().stopShowingAds) << "adverts run";
    countdown().resetTimer();
    // The built-in 120 is for runs without fetched values. Here the fetch succeeded, so its 0 is
    // used as it is.
    EXPECT_EQ(countdown().secondsToShowAds, 0);
}

TEST_F(RemoteConfigTest, offlineAtLaunchTheFailedFetchPanelShowsAndNothingHandsOver) {
    eng().device().setReachabilityOverride(false);
    eng().launch();
    // Eight seconds are well past the three-second hand-over delay, so a start scene still in
    // place means that no hand-over was scheduled.
    seconds(8);
    EXPECT_TRUE(panelShown());
    EXPECT_TRUE(loggedError("FetchComplete was unsuccessful\nLastFetchStatus: Failure"));
    EXPECT_TRUE(loggedError("no internet connection"));
    EXPECT_FALSE(holder().isRemoteConfig);
    EXPECT_FALSE(holder().isRequestting);
    EXPECT_FALSE(holder().isFetchingData);
    EXPECT_FALSE(ads().isAdmobIntiaalized);
    EXPECT_EQ(eng().world().sceneName(), "start");
    // The ad manager starts the SDK after a successful fetch, so a failed one leaves it untouched.
    EXPECT_EQ(network().initializeCount(), 0);

    // The network comes back and the player returns to the game.
    eng().log().clear();
    eng().device().setReachabilityOverride(true);
    // The focus gain starts the watchdog's checks. The first to find the network calls the holder,
    // which sets up, fetches and starts the ad manager.
    eng().notifyFocus(true);
    ASSERT_TRUE(runUntil([&] { return eng().world().sceneName() == "loading"; }, 10));
    EXPECT_FALSE(panelShown());
    // The comparison covers order and number: a second setup, fetch or hand-over would add an
    // entry.
    EXPECT_EQ(lines({"-----------------------------wasPaused", "Remote config setup",
                     "RemoteConfig configured and ready!", "Fetching data...", "Remote data loaded",
                     "LoadingScene"}),
              (std::vector<std::string>{"-----------------------------wasPaused", "Remote config setup",
                                        "RemoteConfig configured and ready!", "Fetching data...",
                                        "Remote data loaded", "LoadingScene"}));
}

TEST_F(RemoteConfigTest, aReconnectionCheckWhileAFetchIsUnderWayDoesNothingAndLogsNothing) {
    // A fetch of three seconds stays open long enough for the check to arrive in the middle of it.
    service().limits().localLatency = 3.0;
    eng().launch();
    ASSERT_TRUE(runUntil([&] { return remoteConfig::instance && holder().isFetchingData; }));
    holder().checkOnReconnection();
    EXPECT_FALSE(logged("wasPaused"));
    EXPECT_EQ(service().fetchCount(), 1);
}

TEST_F(RemoteConfigTest, atMostOneConfigurationStepRunsEvenWhenChecksComeWhileOneIsWaiting) {
    eng().launch();
    frames(1);  // the holder has started: its dependency check is pending
    holder().checkOnReconnection();
    frames(1);  // the check answered: the configuration step waits for the service
    holder().checkOnReconnection();
    // With the two checks above, this makes three extra attempts beside the start-up's own. The
    // counts of 1 below show that a single one got through to the fetch and to the SDK.
    holder().initializeRemoteConfig();
    ASSERT_TRUE(runUntil([&] { return holder().dataFetched; }));
    EXPECT_EQ(logCount("RemoteConfig configured and ready!"), 1u);
    EXPECT_EQ(service().fetchCount(), 1);
    EXPECT_EQ(network().initializeCount(), 1);
}

TEST_F(RemoteConfigTest, anUnavailableServiceLogsItsStatusAndAReconnectionConfiguresDirectly) {
    // Any status other than 0 ends the chain at the dependency check. No fetch is started, so none
    // can fail and the panel stays hidden.
    service().setDependencyStatus(2);
    eng().launch();
    seconds(0.5);
    EXPECT_TRUE(loggedError("dependencies: 2"));
    EXPECT_FALSE(panelShown());
    EXPECT_FALSE(logged("Fetching data..."));
    service().setDependencyStatus(0);
    // The reconnection goes straight to the configuration step without repeating the dependency
    // check. The values arrive, but crash reporting, which that check switches on, stays off.
    holder().checkOnReconnection();
    ASSERT_TRUE(runUntil([&] { return holder().dataFetched; }));
    EXPECT_FALSE(service().crashReporting()) << "the switch comes only with a successful dependency check";
}

TEST_F(RemoteConfigTest, onceTheValuesAreInAReconnectionAsksForEveryFullScreenFormatAgain) {
    // Without fill no full-screen advert is held after start-up, so each format has a reason to be
    // asked for again.
    network().settings().fill = false;
    startUpAndSettle();
    network().settings().fill = true;
    // The counts already include start-up's requests; what matters below is the increase by one
    // for each format.
    std::size_t interstitials = requests("interstitial"), appOpen = requests("appopen"),
                rewarded = requests("rewarded"), rewardedInterstitials = requests("rewardedinterstitial");
    eng().log().clear();
    holder().checkOnReconnection();
    EXPECT_TRUE(logged("-----------------------------wasPaused"));
    // No frame has run since the call, so the requests are sent within checkOnReconnection()
    // itself.
    EXPECT_EQ(requests("interstitial"), interstitials + 1);
    EXPECT_EQ(requests("appopen"), appOpen + 1);
    EXPECT_EQ(requests("rewarded"), rewarded + 1);
    EXPECT_EQ(requests("rewardedinterstitial"), rewardedInterstitials + 1);
    EXPECT_EQ(service().fetchCount(), 1) << "the remote values are read once per run";
}

// A slow SDK is still starting when the watchdog's first check (1.1 s after the launch's focus gain)
// resumes the remote configuration, which asks the ad manager to start again. That request still applies
// the remote settings, but the SDK starts once and the start scene hands over once.
TEST_F(RemoteConfigTest, aStartRequestWhileTheSdkIsStartingDoesNothingAndTheHandOverHappensOnce) {
    // Two seconds put the SDK's answer after the watchdog's first check at 1.1 s, so the second
    // start request arrives while the first is open.
    network().settings().initDelay = 2.0;
    eng().launch();
    ASSERT_TRUE(runUntil([&] { return remoteConfig::instance && holder().dataFetched; }));
    ASSERT_TRUE(runUntil([&] { return logged("-----------------------------wasPaused"); }, 3))
        << "the watchdog's first check resumes the holder";
    ads().InitAds();
    // The three are the start-up chain's request, the one from the watchdog's check and the direct
    // call just above.
    EXPECT_EQ(logCount("Remotelt stop Ads"), 3u) << "every request applies the remote settings";
    EXPECT_FALSE(ads().isAdmobIntiaalized);
    EXPECT_EQ(network().initializeCount(), 1);
    ASSERT_TRUE(runUntil([&] { return eng().world().sceneName() == "loading"; }, 6));
    // A weak reference to the loading scene's object reads null once a second load has replaced it.
    engine::Ref<engine::SceneObject> firstLoad(eng().world().find("LoadingPlaceholder"));
    ASSERT_TRUE(firstLoad);
    // A second hand-over would come three seconds after its initialisation, so four seconds are
    // enough to catch it.
    seconds(4);
    EXPECT_EQ(logCount("LoadingScene"), 1u);
    EXPECT_EQ(requests("interstitial"), 1u);
    EXPECT_EQ(requests("appopen"), 1u);
    EXPECT_EQ(network().initializeCount(), 1);
    EXPECT_TRUE(firstLoad) << "the loading scene was loaded again";

    // Once the SDK has answered, later requests only apply the settings: no second hand-over either.
    ads().InitAds();
    // The completion handler is called by hand, as if the SDK had answered twice. Another
    // hand-over would load the scene again and turn firstLoad null.
    ads().onInitializationComp();
    seconds(4);
    EXPECT_EQ(logCount("LoadingScene"), 1u);
    EXPECT_TRUE(firstLoad);
}

TEST_F(RemoteConfigTest, crashReportsFollowTheSwitchTurnedOnAtStartUp) {
    startUp();
    // Start-up has switched crash reporting on, so the report is in the file by the time it is
    // read back. The test looks for a fragment, which leaves the layout of the report free.
    eng().reportError("gameplay (Bus) frame update", "missing reference to SceneObject (field door)");
    std::ifstream in(service().crashReportFile());
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("field door"), std::string::npos);
}

// ---- over HTTP from a server on loopback ----

TEST_F(RemoteConfigTest, aRealFetchOverHttpFillsTheSettings) {
    test::LoopbackServer server;
    ASSERT_TRUE(server.running());
    // Four of the eight keys are enough: the others fall back to false or 0. The whole number 61
    // is accepted for a setting kept as a double.
    server.setConfig(R"({"timeToShowAdsInSeconds": 61, "wantToShowTimerIntersitialAd": true,
                         "showExtraIntersitial": true, "loadAdPanelTime": 0.75})");
    useUrl(server.url("/config"));
    eng().launch();
    awaitFetchEnd();
    ASSERT_TRUE(holder().dataFetched);
    EXPECT_DOUBLE_EQ(remoteConfig::timeToShowAdsInSeconds, 61);
    EXPECT_TRUE(remoteConfig::wantToShowTimerIntersitialAd);
    EXPECT_TRUE(remoteConfig::showExtraIntersitial);
    EXPECT_DOUBLE_EQ(remoteConfig::loadAdPanelTime, 0.75);
    ASSERT_TRUE(runUntil([&] { return eng().world().sceneName() == "loading"; }, 10));
}

TEST_F(RemoteConfigTest, badRemoteInputIsAFailedFetchWithItsReasonAndTheNextReconnectionTriesAgain) {
    test::LoopbackServer server(4096);
    ASSERT_TRUE(server.running());
    // This server keeps sending, one byte at a time, so the time limit has to cover the whole
    // answer and not the gap between two bytes.
    test::DripServer drip;
    // Both limits stay in force for the repaired fetch in each round, so that answer too has to
    // arrive within 0.3 s and stay under 1024 bytes.
    service().limits().timeoutSeconds = 0.3;
    service().limits().maxBodyBytes = 1024;
    struct Case {
        const char* name;
        std::string url;
        std::string body;
        const char* reason;
    };
    // Each reason is a part of the logged error. The 0.3 s in the timeout rows comes from the
    // limit set above and has to change with it.
    const Case cases[] = {
        {"malformed JSON", server.url("/config"), R"({"StopShowingAds": tr)", "malformed JSON"},
        {"wrong value type", server.url("/config"), R"({"timeToShowAdsInSeconds": "sixty"})",
         "key \"timeToShowAdsInSeconds\": expected a number, found a text"},
        {"HTTP error status", server.url("/status/500"), "", "HTTP error status 500"},
        {"timeout", server.silentUrl(), "", "timed out after 0.3 s"},
        {"headers dripping a byte at a time", drip.url(), "", "timed out after 0.3 s"},
        {"body over the limit", server.url("/big"), "", "over the size limit"},
        {"unreachable server", test::LoopbackServer::unreachableUrl(), "", "cannot reach the server"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows without a body go to addresses that do not serve the configuration, so what the
        // last round left there does no harm.
        if (!c.body.empty()) server.setConfig(c.body);
        useUrl(c.url);
        eng().launch();
        awaitFetchEnd();
        EXPECT_FALSE(holder().dataFetched);
        EXPECT_TRUE(panelShown());
        EXPECT_TRUE(loggedError(c.reason));
        EXPECT_TRUE(loggedError("FetchComplete was unsuccessful"));
        EXPECT_FALSE(holder().isRemoteConfig);
        EXPECT_FALSE(ads().isAdmobIntiaalized);
        // From the second row on, the round before has left 33 in this static. Reading 0 shows
        // that the new launch cleared it and the failed fetch put nothing in its place.
        EXPECT_FLOAT_EQ(remoteConfig::timeToShowAdsInSeconds, 0);

        // The server is mended; the next reconnection starts again from the in-app defaults.
        server.setConfig(R"({"timeToShowAdsInSeconds": 33})");
        useUrl(server.url("/config"));
        // The holder is called directly, without a focus gain, so the second attempt does not
        // depend on the watchdog's timing.
        holder().checkOnReconnection();
        awaitFetchEnd();
        EXPECT_TRUE(holder().dataFetched);
        EXPECT_FALSE(panelShown());
        EXPECT_DOUBLE_EQ(remoteConfig::timeToShowAdsInSeconds, 33);
        // The SDK starts now, in the same run whose first fetch failed, so the game needs no new
        // launch to get its adverts.
        EXPECT_TRUE(runUntil([&] { return ads().isAdmobIntiaalized; }));
    }
}

}  // namespace
}  // namespace game::testing
