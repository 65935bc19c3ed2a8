// Banner slots: each slot's banner arrives hidden unless it is wanted or always showing, a failed slot
// is retried once, out-of-range indexes do nothing, and the facades address the slots by their names.
#include "game/ads/AdsManager.h"
#include "game/ads/CallAds.h"
#include "game/ads/PanelAdsOnOff.h"
#include "game/ads/ads_fixture.h"

namespace game::testing {
namespace {

class BannerSlotTest : public AdsTest {
protected:
    // at() throws for a slot beyond the list, while a slot whose view is null counts as not
    // visible.
    bool visible(int slot) { return ads()._bannerView.at(slot) && ads()._bannerView.at(slot)->visible(); }
    // Gives the visible slots as digits in ascending order: slots 1 and 2 read "12" whichever was
    // shown first, and no banner, or an empty list, reads "". Tests about order use the log
    // instead.
    std::string visibleSlots() {
        std::string out;
        for (int i = 0; i < static_cast<int>(ads()._bannerView.size()); ++i)
            if (visible(i)) out += std::to_string(i);
        return out;
    }
};

TEST_F(BannerSlotTest, bannersArriveHiddenAndShowOnRequest) {
    startUp();
    ASSERT_EQ(ads()._bannerView.size(), 4u);
    EXPECT_EQ(visibleSlots(), "");
    // All four banners have arrived although none is visible, so loading and showing are separate
    // states.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(ads().banner[i].bannerLoaded) << i;
    EXPECT_TRUE(logged("Banner ad loaded: 3"));
    ads().showBannerAd(1);
    EXPECT_EQ(visibleSlots(), "1");
    EXPECT_TRUE(logged("Banner Showing: 1"));
    // The scene's slots: position and size as the level designer set them.
    auto view = ads()._bannerView[2];
    EXPECT_EQ(view->position(), engine::ads::AdPosition::BottomLeft);
    EXPECT_EQ(view->size(), engine::ads::AdSize::mediumRectangle());
    EXPECT_TRUE(ads()._bannerView[1]->size().adaptive);
    EXPECT_EQ(view->unitId(), AdmobAdManager::kSampleBanner);
}

TEST_F(BannerSlotTest, anAlwaysShowingSlotIsUpAsSoonAsItLoads) {
    // The change is made after the launch and before the first frame, so it is in place when the
    // slot's banner is requested.
    startUp([&] { ads().banner[3].isAlwaysShowingAd = true; });
    EXPECT_EQ(visibleSlots(), "3");
    EXPECT_TRUE(ads().banner[3].isAlreadyShowing);
}

TEST_F(BannerSlotTest, showingASlotWhoseBannerHasNotArrivedOnlyRequestsIt) {
    // A two-second latency keeps the banners on their way while the slot is asked for. startUp()
    // is avoided because it would wait another second.
    network().settings().latency = 2.0;
    eng().launch();
    ASSERT_TRUE(runUntil([&] { return AdmobAdManager::instance && ads().isAdmobIntiaalized; }));
    std::size_t before = requests("banner");
    ads().showBannerAd(0);
    // A slot without a loaded banner answers a show request with a new load, on top of the one
    // sent at initialisation.
    EXPECT_EQ(requests("banner"), before + 1);
    EXPECT_FALSE(ads().banner[0].isAlreadyShowing);
    EXPECT_FALSE(logged("Banner Showing: 0"));
    // This outlasts the latency, so the banner is in. The earlier show request was not remembered,
    // which is why a second one is needed to make it visible.
    seconds(2.5);
    EXPECT_FALSE(visible(0)) << "hidden again when it arrives";
    ads().showBannerAd(0);
    EXPECT_TRUE(visible(0));
}

TEST_F(BannerSlotTest, showingAShowingSlotIsSilentAndHidingAHiddenOneLogsAgain) {
    startUp();
    ads().showBannerAd(2);
    ads().showBannerAd(2);
    // Showing checks whether the slot is already up and then stays quiet; hiding has no such check
    // and writes its line both times.
    EXPECT_EQ(logCount("Banner Showing: 2"), 1u);
    ads().hideBanner(2);
    ads().hideBanner(2);
    EXPECT_EQ(logCount("Banner Hidden: 2"), 2u);
    EXPECT_FALSE(visible(2));
}

TEST_F(BannerSlotTest, aFailedSlotIsRetriedOnceEightSecondsLater) {
    network().settings().fill = false;
    startUp();
    // The slot's index and the error text follow each other without a separator: 0 and "No fill."
    // give "0No fill.".
    EXPECT_TRUE(loggedError("fail to load banner: 0No fill."));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ads().banner[i].retryAttempt, 1) << i;
    EXPECT_EQ(requests("banner"), 4u);
    // startUp() has already let a second pass since initialisation, so this reaches about 7.5 s,
    // short of the retry. The next second reaches about 8.5 s, when all four slots have asked
    // again: 4 + 4 = 8.
    seconds(6.5);
    EXPECT_EQ(requests("banner"), 4u);
    seconds(1.0);
    EXPECT_EQ(requests("banner"), 8u);
    // Twenty seconds would have room for two more retries at eight-second intervals.
    seconds(20);
    EXPECT_EQ(requests("banner"), 8u) << "a second failure schedules nothing";
    // One line comes from the first failure and one from the retry.
    EXPECT_EQ(logCount("fail to load banner: 1"), 2u);
    // After that only a show request asks again; then the banner comes.
    network().settings().fill = true;
    ads().showBannerAd(1);
    seconds(1);
    EXPECT_TRUE(ads().banner[1].bannerLoaded);
}

TEST_F(BannerSlotTest, failuresWithoutNetworkAreIgnoredSilently) {
    eng().launch();
    ASSERT_TRUE(runUntil([&] { return AdmobAdManager::instance && ads().isAdmobIntiaalized; }));
    // The network goes away after the requests were sent. The attempt counters stay at 0, so such
    // a failure neither logs nor uses up the slot's one retry.
    eng().device().setReachabilityOverride(false);
    seconds(1);
    EXPECT_FALSE(logged("fail to load banner"));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ads().banner[i].retryAttempt, 0) << i;
}

