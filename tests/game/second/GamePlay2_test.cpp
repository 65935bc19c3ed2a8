/*
 * Drives GamePlay2 through its public methods in a headless engine and checks the results a player
 * would notice: objects shown or hidden, stored preferences, volume, time scale and scene changes.
 * Tests store the preferences that the set-up reads, call begin() to build the rig and run the
 * first frame, call a method, and then step frames across its delay. Where a delay is measured, it
 * is checked from both sides, for example after 1.9 s and again 0.2 s later. Tests of the set-up
 * itself rebuild the whole engine for each case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/core/links.h"
#include "tests/game/second/second_fixture.h"

namespace game {
namespace {

using testing::SecondSceneTest;

// ---- scene set-up ----

class LevelSetUp : public SecondSceneTest, public ::testing::WithParamInterface<int> {};

TEST_P(LevelSetUp, ShowsTheChosenLevelAndPlacesTheBusOnItsStart) {
    const int index = GetParam();
    // Start from half speed, so that the time scale of 1 expected below has to come from entering
    // the level and not from the default.
    eng().time().setTimeScale(0.5f);
    begin(index);

    // The text counts from one while the index counts from zero: index 0 shows "1", index 9 shows
    // "10".
    EXPECT_EQ(levelText->text, std::to_string(index + 1));
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(shown(levels[k]), k == index) << "level root " << k;
    EXPECT_LT(glm::distance(bus->transform().position(), starts[index]->transform().position()), 1e-3f);
    // A quaternion and its negative describe the same rotation, hence the absolute value. 0.9999
    // allows about 1.6 degrees of error, while neighbouring markers are 36 degrees apart and give
    // about 0.95, so a wrong marker fails.
    EXPECT_GT(std::fabs(glm::dot(bus->transform().rotation(), starts[index]->transform().rotation())),
              0.9999f);
    EXPECT_TRUE(shown(bus));
    EXPECT_TRUE(shown(startArrow));
    EXPECT_FLOAT_EQ(eng().time().timeScale(), 1.0f);
    EXPECT_EQ(eng().device().sleepTimeout(), engine::Device::SleepTimeout::Never);

    // Night falls on indices 0, 4 and 8, which the player sees as levels 1, 5 and 9. Sky, sun and
    // headlights must all agree with this one choice.
    const bool night = index == 0 || index == 4 || index == 8;
    EXPECT_EQ(GamePlay2::isNightLevel(index), night);
    EXPECT_EQ(eng().world().render().sky.get(), night ? nightSky : daySky);
    EXPECT_EQ(shown(sun), !night);
    EXPECT_EQ(shown(headlights), night);
}

// Range excludes its end, so this runs indices 0 to 9, one for each level root and start marker of
// the rig.
INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelSetUp, ::testing::Range(0, 10));

TEST_F(SecondSceneTest, DressesTheBusByItsNumber) {
    struct Case {
        int bus;
        int skin;  // texture index, -1: the scene's own (unchanged)
        bool modelTwo;
    };
    // Bus 3 swaps the model and keeps the texture, so the skins shift by one after it: bus 4 takes
    // skins[2] and bus 5 takes skins[3]. Bus 0 stands for a number with no outfit and changes
    // nothing.
    const Case cases[] = {{1, 0, false}, {2, 1, false}, {3, -1, true},
                          {4, 2, false}, {5, 3, false}, {0, -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("bus " + std::to_string(c.bus));
        // The framework calls SetUp only once per test, so each case restarts the engine itself;
        // otherwise the previous bus's objects and statics would carry over.
        TearDown();
        SetUp();
        LevelSelection::Levelno = 1;
        mainmanu::forbus = c.bus;
        // build() is used instead of begin() because the texture below has to be cleared after the
        // rig exists but before the first frame dresses the bus.
        build();
        // The rig starts with skins[0], which is also what bus 1 receives. Clearing it makes "skin
        // applied" and "left unchanged" distinguishable.
        bodyMaterial->texture = nullptr;  // what the scene had before
        frames(1);
        EXPECT_EQ(bodyMaterial->texture.get(), c.skin < 0 ? nullptr : skins[c.skin]);
        EXPECT_EQ(shown(model1), !c.modelTwo);
        EXPECT_EQ(shown(model2), c.modelTwo);
    }
}

TEST_F(SecondSceneTest, StoredSoundDecidesTheVolumeAtStart) {
    struct Case {
        bool stored;
        int sound;
        float expected;
    };
    // Only a stored 1 leaves the volume alone; 0 mutes and then turns it up again, like anything else.
    const Case cases[] = {{true, 1, 0.3f}, {true, 0, 1.0f}, {true, 7, 1.0f}, {false, 0, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("Sound " + std::to_string(c.sound));
        TearDown();
        SetUp();
        if (c.stored) prefs().setInt("Sound", c.sound);
        // 0.3 is neither mute nor full volume, so an untouched volume cannot be confused with one
        // that the set-up wrote.
        eng().audio().setVolume(0.3f);
        begin(2);
        EXPECT_FLOAT_EQ(eng().audio().volume(), c.expected);
    }
}

TEST_F(SecondSceneTest, EngineStartRunsTheEngineAndHidesTheHint) {
    begin(1);
    // Without this check an engine that was already running would make the next expectation pass
    // for nothing.
    ASSERT_FALSE(vehicle->engineRunning);
    game->enginestart();
    EXPECT_TRUE(vehicle->engineRunning);
    EXPECT_FALSE(shown(startArrow));
}

TEST_F(SecondSceneTest, ABrokenLevelListIsReportedByNameAndTheGameGoesOn) {
    struct Case {
        bool shortLevelList;  // otherwise: the level's start marker is empty
        const char* message;
    };
    const Case cases[] = {{true, "GamePlay2.levels has no entry 7 (it holds 3)"},
                          {false, "GamePlay2.position[7] refers to nothing"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        TearDown();
        SetUp();
        LevelSelection::Levelno = 7;
        mainmanu::forbus = 1;
        build();
        // The fault is planted between build() and the first frame, since the set-up on that frame
        // is what looks up entry 7.
        if (c.shortLevelList)
            game->levels.resize(3);
        else
            game->position[7] = nullptr;
        // The second frame shows that the engine keeps running after the set-up has reported its
        // error.
        frames(2);
        EXPECT_TRUE(logged(c.message));
        EXPECT_FALSE(rigGone());
    }
}

// ---- completion ----

TEST_F(SecondSceneTest, CompletionStoresTheLevelsOwnFlagAndShowsThePanelAfterTwoSeconds) {
    prefs().setInt("TotalCash", 1234);
    prefs().setInt("Sound", 1);
    begin(3);
    // The rig starts with this camera on. Switching it off lets the check below tell "left alone"
    // from "switched on".
    rccam->setActive(false);
    game->completeee();

    EXPECT_EQ(prefs().getInt("level3"), 1);
    // The flag carries the index of the level just played, not of the one it leads to.
    EXPECT_FALSE(prefs().hasKey("level4"));
    // Completion overwrites the stored 1, so the mute is also what a later set-up would read from
    // the preferences.
    EXPECT_EQ(prefs().getInt("Sound"), 0);
    EXPECT_FLOAT_EQ(eng().audio().volume(), 0.0f);
    EXPECT_EQ(cashText->text, "1234");
    EXPECT_TRUE(shown(panels[GamePlay2::kAdCover]));
    EXPECT_FALSE(shown(panels[GamePlay2::kCompletePanel]));
    EXPECT_FALSE(shown(rccam));  // only the first level brings the outside camera back

    // 1.9 s is 114 frames and 0.2 s is 12 more, so the two checks stand at frames 114 and 126, on
    // either side of the 120 frames that make two seconds.
    seconds(1.9);
    EXPECT_FALSE(shown(panels[GamePlay2::kCompletePanel]));
    seconds(0.2);
    EXPECT_TRUE(shown(panels[GamePlay2::kCompletePanel]));
    EXPECT_FALSE(shown(panels[GamePlay2::kAdCover]));
}

TEST_F(SecondSceneTest, CompletingTheFirstLevelSwitchesTheOutsideCameraOn) {
    begin(0);
    rccam->setActive(false);
    game->completeee();
    EXPECT_TRUE(shown(rccam));
    EXPECT_EQ(prefs().getInt("level0"), 1);
}

TEST_F(SecondSceneTest, CompletionWaitsWhileTimeIsStopped) {
    begin(5);
    game->completeee();
    // The delay counts scaled time. Five real seconds at scale 0 add nothing to it, so the full
    // two seconds are still to run once the scale is back at 1.
    eng().time().setTimeScale(0);
    seconds(5);
    EXPECT_FALSE(shown(panels[GamePlay2::kCompletePanel]));
    eng().time().setTimeScale(1);
    seconds(2.1);
    EXPECT_TRUE(shown(panels[GamePlay2::kCompletePanel]));
}

// ---- leaving the level ----

TEST_F(SecondSceneTest, NextAfterTheLastLevelGoesStraightToTheMenu) {
    begin(9);
    game->completeee();
    seconds(2.1);
    game->Next();
    EXPECT_EQ(prefs().getInt("Sound"), 1);
    EXPECT_FLOAT_EQ(eng().audio().volume(), 1.0f);
    EXPECT_FALSE(shown(panels[GamePlay2::kLoadingPanel]));
    // The index stays at 9 because there is no level 10 to move on to.
    EXPECT_EQ(LevelSelection::Levelno, 9);
    // The scene is replaced while a frame runs, not inside Next(), so one frame has to pass before
    // the name changes.
    frames(1);
    EXPECT_EQ(scene(), "mainmanu");
}

TEST_F(SecondSceneTest, NextReloadsTheSceneOnTheFollowingLevelAfterThreeSeconds) {
    begin(3);
    game->Next();
    // The index moves on at once, ahead of the reload, so the scene that loads later starts on the
    // new level.
    EXPECT_EQ(LevelSelection::Levelno, 4);
    EXPECT_TRUE(shown(panels[GamePlay2::kLoadingPanel]));
    EXPECT_EQ(prefs().getInt("Sound"), 1);
    seconds(2.9);
    EXPECT_FALSE(rigGone());
    seconds(0.2);
    EXPECT_TRUE(rigGone());
    EXPECT_EQ(scene(), "gameplay 8");
}

TEST_F(SecondSceneTest, RestartFromThePausePanelRunsTimeAgainAndReloads) {
    begin(6);
    game->Pause();
    seconds(2.1);
    // Restart has to be called with the clock stopped, or the time scale check after it would show
    // nothing.
    ASSERT_FLOAT_EQ(eng().time().timeScale(), 0.0f);
    game->Restart();
    EXPECT_FLOAT_EQ(eng().time().timeScale(), 1.0f);
    EXPECT_EQ(prefs().getInt("Sound"), 1);
    EXPECT_TRUE(shown(panels[GamePlay2::kLoadingPanel]));
    seconds(3.1);
    EXPECT_TRUE(rigGone());
    EXPECT_EQ(scene(), "gameplay 8");
    EXPECT_EQ(LevelSelection::Levelno, 6);
}

TEST_F(SecondSceneTest, HomeFromThePausePanelReachesTheMenuAndLeavesTheSoundAlone) {
    begin(2);
    game->Pause();
    seconds(2.1);
    game->Home();
    EXPECT_FLOAT_EQ(eng().time().timeScale(), 1.0f);
    EXPECT_TRUE(shown(panels[GamePlay2::kLoadingPanel]));
    seconds(2.9);
    EXPECT_EQ(scene(), "gameplay 8");
    seconds(0.2);
    EXPECT_EQ(scene(), "mainmanu");
    // Pause stored this 0 and muted the game. Home leaves both as they are, whereas Next and
    // Restart store 1 again.
    EXPECT_EQ(prefs().getInt("Sound"), 0);
    EXPECT_FLOAT_EQ(eng().audio().volume(), 0.0f);
}

// ---- pause ----

TEST_F(SecondSceneTest, PauseFreezesAtOnceAndShowsItsPanelTwoSecondsLater) {
    prefs().setInt("Sound", 1);
    begin(1);
    game->Pause();
    EXPECT_TRUE(frozen());
    EXPECT_TRUE(shown(panels[GamePlay2::kAdCover]));
    EXPECT_EQ(prefs().getInt("Sound"), 0);
    EXPECT_FLOAT_EQ(eng().audio().volume(), 0.0f);
    seconds(1.9);
    EXPECT_FALSE(shown(panels[GamePlay2::kPausePanel]));
    // The bus is held from the first moment, but the clock runs on until the panel appears, since
    // a stopped clock would also stop the wait for it.
    EXPECT_FLOAT_EQ(eng().time().timeScale(), 1.0f);
    seconds(0.2);
    EXPECT_TRUE(shown(panels[GamePlay2::kPausePanel]));
    EXPECT_FALSE(shown(panels[GamePlay2::kAdCover]));
    EXPECT_FLOAT_EQ(eng().time().timeScale(), 0.0f);

    game->Resume();
    EXPECT_FALSE(frozen());
    EXPECT_FLOAT_EQ(eng().time().timeScale(), 1.0f);
    EXPECT_FALSE(shown(panels[GamePlay2::kPausePanel]));
    EXPECT_EQ(prefs().getInt("Sound"), 1);
    EXPECT_FLOAT_EQ(eng().audio().volume(), 1.0f);
}

TEST_F(SecondSceneTest, ResumeReleasesABusHeldAtATollGate) {
    begin(5);
    // The toll gate and Pause hold the bus through the same kinematic flag, with no count of
    // holders. Resume therefore releases it although no toll was paid.
    enter("toolo");
    ASSERT_TRUE(frozen());
    game->Pause();
    seconds(2.1);
    game->Resume();
    EXPECT_FALSE(frozen());
}

// ---- rewarded changes ----

TEST_F(SecondSceneTest, ControlChangeFollowsTheCycle) {
    struct Case {
        int before;
        int after;
        engine::ControlScheme scheme;
    };
    const Case cases[] = {{0, 1, engine::ControlScheme::Wheel},
                          {1, 2, engine::ControlScheme::Buttons},
                          {2, 0, engine::ControlScheme::Tilt},
                          {5, 5, engine::ControlScheme::Buttons}};  // outside the cycle: nothing changes
    begin(1);
    for (const Case& c : cases) {
        SCOPED_TRACE("Controled " + std::to_string(c.before));
        prefs().setInt("Controled", c.before);
        // Each case starts from a known scheme, so the value 5 can be seen to leave both the
        // preference and the scheme as they were.
        settings->controlScheme = engine::ControlScheme::Buttons;
        game->controlchange();
        EXPECT_EQ(prefs().getInt("Controled"), c.after);
        EXPECT_EQ(settings->controlScheme, c.scheme);
    }
}

TEST_F(SecondSceneTest, CameraChangesSwapTheOutsideCameraForTheFiveInsideOnes) {
    begin(1);
    game->cahngecamera();
    EXPECT_FALSE(shown(rccam));
    EXPECT_TRUE(std::all_of(intcams.begin(), intcams.end(), [&](auto* c) { return shown(c); }));
    game->cahngecamera1();
    EXPECT_TRUE(shown(rccam));
    EXPECT_TRUE(std::none_of(intcams.begin(), intcams.end(), [&](auto* c) { return shown(c); }));
}

TEST_F(SecondSceneTest, WithoutTheAdManagerARewardedChangeGrantsNothing) {
    begin(1);
    prefs().setInt("Controled", 0);
    game->rewardedadforcontrolchange();
    game->rewardedadforcamerachange();
    // A few frames give a late grant the chance to show up before the checks below rule it out.
    frames(10);
    EXPECT_EQ(prefs().getInt("Controled"), 0);
    EXPECT_TRUE(shown(rccam));
    EXPECT_TRUE(logged("no rewarded video"));
}

TEST_F(SecondSceneTest, CrossPromotionOpensTheOtherGamesPage) {
    begin(1);
    game->GameAdButton();
    const auto& urls = eng().device().openedUrls();
    // This has to stop the test on failure, because the next line reads the first entry.
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0], link("othergame"));
}

}  // namespace
}  // namespace game
