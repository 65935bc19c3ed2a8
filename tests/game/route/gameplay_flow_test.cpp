// Leaving a level: next level, restart, back to the menu; pause and resume; the cross-promotion links.
// These run on a small route scene file (tests/fixtures/route) so the scene really reloads.
#include "game/route/gameplay.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio.h"
#include "engine/physics/rigidbody.h"
#include "game/core/links.h"
#include "game/menus/mainmanu.h"
#include "game/menus/parkinglevelockimg.h"
#include "game/menus/picklevellockimg.h"
#include "tests/game/route/route_fixture.h"

namespace game {
namespace {

// Runs the engine on a small content folder and calls the script's button methods, so that scenes
// are really left and loaded. play() sets mode and level, loads the route scene and runs the frame
// in which set-up happens; a test then calls one method and moves the clock. A reload destroys the
// script along with its scene, so tests that go on afterwards hold the old one in a Ref, which
// turns empty, and get the new one from current(). The level numbers are static members of the
// menu classes and therefore outlive the scene.
const std::filesystem::path kFixture = std::filesystem::path(BUSLINE_TEST_FIXTURES) / "route";

class GameplayFlowTest : public testing::RouteTest {
protected:
    void SetUp() override {
        // The set-up of RouteTest is not called here; the engine starts on the fixture folder
        // instead.
        startEngine(kFixture, {"mainmanu", "gameplay"});
        mainmanu::formode = 1;
    }
    // Loads the route scene on pick (mode 1) or parking (mode 2) level `level` and runs its set-up.
    gameplay& play(int mode, int level) {
        mainmanu::formode = mode;
        (mode == 1 ? picklevellockimg::PickLevels : parkinglevelockimg::parkinglevel) = level;
        // Set-up also needs this saved mode: without it no level is shown and the bus is not
        // placed. It must be written before the scene loads.
        eng().prefs().setInt("picknew", mode);
        eng().loadSceneNow("gameplay");
        frames(1);
        return current();
    }
    // Searches the world on each call because a reload puts a new script in place of the old one.
    // It throws instead of returning null, so the test fails with the name of the scene it is in.
    gameplay& current() {
        auto* g = eng().world().findComponent<gameplay>();
        if (!g) throw std::runtime_error("no gameplay in the scene " + eng().world().sceneName());
        return *g;
    }
    engine::Rigidbody& busBody() { return *current().object().getComponent<engine::Rigidbody>(); }
};

TEST_F(GameplayFlowTest, NextLevelReloadsTheSceneOnTheFollowingLevelUpToTen) {
    struct Case {
        int mode;
        int level;
    };
    // Level 9 in both modes is the upper edge, the last level that still moves on, to 10.
    for (const Case c : {Case{1, 1}, Case{1, 9}, Case{2, 3}, Case{2, 9}}) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + ", level " + std::to_string(c.level));
        // A plain pointer would dangle after the reload; the Ref can be asked whether the script
        // still exists.
        engine::Ref<gameplay> before = &play(c.mode, c.level);
        if (c.mode == 1)
            before->pk_nxtlevel();
        else
            before->pr_nxtlevel();
        EXPECT_TRUE(obj(*before, "NextButtonLoading").activeSelf());
        // The number goes up during the call itself, well before the scene reloads, and the new
        // set-up then reads it.
        int& level = c.mode == 1 ? picklevellockimg::PickLevels : parkinglevelockimg::parkinglevel;
        EXPECT_EQ(level, c.level + 1);
        // The reload is due after four seconds: 3.9 s is too early, 4.1 s is past it.
        advance(3.9);
        ASSERT_TRUE(before.get()) << "reloaded too early";
        advance(0.2);
        EXPECT_FALSE(before.get());
        EXPECT_EQ(eng().world().sceneName(), "gameplay");
        EXPECT_EQ(current().levelno_txt->text, std::to_string(c.level + 1));
        // The saved mode must be unchanged, or the reloaded scene would not set up the next level
        // in the same mode.
        EXPECT_EQ(eng().prefs().getInt("picknew"), c.mode);
    }
}

TEST_F(GameplayFlowTest, NextLevelAfterTheTenthGoesBackToTheMenu) {
    for (int mode : {1, 2}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        gameplay& g = play(mode, 10);
        if (mode == 1)
            g.pk_nxtlevel();
        else
            g.pr_nxtlevel();
        // One frame is enough, as there is no four-second wait after level 10. The script goes
        // away with the route scene, so g must not be used below.
        frames(1);
        EXPECT_EQ(eng().world().sceneName(), "mainmanu");
        EXPECT_EQ(mode == 1 ? picklevellockimg::PickLevels : parkinglevelockimg::parkinglevel, 10);
    }
}