TEST_F(BannerSlotTest, indexesOutsideTheListAndViewsNotYetMadeDoNothing) {
    eng().launch();
    // Two frames are enough for the ad manager to exist but not for the SDK to answer, so the list
    // of views is still empty.
    frames(2);
    ads().showBannerAd(0);  // before the SDK: no views yet
    ads().hideBanner(0);
    // The short text covers loading, showing and hiding lines alike. Further down banners have
    // loaded, so the checks there have to name the operation.
    EXPECT_FALSE(logged("Banner"));
    ASSERT_TRUE(runUntil([&] { return ads().isAdmobIntiaalized; }));
    seconds(1);
    // One index lies below the range, 4 is the first past the four slots, and 7 is further out.
    for (int index : {-1, 4, 7}) {
        ads().showBannerAd(index);
        ads().hideBanner(index);
    }
    EXPECT_FALSE(logged("Banner Showing"));
    EXPECT_FALSE(logged("Banner Hidden"));
}

TEST_F(BannerSlotTest, aThreeSlotListMakesTheFourthSlotsOperationsDoNothing) {
    // The list is shortened before the first frame, and the views are made to match its length:
    // three entries give indexes 0 to 2.
    startUp([&] { ads().banner.resize(3); });
    ASSERT_EQ(ads()._bannerView.size(), 3u);
    auto& callAds = *CallAds::instance;
    // Through CallAds this rectangle is slot 3, which the shortened list lacks. The similarly
    // named call on AdsManager uses slot 2 and would still find its banner.
    callAds.showRectangleBannerBottomLeft();
    callAds.hideRectangleBannerBottomLeft();
    EXPECT_FALSE(logged("Banner Showing"));
    EXPECT_FALSE(logged("Banner Hidden"));
}

