// The roadside actors: toll gates, railway crossings, traffic stoppers and the wheel sound.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio.h"
#include "engine/physics/path_movers.h"
#include "game/menus/picklevellockimg.h"
#include "game/route/splinstop.h"
#include "game/route/toool.h"
#include "game/route/traficstop.h"
#include "game/route/train.h"
#include "game/route/whel.h"
#include "tests/game/route/route_fixture.h"

namespace game {
namespace {

// These tests call onTriggerEnter directly rather than driving the bus into a zone, so they cover
// what the script does on contact and not the physics that detects it. Each tagged() call creates
// a new zone object carrying the given tag.
class TollTest : public testing::RouteTest {
protected:
    // The single frame lets the script start before any trigger reaches it. The first test relies
    // on this, since the static count is reset during that frame.
    toool& gate() {
        toool& t = rig<toool>();
        frames(1);
        return t;
    }
    // Drives into a toll and waits for its panel.
    toool& atTheTollPanel(int coins) {
        // The balance is stored before the script exists, so it is in place by the time the panel
        // can be paid. The 3.2 s wait ends just after the panel replaces the advert.
        eng().prefs().setInt("coins", coins);
        toool& t = gate();
        t.onTriggerEnter(tagged("toolcube"));
        advance(3.2);
        return t;
    }
    // Character k of the result, counted from 1, is '1' when tool_ani k is enabled. The rig
    // creates animators disabled, so an untouched gate reads 000000000 and a '1' can only come
    // from the script.
    std::string barriers(const toool& t) {
        std::string s;
        for (int k = 1; k <= 9; ++k)
            s += comp<engine::Animator>(t, "tool_ani" + std::to_string(k)).isEnabled() ? '1' : '0';
        return s;
    }
};

TEST_F(TollTest, TollHoldsTheBusAndShowsItsPanelAfterTheAdvert) {
    // A leftover value of 7 shows that starting the script resets the static, which would
    // otherwise carry over from one gate to the next.
    toool::count = 7;
    toool& t = gate();
    EXPECT_EQ(toool::count, 0);
    // A zone with another tag must leave the bus free to move. This goes first because after the
    // toolcube contact the body is already kinematic.
    t.onTriggerEnter(tagged("turnleft"));
    EXPECT_FALSE(body().isKinematic());
    auto& zone = tagged("toolcube");
    t.onTriggerEnter(zone);
    EXPECT_FALSE(zone.activeSelf());
    EXPECT_TRUE(body().isKinematic());
    EXPECT_TRUE(shown(t, "advertisementpanel"));
    // The two waits bracket the switch from advert to panel: 183 frames is still too early, and 9
    // more (3.2 s in total) is late enough.
    advance(3.05);
    EXPECT_FALSE(shown(t, "tool_panel"));
    advance(0.15);
    EXPECT_TRUE(shown(t, "tool_panel"));
    EXPECT_FALSE(shown(t, "advertisementpanel"));
}

TEST_F(TollTest, PayingOpensTheBarrierOfThePickLevel) {
    // Level 1 has the fourth barrier, 2 the first, 4 the second; level 10 (and 0, parking before any
    // pick level) opens none.
    const char* expected[] = {"000000000", "000100000", "100000000", "001000000", "010000000", "000010000",
                              "000001000", "000000100", "000000010", "000000001", "000000000"};
    for (int level = 0; level <= 10; ++level) {
        SCOPED_TRACE("pick level " + std::to_string(level));
        // A restart forgets the old bus, so each level gets a new one. Without it, rig() would add
        // another toool to the same bus.
        restartEngine();
        // PickLevels is static and survives the restart, so every round must set it, here before
        // the gate is built.
        picklevellockimg::PickLevels = level;
        // 100 coins is exactly the price, so the balance ends at 0 and the boundary case is
        // accepted.
        toool& t = atTheTollPanel(100);
        t.coin();
        EXPECT_EQ(eng().prefs().getInt("coins"), 0);
        EXPECT_FALSE(shown(t, "tool_panel"));
        // Payment takes effect with a delay: at 1.9 s the bus is still held and no barrier moves,
        // and by 2.1 s both have changed.
        advance(1.9);
        EXPECT_TRUE(body().isKinematic());
        EXPECT_EQ(barriers(t), "000000000");
        advance(0.2);
        EXPECT_FALSE(body().isKinematic());
        EXPECT_TRUE(comp<engine::AudioSource>(t, "door_sound").isPlaying());
        EXPECT_EQ(barriers(t), expected[level]);
        // find() counts from 0 and barrierFor() from 1. Level 1 has its '1' at index 3, giving
        // barrier 4; a string without a '1' gives 0.
        auto lit = std::string(expected[level]).find('1');
        EXPECT_EQ(toool::barrierFor(level), lit == std::string::npos ? 0 : static_cast<int>(lit) + 1);
    }
}

TEST_F(TollTest, TooFewCoinsKeepThePanelUpAndTheBusWaiting) {
    toool& t = atTheTollPanel(99);
    // The rig hides objects by default, so ad_txt is shown first; otherwise the check that a
    // refused payment hides it would pass without the script doing anything.
    obj(t, "ad_txt").setActive(true);
    t.coin();
    EXPECT_EQ(eng().prefs().getInt("coins"), 99);
    EXPECT_FALSE(shown(t, "ad_txt"));
    EXPECT_TRUE(shown(t, "cash_txt"));
    EXPECT_TRUE(shown(t, "tool_panel"));
    // Five seconds is well past the 2.1 s a paid toll needs, so a release started by mistake would
    // show up here.
    advance(5);
    EXPECT_TRUE(body().isKinematic());
    // Earning a coin and paying again goes through.
    eng().prefs().setInt("coins", 101);
    t.coin();
    EXPECT_EQ(eng().prefs().getInt("coins"), 1);
    advance(2.1);
    EXPECT_FALSE(body().isKinematic());
}

class CrossingTest : public testing::RouteTest {
protected:
    // The level and the initial visibility are set before the first frame, because the script's
    // start already acts on them. The red light is switched on so that its going out later can be
    // seen.
    train& crossing(int level, bool scenery) {
        picklevellockimg::PickLevels = level;
        train& t = rig<train>();
        obj(t, "m_env").setActive(scenery);
        obj(t, "red_light").setActive(true);
        frames(1);
        return t;
    }
};

TEST_F(CrossingTest, SceneryFollowsThePickLevelAtStartAndAtTheCrossing) {
    struct Case {
        int level;
        bool atStart;     // m_env after the start, shown before it
        bool atCrossing;  // m_env after the crossing trigger (hidden before it, shown on level 8)
        bool stp8;
    };
    const Case cases[] = {
        {1, true, true, false},   {2, true, false, false}, {4, false, false, false}, {5, true, true, false},
        {6, false, false, false}, {7, true, true, false},  {8, true, false, true},   {10, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("pick level " + std::to_string(c.level));
        restartEngine();
        train& t = crossing(c.level, true);
        EXPECT_EQ(shown(t, "m_env"), c.atStart);
        // The scenery is put in the state from which the crossing's effect can be seen: visible on
        // level 8, where the trigger must hide it, and hidden elsewhere, where levels 1, 5 and 7
        // must show it.
        obj(t, "m_env").setActive(c.level == 8);
        t.onTriggerEnter(tagged("traincube"));
        EXPECT_EQ(shown(t, "m_env"), c.atCrossing);
        EXPECT_EQ(shown(t, "stp_8"), c.stp8);
    }
}

TEST_F(CrossingTest, TrainPassesForTwentySecondsThenTheBarriersRise) {
    train& t = crossing(3, true);
    t.onTriggerEnter(tagged("toolcube"));  // not a crossing
    EXPECT_FALSE(shown(t, "t_sound"));
    auto& zone = tagged("traincube");
    t.onTriggerEnter(zone);
    EXPECT_TRUE(shown(t, "t_sound"));
    EXPECT_FALSE(zone.activeSelf());
    EXPECT_TRUE(shown(t, "adloadingpanel"));
    advance(2.05);
    EXPECT_FALSE(shown(t, "traain"));
    advance(0.15);
    EXPECT_TRUE(shown(t, "traain"));
    EXPECT_FALSE(shown(t, "adloadingpanel"));
    advance(19.8);  // 22.0 s
    EXPECT_TRUE(shown(t, "traain"));
    EXPECT_FALSE(t.b1->isEnabled());
    advance(0.2);
    EXPECT_FALSE(shown(t, "traain"));
    EXPECT_TRUE(t.b1->isEnabled());
    EXPECT_TRUE(t.b2->isEnabled());
    EXPECT_FALSE(shown(t, "t_sound"));
    EXPECT_TRUE(shown(t, "green_light"));
    EXPECT_FALSE(shown(t, "red_light"));
    advance(1.8);
    EXPECT_TRUE(t.b1->isEnabled());
    advance(0.3);
    EXPECT_FALSE(t.b1->isEnabled());
    EXPECT_FALSE(t.b2->isEnabled());
    EXPECT_FALSE(body().isKinematic());  // a crossing never holds the bus
}

using StopperTest = testing::RouteTest;

TEST_F(StopperTest, NavigationTrafficHaltsForABackcubeAndGoesOnAtFive) {
    traficstop& s = rig<traficstop>();
    frames(1);
    auto& mover = comp<engine::NavigationMover>(s, "stp");
    // 12 differs from both the halted speed of 0 and the resumed speed of 5, which shows that the
    // mover does not get its earlier speed back.
    mover.setSpeed(12);
    auto& other = tagged("rock");
    s.onTriggerEnter(other);
    EXPECT_FALSE(mover.waiting);
    auto& obstacle = tagged("backcube");
    s.onTriggerEnter(obstacle);
    EXPECT_TRUE(mover.waiting);
    EXPECT_FLOAT_EQ(mover.speed, 0.0f);
    // Only the departure of a backcube may release the traffic, so another object leaving first
    // must change nothing.
    s.onTriggerExit(other);
    EXPECT_TRUE(mover.waiting);
    s.onTriggerExit(obstacle);
    EXPECT_FALSE(mover.waiting);
    EXPECT_FLOAT_EQ(mover.speed, 5.0f);
}

TEST_F(StopperTest, SplineTrafficPausesUntilTheBackcubeHasGone) {
    splinstop& s = rig<splinstop>();
    frames(1);
    auto& mover = comp<engine::SplineMover>(s, "stp");
    s.onTriggerEnter(tagged("rock"));
    EXPECT_FALSE(mover.paused());
    auto& obstacle = tagged("backcube");
    s.onTriggerEnter(obstacle);
    EXPECT_TRUE(mover.paused());
    advance(10);  // a pause of duration 0 holds until resumed
    EXPECT_TRUE(mover.paused());
    s.onTriggerExit(obstacle);
    EXPECT_FALSE(mover.paused());
}

TEST_F(StopperTest, WheelRumblesOnRocksOnly) {
    whel& w = rig<whel>();
    frames(1);
    // The silent case comes first, since a sound already started by the rock would hide a wrong
    // reaction here.
    w.onTriggerEnter(tagged("backcube"));
    EXPECT_FALSE(w.v_sound->isPlaying());
    w.onTriggerEnter(tagged("rock"));
    EXPECT_TRUE(w.v_sound->isPlaying());
}

}  // namespace
}  // namespace game