TEST_F(GameplayFlowTest, RestartPlaysTheSameLevelAgainAtOnce) {
    engine::Ref<gameplay> before = &play(1, 4);
    // Time is stopped first, so the scale of 1 can only come from restart().
    eng().time().setTimeScale(0.0f);
    before->restart();
    EXPECT_FLOAT_EQ(eng().time().timeScale(), 1.0f);
    frames(1);  // the reload happens at the end of this frame, the new set-up in the next
    EXPECT_FALSE(before.get());
    frames(1);
    EXPECT_EQ(picklevellockimg::PickLevels, 4);
    EXPECT_EQ(current().levelno_txt->text, "4");
}

TEST_F(GameplayFlowTest, BackToTheMenuAfterThreeSeconds) {
    gameplay& g = play(1, 2);
    g.gametomain();
    EXPECT_TRUE(obj(g, "NextButtonLoading").activeSelf());
    advance(2.9);
    EXPECT_EQ(eng().world().sceneName(), "gameplay");
    // Even if the slower scale applied to the rest of the wait, 2.9 + 0.3 * 0.5 = 3.05 s would
    // still be past the three seconds.
    eng().time().setTimeScale(0.5f);  // as an advert might leave it
    advance(0.3);
    EXPECT_EQ(eng().world().sceneName(), "mainmanu");
    EXPECT_FLOAT_EQ(eng().time().timeScale(), 1.0f);
}

TEST_F(GameplayFlowTest, PauseHoldsTheBusAndMutesWhileTimeRunsOn) {
    for (bool muted : {false, true}) {
        SCOPED_TRACE(muted ? "menu muted" : "menu audible");
        // Must be set before play(), because the set-up already derives the volume from it.
        mainmanu::forsound = muted;
        gameplay& g = play(1, 3);
        g.pause();
        EXPECT_FLOAT_EQ(eng().audio().volume(), 0.0f);
        EXPECT_TRUE(busBody().isKinematic());
        EXPECT_TRUE(obj(g, "AdvertisingPanel").activeSelf());
        // The bus is held by its kinematic body and not by stopped time, so the two-second wait
        // for the pause panel can run out.
        EXPECT_FLOAT_EQ(eng().time().timeScale(), 1.0f);
        advance(1.9);
        EXPECT_FALSE(obj(g, "pausepanel").activeSelf());
        advance(0.2);
        EXPECT_TRUE(obj(g, "pausepanel").activeSelf());
        EXPECT_FALSE(obj(g, "AdvertisingPanel").activeSelf());

        // Stopping time here makes resume() responsible for the scale of 1 below.
        eng().time().setTimeScale(0.0f);
        g.resume();
        // Resuming goes back to the menu's sound setting, so a game muted there stays silent.
        EXPECT_FLOAT_EQ(eng().audio().volume(), muted ? 0.0f : 1.0f);
        EXPECT_FLOAT_EQ(eng().time().timeScale(), 1.0f);
        EXPECT_FALSE(obj(g, "pausepanel").activeSelf());
        EXPECT_FALSE(busBody().isKinematic());
    }
}

TEST_F(GameplayFlowTest, CrossPromotionOpensTheListingsOfTheLinksFile) {
    // The links come from the links.json of the content folder, here the fixture's.
    gameplay& g = play(1, 1);
    g.GameAdButton();
    g.GameAdButton2();
    // A key that the links file does not hold opens nothing and logs one error, which is why three
    // presses leave only two addresses.
    g.gameAdLink2 = "nosuchgame";
    g.GameAdButton2();
    const auto& urls = eng().device().openedUrls();
    ASSERT_EQ(urls.size(), 2u);
    EXPECT_EQ(urls[0], "https://busline.example.com/store/apps/details?id=com.example.coachline");
    EXPECT_EQ(urls[1], "https://busline.example.com/store/apps/details?id=com.example.truckline");
    EXPECT_EQ(errorsContaining("nosuchgame"), 1);
}

TEST_F(GameplayFlowTest, ASceneWithFewReferencesStillSetsUpAndReportsEachGapOnce) {
    gameplay& g = play(1, 7);
    // A gap met in every frame would be logged up to 60 times by now if reports were not limited
    // to one.
    frames(60);
    EXPECT_EQ(g.levelno_txt->text, "7");
    EXPECT_EQ(current().object().transform().position(), glm::vec3(0, 0, 40));
    for (const char* field : {"'pk_level7'", "'Door_Buttonnn'", "'time_txt'", "'geaar'"})
        EXPECT_EQ(errorsContaining(field), 1) << field << errors();
}

}  // namespace
}  // namespace game