TEST_F(BannerSlotTest, theFacadesAddressTheSlotsByTheirNames) {
    startUp();
    auto& facade = *AdsManager::instance;
    auto& callAds = *CallAds::instance;
    struct Case {
        const char* name;
        std::function<void()> act;
        const char* visibleAfter;
    };
    // The rows build on each other, so their order matters: each starts with the banners the
    // previous one left. Hiding the top left banner turns "012" into "12", for instance. The two
    // facades differ in their bottom left rectangle: slot 2 for AdsManager, slot 3 for CallAds.
    const Case cases[] = {
        {"showAdMobBannerTopLeft", [&] { facade.showAdMobBannerTopLeft(); }, "0"},
        {"showAdmobAdpativeBannerTop", [&] { facade.showAdmobAdpativeBannerTop(); }, "01"},
        {"showAdMobRectangleBannerBottomLeft", [&] { facade.showAdMobRectangleBannerBottomLeft(); }, "012"},
        {"hideAdmobTopLeftBanner", [&] { facade.hideAdmobTopLeftBanner(); }, "12"},
        {"hideAdmobBottomLeftBanner", [&] { facade.hideAdmobBottomLeftBanner(); }, "1"},
        {"showTopRightLeftBanner", [&] { callAds.showTopRightLeftBanner(); }, "12"},
        {"showRectangleBannerBottomLeft", [&] { callAds.showRectangleBannerBottomLeft(); }, "123"},
        {"hideRectangleBannerBottomLeft", [&] { callAds.hideRectangleBannerBottomLeft(); }, "12"},
        {"hideTopRightBanner", [&] { callAds.hideTopRightBanner(); }, "1"},
        {"showTopAdaptive", [&] { callAds.showTopAdaptive(); }, "01"},
        {"hideTopAdaptive", [&] { callAds.hideTopAdaptive(); }, "1"},
        {"hideAdmobTopBanner", [&] { facade.hideAdmobTopBanner(); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        EXPECT_EQ(visibleSlots(), c.visibleAfter);
    }
}

TEST_F(BannerSlotTest, hidingTheTopBannerHidesSlotsZeroOneAndTwoEachWithItsLine) {
    startUp();
    eng().log().clear();
    AdsManager::instance->hideAdmobTopBanner();
    // No banner was up, and hiding logs anyway. Slot 3 is among the texts searched for so that
    // hiding it by mistake would appear in the result.
    EXPECT_EQ(lines({"Banner Hidden: 0", "Banner Hidden: 1", "Banner Hidden: 2", "Banner Hidden: 3"}),
              (std::vector<std::string>{"Banner Hidden: 0", "Banner Hidden: 1", "Banner Hidden: 2"}));
}

TEST_F(BannerSlotTest, showTopRightLeftAsksForSlotTwoBeforeSlotOne) {
    startUp();
    eng().log().clear();
    CallAds::instance->showTopRightLeftBanner();
    // visibleSlots() sorts by index and would read "12" for either order, so the order is taken
    // from the log.
    EXPECT_EQ(lines({"Banner Showing: 1", "Banner Showing: 2"}),
              (std::vector<std::string>{"Banner Showing: 2", "Banner Showing: 1"}));
}

TEST_F(BannerSlotTest, thePanelSwitcherPutsUpItsBannersAndTakesThemDown) {
    startUpAndSettle();
    ads().showBannerAd(0);
    auto& panel = eng().world().createObject("ShopPanel");
    // The component is added while the panel is off, so its work on opening runs with
    // setActive(true), once everything is in place.
    panel.setActive(false);
    panel.addComponent<PanelAdsOnOff>();
    panel.setActive(true);
    // Slot 0 was up before; opening the panel takes it down as well as putting slots 1 and 2 up.
    EXPECT_EQ(visibleSlots(), "12");
    EXPECT_TRUE(network().showing()) << "and asks for an interstitial";
    // The interstitial is closed and given two frames to finish before the panel goes away.
    network().closeShowing();
    frames(2);
    panel.setActive(false);
    EXPECT_EQ(visibleSlots(), "");
    EXPECT_EQ(logCount("Banner Hidden: 2"), 2u) << "hidden by both hide operations";
}

TEST_F(BannerSlotTest, inTheStopAdsStateNoViewIsMadeAndNothingShows) {
    // The state needs both the remote switch and a device short of memory; the fixture's usual
    // 4096 MB would not bring it about.
    eng().device().setSystemMemoryMB(1000);
    serve({{"stopShowingAdsAtLowEnd", engine::remote::ConfigValue(true)}});
    startUp();
    EXPECT_TRUE(ads()._bannerView.empty());
    // The call meets an empty list of views. The check below asks the network, since visible()
    // would throw on a list without slots.
    ads().showBannerAd(0);
    EXPECT_TRUE(network().banners().empty());
}

TEST_F(BannerSlotTest, theSizeTableGivesTheSdkSizes) {
    using S = bannerView::BannerAdSize;
    bannerView slot;
    // Each size is width, height and the adaptive flag. The adaptive row has to stay last, because
    // the unknown size after the loop is compared with whatever the last row left behind.
    const std::pair<S, engine::ads::AdSize> table[] = {
        {S::Banner, {320, 50, false}},
        {S::MediumRectangle, {300, 250, false}},
        {S::IABBanner, {468, 60, false}},
        {S::Leaderboard, {728, 90, false}},
        {S::adaptiveSize, engine::ads::AdSize::anchoredAdaptiveFullWidth(1280)},
    };
    for (const auto& [size, expected] : table) {
        slot.adSize = size;
        // The call returns the size and also keeps it in _adsize, the value that an unknown size
        // falls back on.
        EXPECT_EQ(slot._AdSize(1280), expected);
        EXPECT_EQ(slot._adsize, expected);
    }
    // 9 matches none of the sizes in the table, so _AdSize leaves _adsize alone and returns the
    // adaptive size from the last round.
    slot.adSize = static_cast<S>(9);
    EXPECT_EQ(slot._AdSize(1280), engine::ads::AdSize::anchoredAdaptiveFullWidth(1280))
        << "an unknown size keeps the last";
}

}  // namespace
}  // namespace game::testing
