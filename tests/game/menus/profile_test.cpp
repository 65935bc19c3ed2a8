/*
 * Drives the real profile scene through its buttons and name field, and checks the selection
 * marks, the script's fields and the stored preferences. A pick lives only in the script until the
 * save button writes it, so several tests look for an absent key. The tests that press Next step
 * game time across the delay and then read the result from the main menu's script.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/menus/Player_Profile.h"
#include "game/menus/mainmanu.h"
#include "tests/game/menus/menus_fixture.h"

namespace game {
namespace {

class ProfileTest : public testing::MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        load("UserProfile");
    }
    // Looked up on each call instead of kept, since pressing Next replaces the scene that holds
    // the script.
    Player_Profile& profile() { return script<Player_Profile>(); }
    // The indexes whose selection mark shows.
    static std::string marked(const std::vector<engine::Ref<engine::SceneObject>>& buttons) {
        std::string out;
        // A button's first child is its mark. Marks on 0 and 4 would give "0 4", and no marks give
        // an empty string.
        for (std::size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i]->child(0)->activeSelf()) out += (out.empty() ? "" : " ") + std::to_string(i);
        return out;
    }
    void typeName(const std::string& name) {
        at("Canvas/NameField").getComponent<engine::InputField>()->submit(name);
    }
};

TEST_F(ProfileTest, TheScreenOffersSixAvatarsAndSixFlags) {
    EXPECT_EQ(profile().AvtarSelection.size(), 6u);
    EXPECT_EQ(profile().avatorSprites.size(), 6u);
    EXPECT_EQ(profile().flags.size(), 6u);
    EXPECT_EQ(marked(profile().AvtarSelection), "");
    EXPECT_FLOAT_EQ(eng().time().timeScale(), 1.0f);
}

TEST_F(ProfileTest, PickingMarksOneButtonAndSavingStoresIt) {
    // Scene names count from 1 and indexes from 0, so Avatar3 is index 2.
    ASSERT_TRUE(tap("Canvas/Avatar3"));
    EXPECT_EQ(marked(profile().AvtarSelection), "2");
    tap("Canvas/Avatar5");
    EXPECT_EQ(marked(profile().AvtarSelection), "4");
    EXPECT_EQ(profile().avatarNum, 4);
    EXPECT_FALSE(eng().prefs().hasKey("avatar"));  // picking is not saving
    tap("Canvas/SaveAvatar");
    EXPECT_EQ(eng().prefs().getInt("avatar"), 4);
    EXPECT_EQ(profile().avatorImage->sprite->name(), "menu_avatar5");
}

TEST_F(ProfileTest, SavingWithoutPickingStoresAvatarZero) {
    tap("Canvas/SaveAvatar");
    // The key is checked too, because a 0 alone might not prove that anything was written.
    EXPECT_TRUE(eng().prefs().hasKey("avatar"));
    EXPECT_EQ(eng().prefs().getInt("avatar"), 0);
    EXPECT_EQ(profile().avatorImage->sprite->name(), "menu_avatar1");
}

TEST_F(ProfileTest, FlagsAreMarkedButNotStored) {
    tap("Canvas/Flag2");
    tap("Canvas/Flag6");
    EXPECT_EQ(marked(profile().flags), "5");
    EXPECT_EQ(marked(profile().AvtarSelection), "");
    EXPECT_FALSE(eng().prefs().hasKey("avatar"));
}

TEST_F(ProfileTest, ANumberWithoutAButtonIsReportedAndChangesNothing) {
    // A valid pick comes first, so the two rejected numbers, one past the end and one below zero,
    // have a state they must leave alone.
    profile().selectAvatar(1);
    profile().selectAvatar(6);
    profile().selectFlag(-1);
    EXPECT_TRUE(logged("Player_Profile: no AvtarSelection entry 6 (6 entries)"));
    EXPECT_TRUE(logged("Player_Profile: no flags entry -1"));
    EXPECT_EQ(profile().avatarNum, 1);
    EXPECT_EQ(marked(profile().AvtarSelection), "1");
}

TEST_F(ProfileTest, TheNameIsStoredExactlyAsTyped) {
    const std::string names[] = {"  Zoë {0} %s  ", "", "Ann\nLee"};
    for (const auto& name : names) {
        // Calls the script directly, so the field's 16-character limit plays no part until
        // typeName below.
        profile().saveName(name);
        EXPECT_EQ(eng().prefs().getString("playerName"), name);
    }
    typeName("Driver One");
    typeName("Driver Two");  // the last save wins
    EXPECT_EQ(eng().prefs().getString("playerName"), "Driver Two");
    typeName("A name far longer than the field allows");
    EXPECT_EQ(eng().prefs().getString("playerName"), "A name far longe");  // the field's own limit
}

TEST_F(ProfileTest, NextGoesToTheMainMenuAfterTwoSecondsWithWhateverWasSaved) {
    typeName("Robin");
    tap("Canvas/Avatar4");
    tap("Canvas/SaveAvatar");
    tap("Canvas/Avatar6");  // picked after saving: not stored
    tap("Canvas/Next");
    EXPECT_TRUE(profile().loadingPanel->activeSelf());
    // 1.9 and then 0.2 seconds bracket the two-second wait from both sides.
    seconds(1.9);
    EXPECT_EQ(scene(), "UserProfile");
    seconds(0.2);
    ASSERT_EQ(scene(), "mainmanu");
    // The menu's start has to run before its label and picture show the saved values.
    frames(1);
    EXPECT_EQ(script<mainmanu>().playerName->text, "Robin");
    EXPECT_EQ(script<mainmanu>().avatarImg->sprite->name(), "menu_avatar4");
}

TEST_F(ProfileTest, NextWithoutSavingLeavesTheAvatarAbsent) {
    tap("Canvas/Avatar4");
    tap("Canvas/Next");
    seconds(2.1);
    ASSERT_EQ(scene(), "mainmanu");
    EXPECT_FALSE(eng().prefs().hasKey("avatar"));
    frames(1);
    // The unsaved pick of avatar 4 is lost, and the menu shows the first picture.
    EXPECT_EQ(script<mainmanu>().avatarImg->sprite->name(), "menu_avatar1");
}

TEST_F(ProfileTest, TheAdvertButtonShowsTheWaitPanelForTwoSeconds) {
    tap("Canvas/Sponsor");
    EXPECT_TRUE(profile().adsloadingpanel->activeSelf());
    seconds(1.9);
    EXPECT_TRUE(profile().adsloadingpanel->activeSelf());
    seconds(0.2);
    EXPECT_FALSE(profile().adsloadingpanel->activeSelf());
    EXPECT_EQ(scene(), "UserProfile");
}

}  // namespace
}  // namespace game
