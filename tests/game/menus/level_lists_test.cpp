/*
 * Covers the three level lists of the main menu: which buttons stored progress opens, what each
 * button passes on, and how a choice leads to another scene. Each list reads flags from the
 * preferences when it starts, under keys that differ by a single letter: "levelsN" for pick,
 * "levelssN" for parking and "levelN" for the second scene. A choice is kept in a static number
 * that outlives the menu, then an advert panel and a loading panel follow one another before the
 * scene changes. These waits run on game time, so the tests step just short of each limit and then
 * just past it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/menus/LevelSelection.h"
#include "game/menus/mainmanu.h"
#include "game/menus/parkinglevelockimg.h"
#include "game/menus/picklevellockimg.h"
#include "tests/game/menus/menus_fixture.h"

namespace game {
namespace {

class LevelListsTest : public testing::MenusTest {
protected:
    // "1 4" for buttons 1 and 4 open: interactable, with the lock picture hidden.
    static std::string openButtons(const std::vector<engine::Ref<engine::SceneObject>>& buttons) {
        std::string out;
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            bool interactable = buttons[i]->getComponent<engine::Button>()->interactable;
            bool lockShown = buttons[i]->child(0)->activeSelf();
            // A button and its lock picture must change together. A mismatch is reported without
            // stopping, and the button is then listed by whether it can be pressed.
            EXPECT_NE(interactable, lockShown) << "button " << i << " is half open";
            if (interactable) out += (out.empty() ? "" : " ") + std::to_string(i + 1);
        }
        return out;
    }
    void openSecondScreen() {
        // The list of the second scene sits on a panel that pick2 shows; the frame after it gives
        // its script time to start before anyone reads the buttons.
        script<mainmanu>().pick2();
        frames(1);
    }
};

struct WalkRow {
    const char* name;
    // Keys and values written before the menu loads. The three texts below it are the open buttons
    // expected in each list, counted from 1.
    std::vector<std::pair<std::string, int>> stored;
    const char* pick;
    const char* parking;
    const char* second;
};

TEST_F(LevelListsTest, EachListOpensTheButtonsItsFlagsName) {
    const WalkRow rows[] = {
        {"fresh install: only the first level of each list", {}, "1", "1", "1"},
        // Completing pick level N opens entry N, the button of level N + 1.
        {"pick level 3 completed", {{"levels3", 1}}, "1 4", "1", "1"},
        {"parking levels 1 and 2 completed", {{"levelss1", 1}, {"levelss2", 1}}, "1", "1 2 3", "1"},
        // A second-scene flag opens the completed level's own button.
        {"second-scene index 3 completed", {{"level3", 1}}, "1", "1", "1 4"},
        {"a flag other than 1 counts as absent",
         {{"levels2", 2}, {"levelss4", -1}, {"level5", 7}},
         "1",
         "1",
         "1"},
        {"level 10 completed: no eleventh button",
         {{"levels10", 1}, {"levelss10", 1}, {"level10", 1}},
         "1",
         "1",
         "1"},
        {"every level completed",
         {{"levels1", 1},
          {"levels2", 1},
          {"levels3", 1},
          {"levels4", 1},
          {"levels5", 1},
          {"levels6", 1},
          {"levels7", 1},
          {"levels8", 1},
          {"levels9", 1},
          {"level9", 1},
          {"levelss9", 1}},
         "1 2 3 4 5 6 7 8 9 10",
         "1 10",
         "1 10"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Without this the flags of earlier rows would add up and open more buttons than the row
        // names.
        eng().prefs().clearAll();
        for (const auto& [key, value] : row.stored)
            eng().prefs().setInt(key, value);
        load("mainmanu");
        // The lists are read only after this, as the third one has not yet applied its flags when
        // the menu loads.
        openSecondScreen();
        EXPECT_EQ(openButtons(script<picklevellockimg>().levels), row.pick);
        EXPECT_EQ(openButtons(script<parkinglevelockimg>().levels), row.parking);
        EXPECT_EQ(openButtons(script<LevelSelection>().LevelButton), row.second);
    }
}

TEST_F(LevelListsTest, EachListHasTenButtonsInLevelOrder) {
    load("mainmanu");
    auto& pick = script<picklevellockimg>();
    auto& parking = script<parkinglevelockimg>();
    auto& second = script<LevelSelection>();
    ASSERT_EQ(pick.levels.size(), 10u);
    ASSERT_EQ(parking.levels.size(), 10u);
    ASSERT_EQ(second.LevelButton.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        auto argOf = [](engine::SceneObject& button) {
            return static_cast<int>(button.getComponent<engine::Button>()->onClick.at(0).arg.asNumber());
        };
        // Pick and parking buttons pass numbers from 1, those of the second scene from 0. That is
        // why a flag 3 opens entry 3 in each list but means the next level in the first two and
        // the same level in the last.
        EXPECT_EQ(argOf(*pick.levels[i]), i + 1);
        EXPECT_EQ(argOf(*parking.levels[i]), i + 1);
        EXPECT_EQ(argOf(*second.LevelButton[i]), i);
    }
}

TEST_F(LevelListsTest, ChoosingAPickLevelLoadsTheRouteSceneSevenSecondsLater) {
    load("mainmanu");
    auto& list = script<picklevellockimg>();
    script<mainmanu>().modetopick();
    ASSERT_TRUE(list.levels[0]->getComponent<engine::Button>()->click());
    // The choice is held in a static number, so it is still there after the scene change, as the
    // last check shows. "picknew" records the kind of level: 1 for pick, 2 for parking.
    EXPECT_EQ(picklevellockimg::PickLevels, 1);
    EXPECT_EQ(eng().prefs().getInt("picknew"), 1);
    EXPECT_TRUE(list.adsloading->activeSelf());
    EXPECT_FALSE(list.PickLevel_Panel->activeSelf());
    // The advert panel lasts 2 s and the loading panel 5 s more. The steps look at 1.95 s, 2.05 s,
    // 6.95 s and 7.05 s, close on both sides of each change.
    seconds(1.95);
    EXPECT_FALSE(list.loading_panel->activeSelf());
    seconds(0.1);
    EXPECT_FALSE(list.adsloading->activeSelf());
    EXPECT_TRUE(list.loading_panel->activeSelf());
    seconds(4.9);
    EXPECT_EQ(scene(), "mainmanu");
    seconds(0.1);
    EXPECT_EQ(scene(), "gameplay");
    EXPECT_EQ(picklevellockimg::PickLevels, 1);
}

TEST_F(LevelListsTest, ChoosingAParkingLevelTakesTheSameSevenSeconds) {
    // Opens entry 4, the button of level 5; without the flag the click below would be refused.
    eng().prefs().setInt("levelss4", 1);
    load("mainmanu");
    auto& list = script<parkinglevelockimg>();
    script<mainmanu>().modetoparking();
    ASSERT_TRUE(list.levels[4]->getComponent<engine::Button>()->click());
    EXPECT_EQ(parkinglevelockimg::parkinglevel, 5);
    // Choosing a parking level must not touch the number of the pick list.
    EXPECT_EQ(picklevellockimg::PickLevels, 0);
    EXPECT_EQ(eng().prefs().getInt("picknew"), 2);
    EXPECT_FALSE(list.parking_level->activeSelf());
    EXPECT_TRUE(list.adsloading->activeSelf());
    seconds(2.05);
    EXPECT_TRUE(list.loading_panel->activeSelf());
    seconds(4.9);
    EXPECT_EQ(scene(), "mainmanu");
    seconds(0.1);
    EXPECT_EQ(scene(), "gameplay");
}

TEST_F(LevelListsTest, ALockedLevelCannotBeChosen) {
    load("mainmanu");
    script<mainmanu>().modetopick();
    // A button that is not interactable refuses the click and returns false, so neither the level
    // number nor the mode is written.
    EXPECT_FALSE(script<picklevellockimg>().levels[1]->getComponent<engine::Button>()->click());
    EXPECT_EQ(picklevellockimg::PickLevels, 0);
    EXPECT_FALSE(eng().prefs().hasKey("picknew"));
}

TEST_F(LevelListsTest, ChoosingASecondSceneLevelMutesAndLoadsItTenSecondsLater) {
    load("mainmanu");
    openSecondScreen();
    auto& list = script<LevelSelection>();
    ASSERT_TRUE(list.LevelButton[0]->getComponent<engine::Button>()->click());
    EXPECT_EQ(LevelSelection::Levelno, 0);
    EXPECT_EQ(eng().prefs().getInt("Sound"), 0);
    // An absent key reads as 0 too, so this check is what shows that the mute was stored.
    EXPECT_TRUE(eng().prefs().hasKey("Sound"));
    EXPECT_FLOAT_EQ(volume(), 0.0f);
    EXPECT_TRUE(list.adsloading->activeSelf());
    EXPECT_TRUE(list.object().activeSelf());  // the screen stays under the panels
    seconds(2.05);
    EXPECT_FALSE(list.adsloading->activeSelf());
    EXPECT_TRUE(list.Loading->activeSelf());
    // Here the loading panel stays for 8 s after the 2 s of adverts: at 9.95 s the menu is still
    // there, at 10.05 s it is gone.
    seconds(7.9);
    EXPECT_EQ(scene(), "mainmanu");
    seconds(0.1);
    EXPECT_EQ(scene(), "gameplay 8");
    EXPECT_FLOAT_EQ(volume(), 0.0f);  // until the second scene sets it again
}

TEST_F(LevelListsTest, StoppedGameTimeHoldsTheSelectionSequence) {
    load("mainmanu");
    script<mainmanu>().modetopick();
    script<picklevellockimg>().Selectlevel(1);
    seconds(3);
    // Three of the seven seconds have passed. Twenty seconds at scale 0 must add nothing, and
    // after the restart 4.1 s more are enough to reach 7.1 s.
    eng().time().setTimeScale(0);
    seconds(20);
    EXPECT_EQ(scene(), "mainmanu");
    eng().time().setTimeScale(1);
    seconds(4.1);
    EXPECT_EQ(scene(), "gameplay");
}

TEST_F(LevelListsTest, SecondSceneScreenSoundRule) {
    struct Row {
        const char* stored;  // nullptr: absent
        int value;
        float volume;
    };
    // 0 mutes, then anything but 1 gives full volume: only a stored 1 keeps the volume as it was.
    const Row rows[] = {
        {nullptr, 0, 1.0f}, {"Sound", 0, 1.0f}, {"Sound", 1, 0.3f}, {"Sound", 2, 1.0f}, {"Sound", -1, 1.0f}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stored ? std::to_string(row.value) : "absent");
        eng().prefs().clearAll();
        eng().prefs().setInt("c", 1);
        if (row.stored) eng().prefs().setInt(row.stored, row.value);
        mainmanu::forsound = true;  // the main menu's switch does not matter here
        load("mainmanu");
        // Must come after the load, because the main menu sets the volume at its own start. Only
        // what the second screen does from here on is measured.
        eng().audio().setVolume(0.3f);
        openSecondScreen();
        EXPECT_FLOAT_EQ(volume(), row.volume);
        EXPECT_EQ(eng().device().sleepTimeout(), engine::Device::SleepTimeout::Never);
    }
}

TEST_F(LevelListsTest, ABrokenListEntryIsReportedAndTheOthersStillOpen) {
    eng().prefs().setInt("levels0", 1);
    eng().prefs().setInt("levels1", 1);
    eng().prefs().setInt("levels2", 1);
    load("mainmanu");
    auto& list = script<picklevellockimg>();
    list.levels[1] = nullptr;
    // The list already ran its start during the load, so it is called again to meet the gap.
    // "levels1" names the missing entry and "levels2" the one after it, which must still be
    // handled.
    list.onStart();
    EXPECT_TRUE(logged("picklevellockimg: level button 1 is not set"));
    EXPECT_TRUE(list.levels[2]->getComponent<engine::Button>()->interactable);
}

TEST_F(LevelListsTest, TheOtherGameButtonOpensItsStorePage) {
    load("mainmanu");
    script<picklevellockimg>().GameAdButton();
    ASSERT_EQ(eng().device().openedUrls().size(), 1u);
    // Only the form of the address is checked, not the address itself.
    EXPECT_NE(eng().device().openedUrls()[0].find("?id="), std::string::npos);
}

}  // namespace
}  // namespace game
