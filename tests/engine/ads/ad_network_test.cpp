// The simulated advertising network: answers arrive on the main thread after their real-time delays,
// full-screen adverts send the game to the background and back, banners are visible once loaded unless
// hidden, and every behaviour switch does what the runner's commands promise.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/ad_network.h"
#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/script.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace engine::ads;

// Records the platform notifications a script receives.
class AppWatcher : public engine::Script {
public:
    std::vector<std::string> seen;
    void onApplicationPause(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
    void onApplicationFocus(bool focused) override { seen.push_back(focused ? "focus" : "blur"); }
    // Empty because the watcher has no fields for content to set; the test reads seen directly in
    // C++.
    static void reflect(engine::TypeBuilder<AppWatcher>&) {}
};

// Each test gets its own engine and data folder, so settings, requests and adverts from one test
// cannot reach the next. Time moves only when a test calls frames() or seconds(), which makes the
// delays below exact counts of frames rather than waits on the wall clock.
class AdNetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SetUp runs before each test, so in one test process this registers the same name again
        // and again; add() has to accept the repeat.
        engine::types().add<AppWatcher>("AppWatcher");
        engine::EngineConfig config;
        config.contentDir = std::filesystem::path(BUSLINE_TEST_FIXTURES) / "ads" / "engine_only";
        config.buildList = {"empty"};
        config.dataDir = dir_;
        config.echoLog = false;
        engine_ = std::make_unique<engine::Engine>(config);
        // Set before the launch, so that whether loads succeed does not depend on the connection
        // of the machine running the tests. Tests that need to be offline switch it afterwards.
        engine_->device().setReachabilityOverride(true);
        engine_->launch();
        engine_->frame(kFrame);  // the launch's own focus notification
        // Added after the first frame so that seen starts empty; a watcher present earlier would
        // have recorded the launch's focus and upset the exact lists compared below. The engine's
        // world owns the component, and this pointer must not be used once the engine is reset.
        watcher_ = &engine_->world().createObject("Watcher").addComponent<AppWatcher>();
    }
    // Runs before the fixture's members are destroyed, so the engine is gone before folder_, which
    // its data folder belongs to.
    void TearDown() override { engine_.reset(); }
    static constexpr double kFrame = 1.0 / 60.0;
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine_->frame(kFrame);
    }
    // Rounds to the nearest whole frame: 0.9 s is 54 frames and 0.2 s is 12. Without the added
    // half, a quotient landing just under a whole number would be cut down and lose a frame.
    void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }
    AdNetwork& net() { return *engine_->service<AdNetwork>(); }

    // Loads one advert and returns it once the answer has arrived.
    std::shared_ptr<FullScreenAd> loadOne(Format format) {
        std::shared_ptr<FullScreenAd> got;
        std::optional<AdError> error;
        bool answered = false;
        // The callback writes to this function's locals by reference, so the answer must arrive
        // before the function returns.
        net().load(format, "unit", AdRequest{},
                   [&](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> e) {
                       got = ad;
                       error = e;
                       answered = true;
                   });
        // Reads the latency at the time of the call, so a test that changes it still waits long
        // enough; the extra 0.1 s is six frames of margin.
        seconds(net().settings().latency + 0.1);
        // An EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a
        // value. A failed load also counts as answered and gives a null advert; its reason is
        // dropped here.
        EXPECT_TRUE(answered);
        return got;
    }

    // The order of these members matters: dir_ is initialised from folder_, so folder_ has to be
    // declared first.
    test::TempDir folder_{"adnet"};
    const std::filesystem::path dir_ = folder_.path();
    std::unique_ptr<engine::Engine> engine_;
    AppWatcher* watcher_ = nullptr;
};

TEST_F(AdNetworkTest, initialisationCompletesAfterItsDelayInRealTimeOnALaterFrame) {
    net().settings().initDelay = 1.0;
    engine_->time().setTimeScale(0);  // the game stopped: the network's clock goes on
    bool done = false;
    // The callback must not run inside the call, which the check straight after it proves.
    net().initialize([&] { done = true; });
    EXPECT_FALSE(done);
    // 54 frames stay short of the one-second delay, and the next 12 make 66, which passes it.
    // Keeping clear of frame 60 on both sides leaves rounding no say in the result.
    seconds(0.9);
    EXPECT_FALSE(done);
    seconds(0.2);
    EXPECT_TRUE(done);
    EXPECT_EQ(net().initializeCount(), 1);
}

