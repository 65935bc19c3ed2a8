/*
 * Exercises the menu of the garage scene and the skin chooser behind it. Menu applies the stored
 * sound setting at its start, pays the welcome bonus and leads to the garage after a timed wait;
 * GargeScript then puts one of four skins on the bus material. GargeScript1 does the same with a
 * static skin number of its own, so a test builds a second garage by hand to prove that the two do
 * not mix. Buttons are tapped by their path in the scene or called by name through reflection, so
 * renaming either one breaks the tests.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/reflection.h"
#include "game/menus/GargeScript.h"
#include "game/menus/GargeScript1.h"
#include "game/menus/Menu.h"
#include "game/menus/mainmanu.h"
#include "tests/game/menus/menus_fixture.h"

namespace game {
namespace {

using AlternateMenuTest = testing::MenusTest;

TEST_F(AlternateMenuTest, StoredSoundDecidesTheVolumeAtStart) {
    struct Row {
        bool stored;
        int value;
        float volume;
    };
    // 1 gives full volume, 0 keeps what the previous scene set, anything else mutes.
    const Row rows[] = {
        {false, 0, 0.4f}, {true, 0, 0.4f}, {true, 1, 1.0f}, {true, 2, 0.0f}, {true, -1, 0.0f}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stored ? std::to_string(row.value) : "absent");
        eng().prefs().clearAll();
        if (row.stored) eng().prefs().setInt("sound", row.value);
        // A volume that is neither 0 nor 1 shows which rows leave it alone. The stopped game time
        // likewise proves that the start of the menu sets the scale back to 1.
        eng().audio().setVolume(0.4f);
        eng().time().setTimeScale(0.0f);
        load("garage");
        EXPECT_FLOAT_EQ(volume(), row.volume);
        EXPECT_FLOAT_EQ(eng().time().timeScale(), 1.0f);
    }
}

TEST_F(AlternateMenuTest, SoundButtonsStoreTheirValueTheOtherWayRound) {
    load("garage");
    tap("Canvas/MenuPanel/SoundOff");
    EXPECT_EQ(eng().prefs().getInt("sound"), 0);
    // An absent key also reads as 0, so only hasKey proves that the button stored something.
    EXPECT_TRUE(eng().prefs().hasKey("sound"));
    // The button mutes at once, but the stored 0 does not mute at the next start: it leaves the
    // volume as it was found.
    EXPECT_FLOAT_EQ(volume(), 0.0f);
    tap("Canvas/MenuPanel/SoundOn");
    EXPECT_EQ(eng().prefs().getInt("sound"), 1);
    EXPECT_FLOAT_EQ(volume(), 1.0f);
}

TEST_F(AlternateMenuTest, TheWelcomeBonusIsPaidOnceWhicheverMenuStartsFirst) {
    load("garage");
    EXPECT_EQ(eng().prefs().getInt("coins"), 400);
    // Both menus look at the same flag "c" and pay into the same "coins", so changing scenes
    // cannot earn the 400 twice.
    load("mainmanu");
    load("garage");
    EXPECT_EQ(eng().prefs().getInt("coins"), 400);
    EXPECT_EQ(eng().prefs().getInt("c"), 1);
}

TEST_F(AlternateMenuTest, PlayShowsTheGarageThreeSecondsLaterEvenWhenPressedTwice) {
    load("garage");
    auto& menu = script<Menu>();
    tap("Canvas/MenuPanel/Play");
    seconds(1);
    // The second press comes at 1 s and starts a wait of its own that ends at 4 s. The first still
    // ends at 3 s, so the garage is hidden at 2.95 s and shown at 3.05 s. At 4.15 s the second
    // wait is over too and must have changed nothing.
    tap("Canvas/MenuPanel/Play");
    EXPECT_TRUE(menu.adsloadingpanel->activeSelf());
    seconds(1.95);
    EXPECT_FALSE(menu.garagepanel->activeSelf());
    seconds(0.1);
    EXPECT_TRUE(menu.garagepanel->activeSelf());
    EXPECT_FALSE(menu.menupanel->activeSelf());
    EXPECT_FALSE(menu.adsloadingpanel->activeSelf());
    seconds(1.1);  // the second press lands on the garage too
    EXPECT_TRUE(menu.garagepanel->activeSelf());
    EXPECT_FALSE(menu.adsloadingpanel->activeSelf());
}

TEST_F(AlternateMenuTest, ExitAsksAndYesQuits) {
    load("garage");
    auto& menu = script<Menu>();
    tap("Canvas/MenuPanel/Exit");
    EXPECT_TRUE(menu.exitpanel->activeSelf());
    EXPECT_FALSE(menu.menupanel->activeSelf());
    tap("Canvas/ExitPanel/Box/No");
    EXPECT_FALSE(menu.exitpanel->activeSelf());
    EXPECT_TRUE(menu.menupanel->activeSelf());
    tap("Canvas/MenuPanel/Exit");
    EXPECT_FALSE(eng().device().quitRequested());
    tap("Canvas/ExitPanel/Box/Yes");
    // The device only records the wish to quit, so the scene goes on and the remaining buttons can
    // still be tapped.
    EXPECT_TRUE(eng().device().quitRequested());
    // Closes the question first, because Rate and Privacy sit on the menu panel that it had
    // hidden. The addresses are recorded in the order of the taps.
    tap("Canvas/ExitPanel/Box/No");
    tap("Canvas/MenuPanel/Rate");
    tap("Canvas/MenuPanel/Privacy");
    ASSERT_EQ(eng().device().openedUrls().size(), 2u);
    EXPECT_NE(eng().device().openedUrls()[0].find("?id="), std::string::npos);
    EXPECT_NE(eng().device().openedUrls()[1].find("privacy"), std::string::npos);
}

TEST_F(AlternateMenuTest, GarageStartsOnTheFirstSkinWithTheStoredCashTotal) {
    eng().prefs().setInt("TotalCash", 730);
    // A number left over from an earlier visit, which the start of the garage must put back to 1
    // together with the texture.
    GargeScript::bustextures = 3;
    load("garage");
    auto& garage = script<GargeScript>();
    EXPECT_EQ(garage.totalCoins->text, "730");
    EXPECT_EQ(garage.busmat->texture->name(), "menu_bus_skin1");
    EXPECT_EQ(GargeScript::bustextures, 1);
    EXPECT_EQ(eng().device().sleepTimeout(), engine::Device::SleepTimeout::Never);
}

TEST_F(AlternateMenuTest, ArrowsStepThroughTheFourSkins) {
    struct Row {
        const char* action;
        int skin;
    };
    // The last row goes from skin 1 straight to 3: each arrow sets a fixed skin and does not count
    // up or down from the present one.
    const Row rows[] = {{"Right1", 2}, {"Right2", 3}, {"Right3", 4}, {"Left3", 3},
                        {"Left2", 2},  {"Left1", 1},  {"Right2", 3}};
    load("garage");
    auto& garage = script<GargeScript>();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.action);
        ASSERT_TRUE(engine::types().find("GargeScript")->callAction(garage, row.action, {}));
        EXPECT_EQ(GargeScript::bustextures, row.skin);
        EXPECT_EQ(garage.busmat->texture->name(), "menu_bus_skin" + std::to_string(row.skin));
    }
    EXPECT_EQ(GargeScript1::bustextures, 0);  // the other garage keeps its own number
}

TEST_F(AlternateMenuTest, SelectingOrGoingBackLeavesTheSkinChooser) {
    for (const char* action : {"SelectVehicle", "back"}) {
        SCOPED_TRACE(action);
        load("garage");
        auto& garage = script<GargeScript>();
        // Opened by hand so that its closing can be seen. Both actions close panel 0;
        // SelectVehicle leads on to panel 1 and back leads to panel 2.
        garage.Panel[0]->setActive(true);
        engine::types().find("GargeScript")->callAction(garage, action, {});
        EXPECT_FALSE(garage.Panel[0]->activeSelf());
        EXPECT_EQ(garage.Panel[1]->activeSelf(), std::string(action) == "SelectVehicle");
        EXPECT_EQ(garage.Panel[2]->activeSelf(), std::string(action) == "back");
    }
}

TEST_F(AlternateMenuTest, TheSecondGarageBehavesTheSameWithItsOwnSkinNumber) {
    load("garage");
    auto& first = script<GargeScript>();
    auto& holder = eng().world().createObject("SecondGarage");
    // The object stays inactive while the component is added and its fields are filled, so that
    // the script starts only with everything in place. Activating it and running a frame then
    // starts it.
    holder.setActive(false);
    auto& second = holder.addComponent<GargeScript1>();
    second.Panel = first.Panel;
    second.totalCoins = first.totalCoins;
    second.busmat = first.busmat;
    second.texture1 = first.texture1;
    second.texture2 = first.texture2;
    second.texture3 = first.texture3;
    second.texture4 = first.texture4;
    // Moves the first garage to skin 4 before the second one starts, so a shared number would show
    // up as 1 in both.
    first.Right3();
    holder.setActive(true);
    frames(1);
    EXPECT_EQ(GargeScript1::bustextures, 1);
    EXPECT_EQ(GargeScript::bustextures, 4);
    second.Right2();
    EXPECT_EQ(GargeScript1::bustextures, 3);
    EXPECT_EQ(GargeScript::bustextures, 4);
    // The material is shared, unlike the numbers: the second garage repaints the bus of the first,
    // whose own number still says 4.
    EXPECT_EQ(first.busmat->texture->name(), "menu_bus_skin3");

    // The number has to be registered with reflection, since resetStatics can only return
    // registered values to 0.
    ASSERT_NE(engine::types().find("GargeScript1")->staticValue("bustextures"), nullptr);
    engine::types().resetStatics();
    EXPECT_EQ(GargeScript::bustextures, 0);
    EXPECT_EQ(GargeScript1::bustextures, 0);
}

}  // namespace
}  // namespace game
