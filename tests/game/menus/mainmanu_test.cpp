/*
 * Tests the main menu as a player meets it: the bus showroom with its purchases, the panels, the
 * sound switch, the coin balance and the profile line. The fixture calls actions and reads fields
 * of mainmanu by name through reflection, then condenses what is visible into short strings and
 * numbers that rows of expected values can be compared with. Progress lives in the preferences,
 * while the bus on show, the mode and the sound switch are static and outlive a scene. Tests
 * therefore set the preferences before the menu loads, and look up its script again after each
 * load.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/reflection.h"
#include "game/core/links.h"
#include "game/menus/PriceTag.h"
#include "game/menus/mainmanu.h"
#include "tests/game/menus/menus_fixture.h"

namespace game {
namespace {

// What the showroom shows after one move.
struct ShowroomRow {
    // The name of the action that leads to this row. Rows build on one another, since the same bus
    // can look different depending on where the player came from.
    const char* move;
    int bus;
    // Left arrows come first, then right ones, in the order in which visibleArrows collects them.
    const char* arrows;
    bool secondModel;
    const char* skin;
    const char* lock;
    int buy;          // the visible buy button, 0 for none
    const char* tag;  // what the price tag reads
};

class MainMenuTest : public testing::MenusTest {
protected:
    // Without the welcome bonus, so that a test sets the balance it needs.
    void openMenu(int coins = 0) {
        // Both values have to be stored before the load: the start of the menu pays the bonus when
        // the flag is missing, which would change the balance just set.
        eng().prefs().setInt("c", 1);
        eng().prefs().setInt("coins", coins);
        load("mainmanu");
    }
    mainmanu& menu() { return script<mainmanu>(); }
    void act(const std::string& action) {
        // A failed ASSERT in a helper leaves only the helper, so the calling test runs on after an
        // unknown action name and may report further failures.
        ASSERT_TRUE(engine::types().find("mainmanu")->callAction(menu(), action, {})) << action;
    }
    engine::SceneObject& field(const std::string& name) {
        engine::Value v;
        EXPECT_TRUE(engine::types().find("mainmanu")->getField(menu(), name, v)) << name;
        auto* o = dynamic_cast<engine::SceneObject*>(v.target());
        // Throws instead of returning, because the caller needs a reference and none exists for an
        // empty field. The message names the field.
        if (!o) throw std::runtime_error("mainmanu." + name + " is not set");
        return *o;
    }
    bool visible(const std::string& name) { return field(name).activeSelf(); }
    // Counts since the sound was created, so tests compare the count before and after an action
    // and not its absolute value.
    unsigned clicks() { return menu().btnclickl->playCount(); }

    std::string visibleArrows() {
        std::string out;
        for (const char* side : {"left", "right"})
            for (int k = 1; k <= 4; ++k) {
                std::string name = side + std::to_string(k);
                if (visible(name)) out += (out.empty() ? "" : " ") + name;
            }
        return out;
    }
    int visiblePrice() {
        int found = 0;
        // Once two are found the result is -1, and as that is not zero, a third keeps it at -1.
        // The helpers for specs and buy buttons work in the same way.
        for (int k = 1; k <= 5; ++k)
            if (visible("ptxt" + std::to_string(k))) found = found ? -1 : k;
        return found;  // -1: more than one
    }
    int visibleSpecs() {
        int found = 0;
        for (std::size_t k = 0; k < menu().BusSpecsPanel.size(); ++k)
            if (menu().BusSpecsPanel[k]->activeSelf()) found = found ? -1 : static_cast<int>(k) + 1;
        return found;
    }
    int visibleBuy() {
        int found = 0;
        // Buy button k belongs to bus k + 1, since the first bus is not for sale.
        for (int k = 1; k <= 4; ++k)
            if (visible("buy" + std::to_string(k))) found = found ? -1 : k;
        return found;
    }
    std::string locks() {
        std::string out;
        if (visible("lockimg1")) out += "lockimg1";
        if (visible("lockimg2")) out += out.empty() ? "lockimg2" : " lockimg2";
        return out;
    }
    std::string skin() { return menu().mat->texture->name(); }
    // What the price tag of a bus reads on screen, part by part: "coin 1000", "OWNED", or a fault such
    // as "coin 1000 OWNED".
    std::string tag(int bus) {
        std::string base = "Canvas/BusSelectionPanel/Price" + std::to_string(bus);
        std::string out;
        for (const char* part : {"Icon", "Value", "Owned"}) {
            auto* o = eng().world().find(base + "/" + part);
            // Looks at the whole chain of parents, unlike visible(), so the bus selection panel
            // must be open or the tag reads as empty.
            if (!o || !o->activeInHierarchy()) continue;
            out += out.empty() ? "" : " ";
            out += part == std::string("Icon") ? "coin" : text(base + "/" + part);
        }
        return out;
    }

    void walk(const std::vector<ShowroomRow>& rows) {
        // Opened by hand because the price tags are read only when they can really be seen on
        // screen.
        field("bus_selection_panel").setActive(true);
        for (const auto& row : rows) {
            SCOPED_TRACE(row.move);
            unsigned before = clicks();
            act(row.move);
            EXPECT_EQ(mainmanu::forbus, row.bus);
            EXPECT_EQ(visibleArrows(), row.arrows);
            EXPECT_EQ(visible("bus"), !row.secondModel);
            EXPECT_EQ(visible("bus2"), row.secondModel);
            EXPECT_EQ(skin(), row.skin);
            EXPECT_EQ(visiblePrice(), row.bus);
            EXPECT_EQ(tag(row.bus), row.tag);
            EXPECT_EQ(visibleSpecs(), row.bus);
            EXPECT_EQ(locks(), row.lock);
            EXPECT_EQ(visibleBuy(), row.buy);
            // Each move clicks exactly once; an arrow that triggered two actions would be caught
            // here.
            EXPECT_EQ(clicks(), before + 1);
        }
    }
};

TEST_F(MainMenuTest, ShowroomOpensOnBusOneWithOnlyTheFirstRightArrow) {
    // A bus left over from an earlier visit. The start of the menu must go back to bus 1 and not
    // resume at bus 4.
    mainmanu::forbus = 4;
    openMenu();
    EXPECT_EQ(mainmanu::forbus, 1);
    EXPECT_EQ(skin(), "menu_bus_skin1");
    EXPECT_EQ(visibleArrows(), "right1");
    EXPECT_EQ(visiblePrice(), 1);
    EXPECT_EQ(visibleSpecs(), 1);
    EXPECT_EQ(locks(), "");
    EXPECT_EQ(visibleBuy(), 0);
}

TEST_F(MainMenuTest, WalkingThroughLockedBusesShowsTheirLocksAndBuyButtons) {
    openMenu();
    // On bus n the arrows left n-1 and right n are shown, as far as they exist. Bus 3 uses the
    // second model and leaves the material alone, so the skin stays what the previous bus gave:
    // skin 2 when coming from bus 2, skin 3 when coming from bus 4.
    walk({
        {"rght1", 2, "left1 right2", false, "menu_bus_skin2", "lockimg1", 1, "coin 1000"},
        {"rght2", 3, "left2 right3", true, "menu_bus_skin2", "lockimg1", 2, "coin 2000"},
        // Bus 4 reached from bus 3 wears the second lock picture...
        {"rght3", 4, "left3 right4", false, "menu_bus_skin3", "lockimg2", 3, "coin 3500"},
        {"rght4", 5, "left4", false, "menu_bus_skin4", "lockimg1", 4, "coin 5000"},
        // ...and reached from bus 5 the first.
        {"lft4", 4, "left3 right4", false, "menu_bus_skin3", "lockimg1", 3, "coin 3500"},
        {"lft3", 3, "left2 right3", true, "menu_bus_skin3", "lockimg1", 2, "coin 2000"},
        {"lft2", 2, "left1 right2", false, "menu_bus_skin2", "lockimg1", 1, "coin 1000"},
        {"lft1", 1, "right1", false, "menu_bus_skin1", "", 0, "coin FREE"},
    });
}

TEST_F(MainMenuTest, OwnedBusesShowNeitherLockNorBuyButton) {
    // Key carN belongs to bus N + 1 and must hold N itself, so bus 3 is owned when car2 is 2.
    for (auto [key, value] : {std::pair{"car1", 1}, {"car2", 2}, {"car3", 3}, {"car4", 4}})
        eng().prefs().setInt(key, value);
    openMenu();
    walk({
        {"rght1", 2, "left1 right2", false, "menu_bus_skin2", "", 0, "OWNED"},
        {"rght2", 3, "left2 right3", true, "menu_bus_skin2", "", 0, "OWNED"},
        {"rght3", 4, "left3 right4", false, "menu_bus_skin3", "", 0, "OWNED"},
        {"rght4", 5, "left4", false, "menu_bus_skin4", "", 0, "OWNED"},
        {"lft4", 4, "left3 right4", false, "menu_bus_skin3", "", 0, "OWNED"},
    });
}

TEST_F(MainMenuTest, AMixOfOwnedAndLockedBusesNeverShowsTwoLocks) {
    eng().prefs().setInt("car1", 1);  // bus 2 owned
    eng().prefs().setInt("car2", 1);  // not bus 3: it needs 2
    eng().prefs().setInt("car4", 4);  // bus 5 owned
    openMenu();
    // The second row matters most: car2 is set but holds 1, so bus 3 still shows its lock, price
    // and buy button.
    walk({
        {"rght1", 2, "left1 right2", false, "menu_bus_skin2", "", 0, "OWNED"},
        {"rght2", 3, "left2 right3", true, "menu_bus_skin2", "lockimg1", 2, "coin 2000"},
        {"rght3", 4, "left3 right4", false, "menu_bus_skin3", "lockimg2", 3, "coin 3500"},
        {"rght4", 5, "left4", false, "menu_bus_skin4", "", 0, "OWNED"},
        {"lft4", 4, "left3 right4", false, "menu_bus_skin3", "lockimg1", 3, "coin 3500"},
    });
}

TEST_F(MainMenuTest, OwnershipNeedsTheExactValueOfEachKey) {
    struct Row {
        int bus;
        const char* key;
        int value;
        bool owned;
    };
    const Row rows[] = {
        {2, "car1", 1, true},  {2, "car1", 2, false}, {3, "car2", 1, false}, {3, "car2", 2, true},
        {3, "car2", 3, false}, {4, "car3", 3, true},  {4, "car3", 1, false}, {5, "car4", 4, true},
        {5, "car4", 1, false}, {5, "car4", 0, false},
    };
    openMenu();
    // Bus 1 belongs to the player with nothing stored at all.
    EXPECT_TRUE(menu().owns(1));
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.key) + "=" + std::to_string(row.value));
        // Written while the menu is open: owns() has to look at the stored value at each call and
        // must not rely on what was read at the start.
        eng().prefs().setInt(row.key, row.value);
        EXPECT_EQ(menu().owns(row.bus), row.owned);
    }
}

struct BuyRow {
    // Locked buses can be walked through, so the path to a bus needs no earlier purchase.
    std::vector<const char*> moves;  // to the bus on show
    const char* action;
    int price;
    const char* key;
    // The value a purchase has to store, equal to the number in the key; owns() accepts no other.
    int value;
    int buy;
};

// The action names are spelled exactly as they are registered. They are looked up as text, so
// correcting a spelling here alone would make the call fail.
const BuyRow kBuys[] = {
    {{"rght1"}, "unlockcar1", 1000, "car1", 1, 1},
    {{"rght1", "rght2"}, "unloackcar2", 2000, "car2", 2, 2},
    {{"rght1", "rght2", "rght3"}, "unloackcar3", 3500, "car3", 3, 3},
    {{"rght1", "rght2", "rght3", "rght4"}, "unloackcar4", 5000, "car4", 4, 4},
};

TEST_F(MainMenuTest, ABalanceEqualToThePriceBuysTheBus) {
    for (const auto& row : kBuys) {
        SCOPED_TRACE(row.action);
        // Marks the bus as not owned with a stored 0, not by removing the key. Buses bought in
        // earlier rows stay owned, which does not hinder the walk.
        eng().prefs().setInt(row.key, 0);
        openMenu(row.price);
        // Opens the showroom panel, without which tag() would find nothing on screen.
        act("maintocar");
        for (auto* m : row.moves)
            act(m);
        EXPECT_EQ(tag(mainmanu::forbus), "coin " + std::to_string(row.price));
        act(row.action);
        // The purchase changes the stored value; the price tag is read only after a frame, when it
        // has had the chance to follow.
        frames(1);
        EXPECT_EQ(tag(mainmanu::forbus), "OWNED") << "the tag of a bus just bought";
        // The price equals the whole balance, so the comparison must allow equality and exactly 0
        // coins remain.
        EXPECT_EQ(eng().prefs().getInt("coins"), 0);
        EXPECT_EQ(eng().prefs().getInt(row.key), row.value);
        EXPECT_TRUE(menu().owns(mainmanu::forbus));
        EXPECT_TRUE(menu().unlock_sound->isPlaying());
        EXPECT_FALSE(menu().error_sound->isPlaying());
        EXPECT_EQ(visibleBuy(), 0);
        EXPECT_EQ(locks(), "");
        EXPECT_TRUE(visible("puchased_txt"));
        // The message stays for about a second: still there a little after 0.9 s, gone after 1.1
        // s.
        seconds(0.9);
        EXPECT_TRUE(visible("puchased_txt"));
        seconds(0.2);
        EXPECT_FALSE(visible("puchased_txt"));
    }
}

TEST_F(MainMenuTest, OneCoinShortBuysNothing) {
    for (const auto& row : kBuys) {
        SCOPED_TRACE(row.action);
        openMenu(row.price - 1);
        act("maintocar");
        for (auto* m : row.moves)
            act(m);
        act(row.action);
        frames(1);
        EXPECT_EQ(tag(mainmanu::forbus), "coin " + std::to_string(row.price));
        EXPECT_EQ(eng().prefs().getInt("coins"), row.price - 1);
        // The refused purchase must not write the key at all, not even as 0.
        EXPECT_FALSE(eng().prefs().hasKey(row.key));
        EXPECT_TRUE(menu().error_sound->isPlaying());
        EXPECT_FALSE(menu().unlock_sound->isPlaying());
        EXPECT_EQ(visibleBuy(), row.buy);
        // Which of the two lock pictures is showing depends on the way taken, so it is enough here
        // that one is.
        EXPECT_NE(locks(), "");
        EXPECT_FALSE(visible("puchased_txt"));
        EXPECT_TRUE(visible("sorry_txt"));
        seconds(1.1);
        EXPECT_FALSE(visible("sorry_txt"));
    }
}

TEST_F(MainMenuTest, BuyingBusFourHidesTheLockThatIsShowing) {
    for (bool fromFive : {false, true}) {
        SCOPED_TRACE(fromFive ? "from bus 5" : "from bus 3");
        // The first pass buys the bus, so the second has to take it away again.
        eng().prefs().setInt("car3", 0);
        openMenu(3500);
        for (auto* m : {"rght1", "rght2", "rght3"})
            act(m);
        if (fromFive) {
            act("rght4");
            act("lft4");
        }
        // The same locked bus wears a different picture depending on the side it was reached from,
        // and the purchase has to hide whichever one is showing. The panel can stay closed, as
        // locks() looks only at each picture's own switch.
        EXPECT_EQ(locks(), fromFive ? "lockimg1" : "lockimg2");
        act("unloackcar3");
        EXPECT_EQ(locks(), "");
        EXPECT_EQ(eng().prefs().getInt("car3"), 3);
    }
}

TEST_F(MainMenuTest, APriceTagOnABusThatIsNotSoldIsReportedOnceAndLeftAsTheSceneHasIt) {
    openMenu();
    act("maintocar");
    act("rght1");
    auto& price = at("Canvas/BusSelectionPanel/Price2");
    // Bus 1 exists but is free, 0 and 9 lie outside the range: none of them has a price to show.
    for (int bus : {1, 0, 9}) {
        SCOPED_TRACE(bus);
        eng().log().clear();
        price.getComponent<PriceTag>()->bus = bus;
        // Showing the tag twice proves that the report is not repeated each time. The log is
        // cleared and the number changed for each pass, so every number must get a report of its
        // own.
        for (int shows = 0; shows < 2; ++shows) {
            price.setActive(false);
            price.setActive(true);
            frames(1);
        }
        // The 2 here is part of the object's name and not the number just set. The text is still
        // the one written while the tag belonged to bus 2.
        EXPECT_EQ(tag(2), "coin 1000");
        int reports = 0;
        for (const auto& line : eng().log().lines())
            if (line.text.find("PriceTag on 'Price2': bus " + std::to_string(bus) +
                               " is no bus that is sold") != std::string::npos)
                ++reports;
        EXPECT_EQ(reports, 1);
    }
}

TEST_F(MainMenuTest, WelcomeBonusIsPaidOncePerInstall) {
    // Loads the scene directly, because openMenu would set the flag and suppress the very bonus
    // this test is about.
    load("mainmanu");
    EXPECT_EQ(eng().prefs().getInt("coins"), 400);
    EXPECT_EQ(eng().prefs().getInt("c"), 1);
    load("mainmanu");
    EXPECT_EQ(eng().prefs().getInt("coins"), 400);
    EXPECT_EQ(eng().prefs().getInt("c"), 1);
}

TEST_F(MainMenuTest, AWelcomeFlagAboveZeroSuppressesTheBonus) {
    eng().prefs().setInt("c", 3);
    eng().prefs().setInt("coins", 20);
    load("mainmanu");
    EXPECT_EQ(eng().prefs().getInt("coins"), 20);
    // The flag is left at 3: when no bonus is paid, it is not rewritten to 1 either.
    EXPECT_EQ(eng().prefs().getInt("c"), 3);
}

TEST_F(MainMenuTest, MenuStartAppliesTheSoundSwitchButLeavesItsButtonsAsTheSceneHasThem) {
    for (bool mute : {true, false}) {
        SCOPED_TRACE(mute ? "sound off" : "sound on");
        mainmanu::forsound = mute;
        // Neither of the two expected results, so both passes show that the start of the menu has
        // set the volume.
        eng().audio().setVolume(0.5f);
        openMenu();
        EXPECT_FLOAT_EQ(volume(), mute ? 0.0f : 1.0f);
        // The scene starts with only the "off" button visible, whatever the switch says.
        EXPECT_FALSE(visible("onbtn"));
        EXPECT_TRUE(visible("offbtn"));
        EXPECT_FLOAT_EQ(eng().time().timeScale(), 1.0f);
        EXPECT_EQ(eng().device().sleepTimeout(), engine::Device::SleepTimeout::Never);
    }
}

TEST_F(MainMenuTest, SoundSwitchButtonsMuteUntilTheGameIsClosed) {
    openMenu();
    act("soundoff");
    // True means muted. The "on" button is shown while the sound is off, as it offers the way
    // back.
    EXPECT_TRUE(mainmanu::forsound);
    EXPECT_FLOAT_EQ(volume(), 0.0f);
    EXPECT_TRUE(visible("onbtn"));
    EXPECT_FALSE(visible("offbtn"));
    load("mainmanu");  // the switch outlives the scene
    EXPECT_FLOAT_EQ(volume(), 0.0f);
    act("soundon");
    EXPECT_FALSE(mainmanu::forsound);
    EXPECT_FLOAT_EQ(volume(), 1.0f);
    EXPECT_FALSE(visible("onbtn"));
    EXPECT_TRUE(visible("offbtn"));
}

TEST_F(MainMenuTest, PanelActionsSwitchTheirPanelsAndClickWhereTheyShould) {
    struct Row {
        const char* action;
        const char* shows;
        const char* hides;
        bool click;
    };
    const Row rows[] = {
        {"maintoexit", "exit_panel", "mainmnau_panel", true},
        {"exittomain", "mainmnau_panel", "exit_panel", true},
        {"maintocar", "bus_selection_panel", "mainmnau_panel", true},
        {"cartomain", "mainmnau_panel", "bus_selection_panel", true},
        {"cartomode", "adsloading", "bus_selection_panel", true},
        {"modetocar", "bus_selection_panel", "mode_panel", true},
        {"modetopick", "pick_level", "mode_panel", true},
        {"picktomode", "mode_panel", "pick_level", true},
        {"modetoparking", "parking_level", "mode_panel", true},
        {"parkingtomode", "mode_panel", "parking_level", true},
        {"pick2", "pickpanel2", "mode_panel", false},
        {"pick2back", "mode_panel", "pickpanel2", false},
        {"RewardButton", "RewardPanel", "bus_selection_panel", false},
        {"RewardBack", "bus_selection_panel", "RewardPanel", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.action);
        openMenu();
        // Both panels are put into the opposite state first, so the checks below can pass only if
        // the action itself switched them.
        field(row.hides).setActive(true);
        field(row.shows).setActive(false);
        unsigned before = clicks();
        act(row.action);
        EXPECT_TRUE(visible(row.shows));
        EXPECT_FALSE(visible(row.hides));
        EXPECT_EQ(clicks(), before + (row.click ? 1 : 0));
    }
}

TEST_F(MainMenuTest, TheModeButtonsChooseTheMode) {
    openMenu();
    act("modetopick");
    EXPECT_EQ(mainmanu::formode, 1);
    act("modetoparking");
    EXPECT_EQ(mainmanu::formode, 2);
}

TEST_F(MainMenuTest, TheExitConfirmationSilencesAndTheWayBackRestoresTheSwitch) {
    for (bool mute : {false, true}) {
        SCOPED_TRACE(mute ? "sound off" : "sound on");
        mainmanu::forsound = mute;
        openMenu();
        act("maintoexit");
        // The question mutes without touching the switch, so the way back can restore the volume
        // from it: full when the switch is off, silent when the sound had been turned off.
        EXPECT_FLOAT_EQ(volume(), 0.0f);
        act("exittomain");
        EXPECT_FLOAT_EQ(volume(), mute ? 0.0f : 1.0f);
    }
}

TEST_F(MainMenuTest, LeavingTheShowroomWaitsTwoSecondsOnTheAdvertPanelAndKeepsTheBus) {
    openMenu();
    act("maintocar");
    act("rght1");
    act("rght2");  // a locked bus: the choice is not tested here
    act("cartomode");
    // The wait is 2 s: the advert panel is still up at 1.9 s, and the mode panel has replaced it
    // at 2.1 s.
    seconds(1.9);
    EXPECT_TRUE(visible("adsloading"));
    EXPECT_FALSE(visible("mode_panel"));
    seconds(0.2);
    EXPECT_FALSE(visible("adsloading"));
    EXPECT_TRUE(visible("mode_panel"));
    // Leaving does not fall back to an owned bus; number 3 is kept although it was never bought.
    EXPECT_EQ(mainmanu::forbus, 3);
}

TEST_F(MainMenuTest, EveryFrameTheBalanceIsShownAndTheCameraFacesTheFirstModel) {
    openMenu(120);
    EXPECT_EQ(menu().txt->text, "120");
    eng().prefs().setInt("coins", 4321);
    // Switched off on purpose: the next frame has to turn the text on again as well as fill it.
    menu().txt->setEnabled(false);
    act("rght1");
    act("rght2");  // bus 3: the second model stands in
    // Turned away first, so that the direction checked below can only come from the frame.
    menu().cam->transform().setEulerAngles({0, 0, 0});
    frames(1);
    EXPECT_EQ(menu().txt->text, "4321");
    EXPECT_TRUE(menu().txt->isEnabled());
    glm::vec3 toBus = glm::normalize(menu().bus->transform().position() - menu().cam->transform().position());
    // The dot product of two unit vectors is 1 when they point the same way; the tolerance allows
    // less than one degree. The first model is hidden behind bus 3 but still gives the direction.
    EXPECT_NEAR(glm::dot(menu().cam->transform().forward(), toBus), 1.0f, 1e-4f);
}

TEST_F(MainMenuTest, TheCollectButtonsShowTheirCoinObjectsWhichPay) {
    openMenu(100);
    // The coin object pays when it becomes active on screen, so the panel around it has to be open
    // before collectB is called.
    act("RewardButton");
    act("collectB");
    EXPECT_TRUE(visible("collect2"));
    EXPECT_FALSE(visible("collect1"));
    EXPECT_EQ(eng().prefs().getInt("coins"), 600);
    act("collectB");  // already shown: nothing more
    // An object that is already active does not become active again, so a second press pays
    // nothing: 100 + 500 stays 600.
    EXPECT_EQ(eng().prefs().getInt("coins"), 600);
}

TEST_F(MainMenuTest, ProfileNameIsShownAsPlainTextCutToItsField) {
    // Characters that mean something to formatting functions must come out unchanged, so the name
    // may never be used as a format string.
    eng().prefs().setString("playerName", "{0} %s %n");
    eng().prefs().setInt("avatar", 3);
    openMenu();
    EXPECT_EQ(menu().playerName->text, "{0} %s %n");
    // The stored number counts from 0 and the pictures are named from 1, so avatar 3 shows
    // menu_avatar4.
    EXPECT_EQ(menu().avatarImg->sprite->name(), "menu_avatar4");

    eng().prefs().setString("playerName", std::string(200, 'W'));
    openMenu();
    const std::string& shown = menu().playerName->text;
    // The length after cutting depends on the width of the field, so only the shortening and the
    // three dots at the end are checked.
    EXPECT_LT(shown.size(), 200u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    EXPECT_EQ(eng().prefs().getString("playerName"), std::string(200, 'W'));  // stored as typed
}

TEST_F(MainMenuTest, AnAvatarWithoutAPictureIsReportedAndTheFirstShown) {
    eng().prefs().setInt("avatar", 42);
    openMenu();
    EXPECT_TRUE(logged("stored avatar 42 has no entry in avatarSprites"));
    EXPECT_EQ(menu().avatarImg->sprite->name(), "menu_avatar1");
    // The faulty number must not end the start early, or the showroom would be left without its
    // first bus.
    EXPECT_EQ(mainmanu::forbus, 1);  // the rest of the start still ran
}

TEST_F(MainMenuTest, NothingSavedShowsAnEmptyNameAndTheFirstAvatar) {
    openMenu();
    EXPECT_EQ(menu().playerName->text, "");
    // An absent number reads as 0, which is a valid index and therefore needs no report.
    EXPECT_EQ(menu().avatarImg->sprite->name(), "menu_avatar1");
    EXPECT_EQ(menu().avatarSprites.size(), 6u);
}

TEST_F(MainMenuTest, LinksOpenTheConfiguredAddressesAndQuitQuits) {
    openMenu();
    act("Rate_Us");
    act("PrivacyPolicy");
    act("moregames");
    // In the order of the three calls above, since the device lists addresses as they were opened.
    // The expected ones come from the same link() table, so changing an address there needs no
    // change here.
    std::vector<std::string> expected = {link("store"), link("privacy"), link("developer")};
    EXPECT_EQ(eng().device().openedUrls(), expected);
    EXPECT_NE(link("store").find("?id="), std::string::npos);
    EXPECT_NE(link("developer").find("?id="), std::string::npos);
    act("quitgame");
    EXPECT_TRUE(eng().device().quitRequested());
}

}  // namespace
}  // namespace game
