// The small advert scripts: the facades without an ad manager, the extra interstitial switch, the
// facades' instances, the cross-promotion strip and the consent step.
#include "engine/core/world.h"
#include "game/ads/AdsManager.h"
#include "game/ads/CallAds.h"
#include "game/ads/GamesAdBtnz.h"
#include "game/ads/ads_fixture.h"

namespace game::testing {
namespace {

class FacadeTest : public AdsTest {};

TEST_F(FacadeTest, withoutAnAdManagerEveryFacadeCallDoesNothing) {
    // The game is not launched, so no start scene brings an ad manager; both facades live on an
    // object made by hand.
    auto& holderObject = eng().world().createObject("Facades");
    auto& facade = holderObject.addComponent<AdsManager>();
    auto& callAds = holderObject.addComponent<CallAds>();
    // With the switch on, the extra interstitial call gets past its own condition and really meets
    // the missing manager.
    remoteConfig::showExtraIntersitial = true;
    ASSERT_FALSE(AdmobAdManager::instance);
    facade.showAdMobBannerTopLeft();
    facade.hideAdmobTopLeftBanner();
    facade.showAdmobAdpativeBannerTop();
    facade.showAdMobRectangleBannerBottomLeft();
    facade.hideAdmobBottomLeftBanner();
    facade.hideAdmobTopBanner();
    facade.showAdmobInterstitial();
    facade.showAdmobInterstitialExtra();
    callAds.showTopAdaptive();
    callAds.showTopRightLeftBanner();
    callAds.hideRectangleBannerBottomLeft();
    // Two frames give anything put off to a later frame the chance to show up as a request or an
    // error.
    frames(2);
    EXPECT_TRUE(network().requests().empty());
    for (const auto& line : eng().log().lines())
        EXPECT_NE(line.level, engine::Log::Level::Error) << line.text;
}

TEST_F(FacadeTest, theExtraInterstitialFollowsTheRemoteSwitchAndOtherwiseTouchesNothing) {
    startUpAndSettle();
    // 12 differs from the restart value 30, so a restart of the countdown cannot go unnoticed.
    countdown().secondsToShowAds = 12;
    remoteConfig::showExtraIntersitial = false;
    AdsManager::instance->showAdmobInterstitialExtra();
    EXPECT_EQ(countdown().secondsToShowAds, 12) << "not even the countdown restarts";
    EXPECT_FALSE(network().showing());
    remoteConfig::showExtraIntersitial = true;
    AdsManager::instance->showAdmobInterstitialExtra();
    EXPECT_EQ(countdown().secondsToShowAds, 30);
    EXPECT_TRUE(network().showing());
}

TEST_F(FacadeTest, aLaterAdsManagerTakesOverTheInstanceAndCallAdsSurvivesLoads) {
    startUpAndSettle();
    ASSERT_TRUE(CallAds::instance);
    EXPECT_TRUE(CallAds::instance->object().survivesLoads());
    auto& later = eng().world().createObject("LaterFacade").addComponent<AdsManager>();
    // The new facade has taken over the instance by the end of this frame; until then callers may
    // still reach the earlier one.
    frames(1);
    EXPECT_EQ(AdsManager::instance.get(), &later);
    later.showAdMobBannerTopLeft();
    // The first facade is replaced but the ad manager is not, so banners loaded before remain
    // usable through the new one.
    EXPECT_TRUE(ads()._bannerView[0]->visible()) << "forwarding goes to the same ad manager";
}

TEST_F(FacadeTest, theStripShowsItsFiveObjectsInTurnInGameTime) {
    eng().launch();
    auto& strip = eng().world().createObject("Strip");
    // Without this the strip and its children would go when the start scene is replaced, leaving
    // promos with dangling pointers.
    eng().world().keepAcrossLoads(strip);  // the start scene hands over meanwhile
    std::vector<engine::SceneObject*> promos;
    for (int i = 1; i <= 5; ++i) {
        auto& o = eng().world().createObject("AD" + std::to_string(i), &strip);
        // The first object alone starts out active, the state from which the rotation moves on to
        // the second.
        o.setActive(i == 1);
        promos.push_back(&o);
    }
    auto& rotation = strip.addComponent<GamesAdBtnz>();
    // The references are filled in before the next frame runs, so the rotation does not start with
    // empty ones.
    rotation.AD1 = promos[0];
    rotation.AD2 = promos[1];
    rotation.AD3 = promos[2];
    rotation.AD4 = promos[3];
    rotation.AD5 = promos[4];
    // Lists every active object, so two at once would read "12" instead of passing for one.
    auto showing = [&] {
        std::string out;
        for (int i = 0; i < 5; ++i)
            if (promos[i]->activeSelf()) out += std::to_string(i + 1);
        return out;
    };
    eng().time().setTimeScale(1);
    frames(1);
    std::vector<std::string> seen;
    for (int step = 0; step < 6; ++step) {
        // Each sample, 1.5 s after the last, finds the strip one object further: the first shows
        // 2, the fifth is back at 1 and the sixth shows 2 again.
        seconds(1.5);
        seen.push_back(showing());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"2", "3", "4", "5", "1", "2"}));
    eng().time().setTimeScale(0);
    // Five seconds would be enough for three changes if the strip ran in real time.
    seconds(5);
    EXPECT_EQ(showing(), "2") << "the strip stands still while the game does";
}

TEST_F(FacadeTest, theConsentStepEndsWithItsLineAndLogsErrorsAtErrorLevel) {
    startUp();
    EXPECT_TRUE(logged("Consent form Required"));
    EXPECT_TRUE(network().consentObtained());
    // The consent step runs once per launch, so the error is set before launching again. The log
    // is cleared to leave the second run's lines alone.
    network().settings().consentError = "consent service unavailable";
    eng().log().clear();
    eng().launch();
    seconds(1.5);
    EXPECT_TRUE(loggedError("consent service unavailable"));
}

}  // namespace
}  // namespace game::testing
