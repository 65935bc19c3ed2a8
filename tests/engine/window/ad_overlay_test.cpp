/*
 * Runs full-screen adverts and banners in a windowed session and checks where they lie, which
 * presses they keep from the game and when a reward is paid. Adverts come from the engine's ad
 * network and arrive only as frames run, so each test steps frames until its advert is there.
 * Presses are then made at canvas places turned into window points, and the outcome is read from
 * the network, the probe's call counts or captured pixels. Closing behaviour hangs on the
 * network's autoClose setting, which tests set before they show the advert.
 */
#if BUSLINE_HAS_WINDOW
#include "engine/window/ad_overlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/ads/ad_network.h"
#include "engine/window/window_harness.h"

namespace test::window {
namespace {

namespace ads = engine::ads;
using engine::window::AdOverlay;
using engine::window::CanvasRect;

// Loads the "controls" scene, whose engine and pause buttons serve as the game underneath the
// adverts.
class AdOverlayTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        load("controls");
        // A tenth of a second is about 6 frames at 60 a second, well within the 30 frames the
        // tests wait for a load.
        network().settings().latency = 0.1;
    }
    ads::AdNetwork& network() { return *engine().service<ads::AdNetwork>(); }
    // Steps frames until the callback has filled the local pointer. If no advert comes within 30
    // frames, the expectation fails and null is returned.
    std::shared_ptr<ads::FullScreenAd> loaded(ads::Format format) {
        std::shared_ptr<ads::FullScreenAd> ad;
        network().load(format, "test-unit", {}, [&](std::shared_ptr<ads::FullScreenAd> a, auto) { ad = a; });
        for (int i = 0; i < 30 && !ad; ++i)
            frame();
        EXPECT_NE(ad, nullptr);
        return ad;
    }
    // Shows a rewarded advert; the counter goes up when its reward arrives.
    void showRewarded(int& rewards) {
        // The callback holds a reference to the caller's counter, so the counter must live as long
        // as the advert can still pay out.
        loaded(ads::Format::Rewarded)->show([&rewards](const ads::Reward&) { ++rewards; });
        frame();
        ASSERT_TRUE(network().showing().has_value());
    }
    // The middle of the close button. Its rect is in canvas units with y upwards, while the
    // pointer calls take window points, hence the conversion.
    glm::vec2 closeButton() {
        CanvasRect r = AdOverlay::closeButton(session().canvas().size);
        return session().canvas().toWindow((r.min + r.max) * 0.5f);
    }
};

TEST_F(AdOverlayTest, BannersSitAtTheirAnchorWithTheirSize) {
    struct Case {
        ads::AdPosition position;
        ads::AdSize size;
        glm::vec2 min;
    };
    glm::vec2 canvas(1280, 720);
    // The expected corners follow from the sizes, with y counted from the bottom. A 320 by 50
    // banner at the top starts at 720 - 50 = 670, centred at (1280 - 320) / 2 = 480, and on the
    // right at 1280 - 320 = 960. The 300 by 250 rectangle in the centre starts at (490, 235).
    for (Case c : {Case{ads::AdPosition::TopLeft, ads::AdSize::banner(), {0, 670}},
                   Case{ads::AdPosition::Top, ads::AdSize::banner(), {480, 670}},
                   Case{ads::AdPosition::TopRight, ads::AdSize::banner(), {960, 670}},
                   Case{ads::AdPosition::BottomLeft, ads::AdSize::mediumRectangle(), {0, 0}},
                   Case{ads::AdPosition::Bottom, ads::AdSize::banner(), {480, 0}},
                   Case{ads::AdPosition::BottomRight, ads::AdSize::banner(), {960, 0}},
                   Case{ads::AdPosition::Center, ads::AdSize::mediumRectangle(), {490, 235}},
                   Case{ads::AdPosition::Top, ads::AdSize::anchoredAdaptiveFullWidth(720), {0, 670}}}) {
        // Nothing is loaded here: the rect follows from size and position alone.
        auto view = network().createBanner("unit", c.size, c.position);
        CanvasRect r = engine::window::bannerRect(*view, canvas);
        EXPECT_EQ(r.min, c.min) << static_cast<int>(c.position);
        // The adaptive size was asked for a width of 720, yet its rect takes the canvas width of
        // 1280; only its height comes from the size.
        glm::vec2 size =
            c.size.adaptive ? glm::vec2(1280, c.size.height) : glm::vec2(c.size.width, c.size.height);
        EXPECT_EQ(r.max - r.min, size)
            << static_cast<int>(c.position) << " (the adaptive banner spans the window)";
    }
}