TEST_F(AdNetworkTest, loadsAnswerWithAnAdvertOrTheReasonItFailed) {
    struct Case {
        const char* name;
        bool fill;
        bool online;
        const char* unit;
        const char* error;  // null: an advert
    };
    const Case cases[] = {
        {"filled", true, true, "unit", nullptr},
        {"no fill", false, true, "unit", "No fill."},
        {"offline", true, false, "unit", "no internet connection"},
        {"empty unit id", true, true, "", "ad unit id is empty"},
    };
    // The cases share one network, so each sets both switches afresh; otherwise the "no fill"
    // setting would leak into the offline case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        net().settings().fill = c.fill;
        engine_->device().setReachabilityOverride(c.online);
        std::shared_ptr<FullScreenAd> got;
        std::optional<AdError> error;
        int answers = 0;
        net().load(Format::Interstitial, c.unit, AdRequest{},
                   [&](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> e) {
                       got = ad;
                       error = e;
                       ++answers;
                   });
        // 24 frames without an answer, then 12 more with one, so the default latency lies between
        // 0.4 and 0.6 s. The failing cases wait just as long as the filled one.
        seconds(0.4);
        EXPECT_EQ(answers, 0) << "answers come after the load latency";
        seconds(0.2);
        ASSERT_EQ(answers, 1);
        if (c.error) {
            EXPECT_EQ(got, nullptr);
            ASSERT_TRUE(error);
            EXPECT_NE(error->message.find(c.error), std::string::npos) << error->message;
        } else {
            ASSERT_NE(got, nullptr);
            EXPECT_FALSE(error);
            EXPECT_TRUE(got->canShowAd());
            EXPECT_NE(got->responseInfo().find("unit"), std::string::npos);
        }
    }
    // Failed loads are recorded too, including the one with an empty unit id.
    EXPECT_EQ(net().requests().size(), 4u);
}

TEST_F(AdNetworkTest, anExplicitOfflineSwitchWinsOverTheDevice) {
    net().settings().offlineOverride = true;
    EXPECT_EQ(loadOne(Format::Rewarded), nullptr);
    // Emptying the optional hands the decision back to the device, which SetUp made reachable, so
    // the same load now succeeds.
    net().settings().offlineOverride.reset();
    EXPECT_NE(loadOne(Format::Rewarded), nullptr);
}

TEST_F(AdNetworkTest, showingSendsTheGameToTheBackgroundAndBringsItBackBeforeTheClosedEvent) {
    auto ad = loadOne(Format::Interstitial);
    ASSERT_NE(ad, nullptr);
    std::vector<std::string> events;
    // The closed event runs after the game has come back to the foreground.
    ad->onAdFullScreenContentOpened = [&] { events.push_back("opened"); };
    ad->onAdFullScreenContentClosed = [&] {
        // Copies what the watcher has seen at the moment of closing. If the game came back after
        // the closed event, "resume" and "focus" would be absent from the final list.
        events.insert(events.end(), watcher_->seen.begin(), watcher_->seen.end());
        events.push_back("closed");
    };
    ad->onAdImpressionRecorded = [&] { events.push_back("impression"); };
    ad->show();
    // True straight after show(), before a frame has run; the pause and blur notifications come
    // with the next frame.
    ASSERT_TRUE(net().showing());
    EXPECT_EQ(net().showing()->format, Format::Interstitial);
    EXPECT_FALSE(ad->canShowAd());
    frames(1);
    EXPECT_EQ(watcher_->seen, (std::vector<std::string>{"blur", "pause"}));
    // One frame and 288 more make 289, about 4.82 s, with the advert still up; 18 further frames
    // make 307, about 5.12 s, and it is gone. The default close time lies between the two.
    seconds(4.8);
    EXPECT_TRUE(net().showing()) << "up for the automatic close time";
    seconds(0.3);
    EXPECT_FALSE(net().showing());
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "impression", "blur", "pause", "resume", "focus",
                                                "closed"}));
}

