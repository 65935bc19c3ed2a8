/*
 * Checks that a completion panel stores a flag for the current level in the preferences when it
 * becomes active. The level numbers are static members of two menu classes, so a test sets the
 * ones it relies on before the panel is activated.
 */
#include <gtest/gtest.h>

#include "game/menus/parkinglevelockimg.h"
#include "game/menus/picklevellockimg.h"
#include "game/props/parkingcomplete.h"
#include "game/props/pickcomplete.h"
#include "tests/game/props/props_fixture.h"

namespace game {
namespace {

using MarkersTest = testing::PropsTest;

TEST_F(MarkersTest, PickMarkerStoresTheLevelWhenItsPanelShows) {
    picklevellockimg::PickLevels = 3;
    auto& panel = make("PickComplete");
    // The panel is hidden before the marker is added, because a marker added to an active panel
    // writes at once.
    panel.setActive(false);
    panel.addComponent<pickcomplete>();
    frames(1);
    EXPECT_FALSE(eng().prefs().hasKey("levels3"));  // a hidden panel records nothing

    panel.setActive(true);
    EXPECT_EQ(eng().prefs().getInt("levels3"), 1);
    EXPECT_FALSE(eng().prefs().hasKey("levels4"));
    EXPECT_FALSE(eng().prefs().hasKey("levelss3"));
}

TEST_F(MarkersTest, ParkingMarkerStoresItsOwnFamilyOfFlags) {
    parkinglevelockimg::parkinglevel = 10;
    // The two counters differ, so a marker reading the wrong one would leave `levels2` behind.
    picklevellockimg::PickLevels = 2;
    auto& panel = make("ParkingComplete");
    panel.setActive(false);
    panel.addComponent<parkingcomplete>();
    panel.setActive(true);
    EXPECT_EQ(eng().prefs().getInt("levelss10"), 1);
    EXPECT_FALSE(eng().prefs().hasKey("levels2"));
}

TEST_F(MarkersTest, EveryActivationWritesAgain) {
    picklevellockimg::PickLevels = 10;
    auto& panel = make("PickComplete");
    panel.addComponent<pickcomplete>();  // active from the start: it writes at once
    EXPECT_EQ(eng().prefs().getInt("levels10"), 1);

    // The 7 is a sentinel: a second write to level 10 would turn it back into 1.
    eng().prefs().setInt("levels10", 7);
    picklevellockimg::PickLevels = 5;
    panel.setActive(false);
    panel.setActive(true);
    EXPECT_EQ(eng().prefs().getInt("levels5"), 1);
    EXPECT_EQ(eng().prefs().getInt("levels10"), 7);
}

}  // namespace
}  // namespace game