TEST_F(AdOverlayTest, AFullScreenAdvertCoversTheGameUntilItsCloseButtonIsPressed) {
    loaded(ads::Format::Interstitial)->show();
    frame();
    ASSERT_TRUE(network().showing().has_value());
    click("Canvas/Engine");
    EXPECT_EQ(probe().calls["startbus"], 0) << "the game's buttons are under the advert";
    session().pointerDown(closeButton());
    session().pointerUp(closeButton());
    // The advert is gone on the release itself, before another frame runs.
    EXPECT_FALSE(network().showing().has_value());
    // Presses are matched against the last picture, so one without the advert must be drawn before
    // the game can be clicked.
    frame();
    click("Canvas/Engine");
    EXPECT_EQ(probe().calls["startbus"], 1);
}

// The advert closes itself as the player reaches for its close button: that press closes nothing and
// must not land on the game's pause button under it; a moment later the pause button works again.
TEST_F(AdOverlayTest, APressOnTheCloseButtonJustAfterTheAdvertClosedItselfIsNotTheGames) {
    network().settings().autoClose = 1.0;
    loaded(ads::Format::Interstitial)->show();
    frame();
    ASSERT_TRUE(network().showing().has_value());
    // Closing is due after about 60 frames; twice that is allowed before the test gives up.
    for (int i = 0; i < 120 && network().showing(); ++i)
        frame();
    ASSERT_FALSE(network().showing().has_value());
    // Checks the premise of the test: a button that nothing covers is named as its own cover. If
    // the pause button were not in reach, the zero count below would prove nothing.
    ASSERT_EQ(session().screen().coverOf(*engine().world().find("Canvas/Pause")), "Canvas/Pause")
        << "the pause button lies under the close button";
    session().pointerDown(closeButton());
    session().pointerUp(closeButton());
    frame();
    EXPECT_EQ(probe().calls["pause"], 0);
    click("Canvas/Engine");
    EXPECT_EQ(probe().calls["startbus"], 1) << "the rest of the screen takes presses at once";
    // 36 frames are 0.6 s, by which time the close button's place must take presses for the game
    // again.
    frames(36);
    session().pointerDown(closeButton());
    session().pointerUp(closeButton());
    EXPECT_EQ(probe().calls["pause"], 1);
}

TEST_F(AdOverlayTest, ARewardedAdvertRewardsWhenItsCountdownEnds) {
    network().settings().autoClose = 2.0;
    int rewards = 0;
    showRewarded(rewards);
    // With the frame in showRewarded this makes 61 frames, about 1 s of the 2 s countdown.
    frames(60);
    EXPECT_EQ(rewards, 0);
    EXPECT_TRUE(network().showing().has_value());
    // Now 126 frames, or 2.1 s, have passed, just beyond the countdown.
    frames(65);
    EXPECT_FALSE(network().showing().has_value());
    EXPECT_EQ(rewards, 1);
}

TEST_F(AdOverlayTest, ClosingARewardedAdvertEarlyGivesUpTheReward) {
    network().settings().autoClose = 5.0;
    int rewards = 0;
    showRewarded(rewards);
    frames(30);
    session().pointerDown(closeButton());
    session().pointerUp(closeButton());
    // Gives a late reward time to arrive, so that the zero below means it was given up and not
    // merely delayed.
    frames(5);
    EXPECT_FALSE(network().showing().has_value());
    EXPECT_EQ(rewards, 0);
    EXPECT_TRUE(network().settings().grantReward) << "the network's own setting is left as it was";
}

TEST_F(AdOverlayTest, WithoutAutomaticCloseTheRewardWaitsForTheCountdownAndTheClose) {
    network().settings().autoClose = 0;
    int rewards = 0;
    showRewarded(rewards);
    // This overlay is made after the advert went up, apart from the one the session draws, and
    // still has to report the right countdown.
    AdOverlay overlay(engine());
    // One frame has already run since the advert was shown, about 0.017 s, which the tolerance
    // takes up.
    EXPECT_NEAR(overlay.countdown(), engine::window::kRewardSecondsWithoutAutoClose, 0.05);
    frames(6 * 60);
    EXPECT_TRUE(network().showing().has_value()) << "stays up until the player closes it";
    // The countdown stops at zero and does not run on into negative values.
    EXPECT_EQ(overlay.countdown(), 0.0);
    session().pointerDown(closeButton());
    session().pointerUp(closeButton());
    frames(2);
    EXPECT_EQ(rewards, 1);
}