TEST_F(AdNetworkTest, aShowFailureReportsFailedWithoutLeavingTheGame) {
    auto ad = loadOne(Format::Interstitial);
    // Switched after loading, so the advert itself is good and just the showing fails.
    net().settings().showSucceeds = false;
    std::string failure;
    bool opened = false;
    ad->onAdFullScreenContentOpened = [&] { opened = true; };
    ad->onAdFullScreenContentFailed = [&](const AdError& e) { failure = e.message; };
    ad->show();
    frames(2);
    EXPECT_FALSE(opened);
    EXPECT_FALSE(failure.empty());
    EXPECT_FALSE(net().showing());
    // A failed show must not pause the game, or it would stop for an advert that never appears.
    EXPECT_TRUE(watcher_->seen.empty());
}

TEST_F(AdNetworkTest, anAdvertShowsOnceAndNotWhileAnotherIsUp) {
    // Both are loaded before either is shown, so the refusals below come from the state of the
    // screen and of the advert, not from loading.
    auto first = loadOne(Format::Interstitial);
    auto second = loadOne(Format::AppOpen);
    std::string secondFailure, againFailure;
    second->onAdFullScreenContentFailed = [&](const AdError& e) { secondFailure = e.message; };
    first->onAdFullScreenContentFailed = [&](const AdError& e) { againFailure = e.message; };
    first->show();
    // Refused although no frame has passed since the first show(): the screen counts as taken at
    // once.
    second->show();
    frames(1);
    EXPECT_EQ(net().showing()->format, Format::Interstitial);
    EXPECT_NE(secondFailure.find("already showing"), std::string::npos) << secondFailure;
    ASSERT_TRUE(net().closeShowing());
    // No frame runs between closing and this second show(), yet the reason is that the advert was
    // used up, not that one is still showing.
    first->show();
    frames(1);
    EXPECT_NE(againFailure.find("already been shown"), std::string::npos) << againFailure;
    // Nothing is left to close, which also proves that the repeated show() put nothing on screen.
    EXPECT_FALSE(net().closeShowing());
}

TEST_F(AdNetworkTest, rewardedAdvertsGrantTheirRewardOnlyWhenTheNetworkSaysSo) {
    // Both rounds use the same network, so the first advert has to be closed before the second is
    // shown.
    for (bool grant : {true, false}) {
        SCOPED_TRACE(grant ? "reward on" : "reward off");
        net().settings().grantReward = grant;
        auto ad = loadOne(Format::Rewarded);
        std::vector<std::string> events;
        ad->onAdFullScreenContentClosed = [&] { events.push_back("closed"); };
        ad->show([&](const Reward& r) { events.push_back("reward " + r.type); });
        frames(1);
        // Closes by hand after one frame, long before the automatic close time. The reward must
        // still be granted, and reported ahead of the closed event.
        net().closeShowing();
        frames(2);
        if (grant)
            EXPECT_EQ(events, (std::vector<std::string>{"reward coins", "closed"}));
        else
            EXPECT_EQ(events, (std::vector<std::string>{"closed"}));
    }
}

TEST_F(AdNetworkTest, automaticCloseOffKeepsTheAdvertUpUntilThePlayerClosesIt) {
    // Zero means no automatic close, not an immediate one; 30 s is 1800 frames, far beyond the
    // default of about five seconds.
    net().settings().autoClose = 0;
    auto ad = loadOne(Format::RewardedInterstitial);
    ad->show([](const Reward&) {});
    seconds(30);
    EXPECT_TRUE(net().showing());
    EXPECT_TRUE(net().closeShowing());
}

TEST_F(AdNetworkTest, aBannerIsVisibleOnceLoadedUnlessHidden) {
    auto shown = net().createBanner("b", AdSize::banner(), AdPosition::TopLeft);
    auto hidden = net().createBanner("b", AdSize::mediumRectangle(), AdPosition::BottomLeft);
    int impressions = 0, loads = 0;
    shown->onAdImpressionRecorded = [&] { ++impressions; };
    shown->onBannerAdLoaded = [&] { ++loads; };
    // Hiding comes before loading, so the banner has to remember it until the advert arrives. It
    // then counts as loaded but not visible.
    hidden->hide();
    shown->loadAd(AdRequest{});
    hidden->loadAd(AdRequest{});
    EXPECT_FALSE(shown->visible());
    seconds(0.6);
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(shown->visible());
    EXPECT_FALSE(hidden->visible());
    EXPECT_TRUE(hidden->loaded());
    frames(2);
    EXPECT_EQ(impressions, 1);
    shown->hide();
    shown->show();
    frames(2);
    EXPECT_EQ(impressions, 1) << "one impression per loaded banner";
    EXPECT_EQ(net().banners().size(), 2u);
    // Destroying takes the banner off the network's list even though the test still holds its
    // handle.
    hidden->destroy();
    EXPECT_EQ(net().banners().size(), 1u);
    EXPECT_EQ(shown->position(), AdPosition::TopLeft);
    EXPECT_EQ(shown->size(), AdSize::banner());
}

