/*
 * Checks how player reacts when the bus enters a tagged zone, using the same rig as the GamePlay2
 * tests. enter() reports the zone, the bus is frozen at once, and a panel or button then waits for
 * toolcash(), home() or door(). Delays are stepped in whole frames and checked just before and
 * just after they end. The finish zone leads on into GamePlay2's completion, so its effects are
 * read from that side.
 */
#include <gtest/gtest.h>

#include "tests/game/second/second_fixture.h"

namespace game {
namespace {

using testing::SecondSceneTest;

// Gives the index of the single enabled barrier, -1 when none is enabled and -2 when several are.
// Comparing with one number thus proves both that the right barrier opened and that the others
// stayed shut.
int enabledBarrier(const std::vector<engine::Animator*>& barriers) {
    int found = -1;
    for (std::size_t k = 0; k < barriers.size(); ++k)
        if (barriers[k]->isEnabled()) {
            if (found >= 0) return -2;  // more than one
            found = static_cast<int>(k);
        }
    return found;
}

TEST(PlayerBarrierTable, EachLevelOpensItsOwnBarrier) {
    struct Case {
        int level;
        bool firstPaid;
        int barrier;
    };
    // Level 5 appears twice because it has two gates: barrier 3 before the first payment and 4
    // after it. Levels 3 and 9 have no barrier, and -1 and 10 lie just outside the ten levels;
    // these all give -1.
    const Case cases[] = {{0, false, 0},  {1, false, 4},   {2, false, 3},  {3, false, -1}, {4, false, 1},
                          {5, false, 3},  {5, true, 4},    {6, false, 2},  {7, false, 4},  {8, false, 0},
                          {9, false, -1}, {-1, false, -1}, {10, false, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(player::barrierFor(c.level, c.firstPaid), c.barrier)
            << "level " << c.level << (c.firstPaid ? " after the first toll" : "");
}

// ---- toll gates ----

TEST_F(SecondSceneTest, ATollZoneHoldsTheBusAndShowsThePanelAfterTheAdvertMoment) {
    begin(0);
    auto& zone = enter("toolo");
    // The zone is switched off as it is entered, unlike the finish zone, which stays on.
    EXPECT_FALSE(shown(&zone));
    EXPECT_TRUE(frozen());
    EXPECT_TRUE(shown(tollCover));
    EXPECT_FALSE(shown(tollPanel));
    // 2.9 s is 174 frames and the next 0.2 s brings it to 186, on either side of the 180 frames of
    // a three-second wait.
    seconds(2.9);
    EXPECT_FALSE(shown(tollPanel));
    seconds(0.2);
    EXPECT_TRUE(shown(tollPanel));
    EXPECT_FALSE(shown(tollCover));
    EXPECT_TRUE(frozen());
}

TEST_F(SecondSceneTest, PayingNeedsOneHundredCoins) {
    struct Case {
        int coins;
        bool paid;
    };
    // 99 and 100 sit on either side of the price. A refusal keeps the coins, the panel and the
    // hold on the bus.
    const Case cases[] = {{99, false}, {0, false}, {100, true}, {250, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.coins) + " coins");
        TearDown();
        SetUp();
        prefs().setInt("coins", c.coins);
        begin(0);
        enter("toolo");
        seconds(3.1);
        trigger->toolcash();
        EXPECT_EQ(prefs().getInt("coins"), c.paid ? c.coins - 100 : c.coins);
        EXPECT_EQ(shown(tollPanel), !c.paid);
        EXPECT_EQ(frozen(), !c.paid);
        EXPECT_EQ(enabledBarrier(barriers), c.paid ? 0 : -1);
    }
}

TEST_F(SecondSceneTest, LevelFivePassesTwoGates) {
    prefs().setInt("coins", 400);
    begin(5);
    enter("toolo");
    seconds(3.1);
    trigger->toolcash();
    EXPECT_TRUE(barriers[3]->isEnabled());
    EXPECT_FALSE(barriers[4]->isEnabled());
    // chance records the first payment and is what makes the next one open barrier 4 instead of 3.
    EXPECT_EQ(trigger->chance, 1);

    // enter() creates a new zone object each time, so the one hidden at the first gate does not
    // matter here.
    enter("toolo");
    seconds(3.1);
    trigger->toolcash();
    EXPECT_TRUE(barriers[4]->isEnabled());
    EXPECT_EQ(prefs().getInt("coins"), 200);
    EXPECT_FALSE(frozen());
}

TEST_F(SecondSceneTest, PayingOnALevelWithoutABarrierOnlyReleasesTheBus) {
    for (int level : {3, 9}) {
        SCOPED_TRACE("level index " + std::to_string(level));
        TearDown();
        SetUp();
        prefs().setInt("coins", 100);
        begin(level);
        enter("toolo");
        seconds(3.1);
        trigger->toolcash();
        EXPECT_FALSE(frozen());
        EXPECT_EQ(enabledBarrier(barriers), -1);
        // The toll is charged even though no barrier opens: 100 coins become 0.
        EXPECT_EQ(prefs().getInt("coins"), 0);
    }
}

TEST_F(SecondSceneTest, HomeFromTheTollPanelLeavesAtOnce) {
    begin(0);
    enter("toolo");
    seconds(3.1);
    trigger->home();
    // One frame is enough here, while Home in GamePlay2 shows its loading panel for three seconds
    // first.
    frames(1);
    EXPECT_EQ(scene(), "mainmanu");
}

// ---- passenger stops ----

TEST_F(SecondSceneTest, APassengerStopHoldsTheBusAndOffersTheDoor) {
    begin(2);
    auto& zone = enter("pickkk");
    EXPECT_FALSE(shown(&zone));
    EXPECT_TRUE(frozen());
    EXPECT_TRUE(shown(doorButton));
    EXPECT_TRUE(shown(doorArrow));
    EXPECT_TRUE(shown(stopCover));
    seconds(2.1);
    EXPECT_FALSE(shown(stopCover));
    EXPECT_TRUE(frozen());
    // The cover goes by itself after two seconds, but half a minute more must not free the bus.
    seconds(30);
    EXPECT_TRUE(frozen());  // only the doors let the bus go
}

// Buses 1 to 4 board their own passenger; bus 5 (and a bus number the menu never gives) boards nobody
// and still leaves after the same 15 seconds.
TEST_F(SecondSceneTest, TheDoorsBoardTheBussPassengerAndReleaseItFifteenSecondsLater) {
    for (int busNumber : {1, 2, 3, 4, 5, 0}) {
        SCOPED_TRACE("bus " + std::to_string(busNumber));
        TearDown();
        SetUp();
        begin(1, busNumber);
        enter("pickkk");
        seconds(2.1);
        trigger->door();
        EXPECT_TRUE(doorFront->isEnabled());
        EXPECT_TRUE(doorRear->isEnabled());
        // The view moves to the door camera, so the outside camera and the two inside cameras that
        // player knows must be off.
        EXPECT_FALSE(shown(rccam));
        EXPECT_FALSE(shown(intcams[0]));
        EXPECT_FALSE(shown(intcams[1]));
        EXPECT_TRUE(shown(doorCam));
        EXPECT_FALSE(shown(doorButton));
        EXPECT_FALSE(shown(doorArrow));
        // Bus 2 gives k == 1, the second passenger. Bus 5 gives 4 and bus 0 gives -1, which match
        // none of the four, so nobody may be shown.
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(shown(passengers[k]), k == busNumber - 1) << "passenger " << k;

        // 14.9 s is 894 frames and 0.2 s brings it to 906, around the 900 frames of the
        // fifteen-second stop.
        seconds(14.9);
        EXPECT_TRUE(frozen());
        seconds(0.2);
        EXPECT_FALSE(frozen());
        EXPECT_TRUE(shown(rccam));
        EXPECT_FALSE(shown(doorCam));
        EXPECT_FALSE(shown(intcams[0]));
        for (auto* p : passengers)
            EXPECT_FALSE(shown(p));
    }
}

// ---- finish ----

TEST_F(SecondSceneTest, TheFinishFreezesTheBusAndCompletesTheLevel) {
    begin(4);
    auto& zone = enter("Finishh");
    EXPECT_TRUE(frozen());
    EXPECT_TRUE(shown(&zone));
    // The flag and the cover come from GamePlay2's completion, which shows that player passes the
    // finish on to it.
    EXPECT_EQ(prefs().getInt("level4"), 1);
    EXPECT_TRUE(shown(panels[GamePlay2::kAdCover]));
}

TEST_F(SecondSceneTest, OtherTagsLeaveTheBusAlone) {
    begin(4);
    auto& zone = enter("pbus");
    EXPECT_TRUE(shown(&zone));
    EXPECT_FALSE(frozen());
    EXPECT_FALSE(shown(tollCover));
    EXPECT_FALSE(shown(doorButton));
}

}  // namespace
}  // namespace game