// The rows of a picture that differ between two pictures of the same size.
std::vector<int> rowsThatDiffer(const engine::window::Pixels& a, const engine::window::Pixels& b) {
    std::vector<int> rows;
    // Bytes in a row, at four per pixel. Rows are compared whole, and the result is in ascending
    // order, so its front and back are the outermost rows that changed.
    std::size_t row = static_cast<std::size_t>(a.width) * 4;
    for (int y = 0; y < a.height; ++y)
        if (!std::equal(a.rgba.begin() + y * row, a.rgba.begin() + (y + 1) * row, b.rgba.begin() + y * row))
            rows.push_back(y);
    return rows;
}

// A banner spanning the window is opaque: the scene leaves out the rows wholly under it, and nothing
// changes around the banner. A banner narrower than the window leaves the scene whole.
TEST_F(AdOverlayTest, TheSceneLeavesOutTheRowsUnderABannerAcrossTheWindowAndNothingElse) {
    load("start");
    struct Case {
        ads::AdSize size;
        ads::AdPosition position;
        bool cuts;
    };
    for (Case c : {Case{ads::AdSize::anchoredAdaptiveFullWidth(1280), ads::AdPosition::Top, true},
                   Case{ads::AdSize::anchoredAdaptiveFullWidth(1280), ads::AdPosition::Bottom, true},
                   Case{ads::AdSize::banner(), ads::AdPosition::Top, false}}) {
        SCOPED_TRACE(static_cast<int>(c.position));
        auto banner = network().createBanner("banner-unit", c.size, c.position);
        banner->loadAd({});
        for (int i = 0; i < 30 && !banner->visible(); ++i)
            frame();
        ASSERT_TRUE(banner->visible());
        // drawScene gives the scene alone, draw the whole picture with the banner. Both are
        // captured with the banner and again after hiding it, with no frame in between, so the
        // game does not move on and the banner accounts for the differences.
        session().drawScene();
        engine::window::Pixels sceneWithBanner = session().capture();
        session().draw();
        engine::window::Pixels pictureWithBanner = session().capture();
        banner->hide();
        session().drawScene();
        engine::window::Pixels scene = session().capture();
        session().draw();
        engine::window::Pixels picture = session().capture();
        CanvasRect r = engine::window::bannerRect(*banner, session().canvas().size);
        // Window rows count downwards, so the banner's upper edge comes from the rect's max.y.
        glm::vec2 top = session().canvas().toWindow({r.min.x, r.max.y});
        glm::vec2 bottom = session().canvas().toWindow({r.max.x, r.min.y});
        // Removed before the next case, so that two banners are never on screen together.
        banner->destroy();
        frame();
        // Around the banner the player sees what they see without it (its outline reaches a pixel out).
        for (int y : rowsThatDiffer(pictureWithBanner, picture)) {
            EXPECT_GE(y, static_cast<int>(top.y) - 1);
            EXPECT_LE(y, static_cast<int>(bottom.y));
        }
        std::vector<int> cut = rowsThatDiffer(sceneWithBanner, scene);
        if (!c.cuts) {
            EXPECT_TRUE(cut.empty());
            continue;
        }
        ASSERT_FALSE(cut.empty());
        EXPECT_GE(cut.front(), static_cast<int>(top.y));
        EXPECT_LT(cut.back(), static_cast<int>(bottom.y)) << "no row below the banner is left out";
        // An edge of the banner may fall inside a pixel row, which is then not wholly covered and
        // still drawn; the one row less allows for that.
        EXPECT_GE(cut.size(), static_cast<std::size_t>(bottom.y - top.y) - 1) << "every row under it is";
    }
}

TEST_F(AdOverlayTest, ABannerCatchesPressesOnItself) {
    auto banner = network().createBanner("banner-unit", ads::AdSize::banner(), ads::AdPosition::TopLeft);
    banner->loadAd({});
    for (int i = 0; i < 30 && !banner->visible(); ++i)
        frame();
    ASSERT_TRUE(banner->visible());
    // The top of the engine button, in the top-left corner, lies under the banner.
    glm::vec2 underBanner = pixelOf("Canvas/Engine", {0.5f, 0.9f});
    session().pointerDown(underBanner);
    session().pointerUp(underBanner);
    EXPECT_EQ(probe().calls["startbus"], 0);
    banner->hide();
    frame();  // presses go to what the last picture showed
    // The same point as before, now free, proves that it was the banner that held the first press
    // back.
    session().pointerDown(underBanner);
    session().pointerUp(underBanner);
    EXPECT_EQ(probe().calls["startbus"], 1);
}

}  // namespace
}  // namespace test::window
#endif