TEST_F(AdNetworkTest, aBannerHiddenByTheGameOnArrivalRecordsNoImpression) {
    auto view = net().createBanner("b", AdSize::banner(), AdPosition::Top);
    int impressions = 0;
    // Hides the banner from inside its own loaded event. The impression therefore has to be judged
    // after that event has run, not at the moment of loading.
    view->onBannerAdLoaded = [&] { view->hide(); };
    view->onAdImpressionRecorded = [&] { ++impressions; };
    view->loadAd(AdRequest{});
    seconds(1);
    EXPECT_EQ(impressions, 0);
    // The impression was postponed, not lost: it is recorded once the banner is first seen.
    view->show();
    frames(2);
    EXPECT_EQ(impressions, 1);
}

TEST_F(AdNetworkTest, bannerLoadsFailOfflineAndWithoutFill) {
    auto view = net().createBanner("b", AdSize::banner(), AdPosition::Top);
    std::vector<std::string> failures;
    view->onBannerAdLoadFailed = [&](const AdError& e) { failures.push_back(e.message); };
    engine_->device().setReachabilityOverride(false);
    view->loadAd(AdRequest{});
    seconds(0.6);
    // Back online before fill is switched off, so that the second failure can only be due to fill.
    // The same view is loaded again, which shows that a failed load does not use it up.
    engine_->device().setReachabilityOverride(true);
    net().settings().fill = false;
    view->loadAd(AdRequest{});
    seconds(0.6);
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_NE(failures[0].find("no internet"), std::string::npos);
    EXPECT_EQ(failures[1], "No fill.");
    EXPECT_FALSE(view->visible());
}

TEST_F(AdNetworkTest, theAdaptiveBannerIsAsWideAsTheScreen) {
    // The width is taken over unchanged and the height follows from it: 90 at 1280 and 50 at 400.
    EXPECT_EQ(AdSize::anchoredAdaptiveFullWidth(1280), (AdSize{1280, 90, true}));
    EXPECT_EQ(AdSize::anchoredAdaptiveFullWidth(400), (AdSize{400, 50, true}));
}

TEST_F(AdNetworkTest, aNewRunForgetsPendingAnswersAndTheAdvertOnScreenButKeepsTheSettings) {
    net().settings().latency = 2.0;
    bool answered = false;
    net().load(Format::Interstitial, "unit", AdRequest{}, [&](auto, auto) { answered = true; });
    // Relaunches before any frame has run, while the answer is still 2 s away. The 180 frames that
    // follow pass the 120 it needed, so a surviving request would be caught.
    engine_->launch();
    seconds(3);
    EXPECT_FALSE(answered);
    EXPECT_DOUBLE_EQ(net().settings().latency, 2.0);
    EXPECT_TRUE(net().requests().empty());
}

TEST_F(AdNetworkTest, theConsentStepUpdatesThenShowsTheFormOnce) {
    std::vector<std::string> steps;
    auto note = [&](const char* what) {
        // The text pointer is captured by value because it is a parameter of note(), which has
        // returned by the time the answer arrives; steps outlives the callbacks and is held by
        // reference.
        return [&, what](std::optional<FormError> e) {
            steps.push_back(std::string(what) + (e ? " error" : " ok"));
        };
    };
    // Asking for the form before any update is an error, and it is reported ahead of the update
    // requested right after it.
    net().loadAndShowConsentFormIfRequired(note("form before update"));
    net().requestConsentInfoUpdate(ConsentRequestParameters{}, note("update"));
    seconds(1);
    net().loadAndShowConsentFormIfRequired(note("form"));
    seconds(1);
    EXPECT_TRUE(net().consentObtained());
    // A non-empty text here makes the next update fail, even though consent has already been
    // obtained.
    net().settings().consentError = "consent server down";
    net().requestConsentInfoUpdate(ConsentRequestParameters{}, note("update again"));
    seconds(1);
    EXPECT_EQ(steps, (std::vector<std::string>{"form before update error", "update ok", "form ok",
                                               "update again error"}));
}

}  // namespace
