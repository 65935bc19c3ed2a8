/*
 * Drives the loading and splash scenes through their scripts and buttons and checks which scene
 * follows and when. Pressing Back on the loading screen shows two panels in turn, about four
 * seconds each, and then opens the profile screen or the main menu, depending on the stored
 * "firstOpen". The waits run on game time, so the tests step just short of a limit and then just
 * past it, and stop the time scale to show that nothing moves on.
 */
#include <gtest/gtest.h>

#include "game/core/SplashScreen.h"
#include "game/core/StartLoading.h"
#include "game/core/starr.h"
#include "tests/game/menus/menus_fixture.h"

namespace game {
namespace {

using StartupTest = testing::MenusTest;

TEST_F(StartupTest, TheFirstLaunchGoesThroughTheProfileScreenOnce) {
    // A scale other than 1 is set first so that the check after loading proves the scene resets
    // it.
    eng().time().setTimeScale(0.5f);
    load("loading");
    EXPECT_FLOAT_EQ(eng().time().timeScale(), 1.0f);
    auto& loading = script<StartLoading>();
    EXPECT_FALSE(loading.loadingpanel1->activeSelf());
    ASSERT_TRUE(tap("Canvas/Back"));
    EXPECT_TRUE(loading.loadingpanel1->activeSelf());
    seconds(3.95);
    EXPECT_TRUE(loading.loadingpanel1->activeSelf());
    // The first panel gives way between 3.95 and 4.05 seconds, and the scene changes between 7.95
    // and 8.05.
    EXPECT_FALSE(loading.loadingpanel2->activeSelf());
    seconds(0.1);
    EXPECT_FALSE(loading.loadingpanel1->activeSelf());
    EXPECT_TRUE(loading.loadingpanel2->activeSelf());
    EXPECT_FALSE(eng().prefs().hasKey("firstOpen"));
    seconds(3.9);
    EXPECT_EQ(scene(), "loading");
    seconds(0.1);
    EXPECT_EQ(scene(), "UserProfile");
    // Set before the profile screen opens, so leaving it unsaved still counts.
    EXPECT_EQ(eng().prefs().getInt("firstOpen"), 1);

    load("loading");
    tap("Canvas/Back");
    seconds(8.05);
    EXPECT_EQ(scene(), "mainmanu");
}

TEST_F(StartupTest, AnyStoredFirstOpenOtherThanZeroGoesStraightToTheMenu) {
    eng().prefs().setInt("firstOpen", 7);
    load("loading");
    script<StartLoading>().Back();
    seconds(8.05);
    EXPECT_EQ(scene(), "mainmanu");
    // The stored 7 is kept, not overwritten with 1.
    EXPECT_EQ(eng().prefs().getInt("firstOpen"), 7);
}

TEST_F(StartupTest, StoppedGameTimeHoldsTheLoadingScreen) {
    load("loading");
    script<StartLoading>().Back();
    seconds(2);
    eng().time().setTimeScale(0);
    seconds(30);
    EXPECT_EQ(scene(), "loading");
    eng().time().setTimeScale(1);
    // Only running time counts: 2 + 6.05 gives 8.05 seconds, and the 30 stopped ones add nothing.
    seconds(6.05);
    EXPECT_EQ(scene(), "UserProfile");
}

TEST_F(StartupTest, PrivacyButtonsOpenThePrivacyPage) {
    load("loading");
    tap("Canvas/PrivacyPolicy");
    load("splash");
    tap("Canvas/Privacy");
    ASSERT_EQ(eng().device().openedUrls().size(), 2u);
    EXPECT_EQ(eng().device().openedUrls()[0], "https://busline.example.com/privacy");
    EXPECT_EQ(eng().device().openedUrls()[1], "https://busline.example.com/privacy");
}

TEST_F(StartupTest, TheSplashScreenAcceptsIntoTheMainMenu) {
    eng().time().setTimeScale(0.25f);
    load("splash");
    EXPECT_FLOAT_EQ(eng().time().timeScale(), 1.0f);
    tap("Canvas/Accept");
    // Accepting does not switch scenes at once: the splash is still there after five frames and
    // gone by the seventh.
    frames(5);
    EXPECT_EQ(scene(), "splash");
    frames(2);
    EXPECT_EQ(scene(), "mainmanu");
}

TEST_F(StartupTest, TheStartPictureGoesAfterTwoSecondsOfGameTime) {
    load("splash");
    auto& picture = *script<starr>().start_pic;
    seconds(1.9);
    EXPECT_TRUE(picture.activeSelf());
    eng().time().setTimeScale(0);
    seconds(10);
    EXPECT_TRUE(picture.activeSelf());
    eng().time().setTimeScale(1);
    // 1.9 + 0.15 gives 2.05 seconds of running time, just past the limit of two.
    seconds(0.15);
    EXPECT_FALSE(picture.activeSelf());
}

}  // namespace
}  // namespace game
