// What the bus meets on a route: tagged zones (prompts, scenery switches, stops, the destination, the
// bay, relocation) and obstacles, and the end-of-level sequences they start.
#include "game/route/gameplay.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/audio/audio.h"
#include "engine/physics/vehicle_controller.h"
#include "game/menus/mainmanu.h"
#include "game/menus/picklevellockimg.h"
#include "tests/game/route/route_fixture.h"

namespace game {
namespace {

// Calls the route script's trigger and collision handlers directly with tagged objects, so zones
// and obstacles are tested without physics driving the bus into them. Each test starts from a rig
// on bus 1 in pick mode that has run one frame; a test that needs another set-up rebuilds the rig
// itself. Immediate effects are checked right after the call, delayed ones by moving the clock to
// just before and just after the expected moment. Mode and pick level are static members of the
// menu classes, so a test must write them before the frame or the handler that reads them.
class GameplayEventsTest : public testing::RouteTest {
protected:
    void SetUp() override {
        RouteTest::SetUp();
        // Bus and mode have to be in place before the frame below, because the script's set-up
        // runs in that frame and reads them.
        mainmanu::forbus = 1;
        mainmanu::formode = 1;
        g = &rig<gameplay>();
        frames(1);
    }
    bool playing(const std::string& field) { return comp<engine::AudioSource>(*g, field).isPlaying(); }
    // Both cameras must always agree on the far clip. f and ff are looked up during set-up, so
    // this works only after the first frame.
    void farClipBoth(float d) {
        EXPECT_FLOAT_EQ(g->f->farClip, d);
        EXPECT_FLOAT_EQ(g->ff->farClip, d);
    }

    gameplay* g = nullptr;
};

TEST_F(GameplayEventsTest, ZonesReactByTheirTag) {
    struct Case {
        const char* tag;
        int pickLevel;
        // True for zones that deactivate themselves when hit and so act once; the others stay
        // active and can be entered again.
        bool triggerHidden;
        std::function<void()> check;
    };
    // The checks capture the fixture, not the script, so they read g when they are called and see
    // the rig that the loop has just rebuilt.
    const Case cases[] = {
        {"turnleft", 1, true, [this] { EXPECT_TRUE(playing("turnleft_sound")); }},
        {"turnright", 1, true, [this] { EXPECT_TRUE(playing("turnright_sound")); }},
        {"mcars", 2, true,
         [this] {
             EXPECT_TRUE(shown(*g, "motor_cars"));
             EXPECT_FALSE(shown(*g, "motor_cars2"));
         }},
        {"mcars", 4, true,
         [this] {
             EXPECT_FALSE(shown(*g, "motor_cars"));
             EXPECT_TRUE(shown(*g, "motor_cars2"));
         }},
        {"mcars", 5, true,
         [this] {
             // Neither car group belongs to level 5, yet the zone still hides itself.
             EXPECT_FALSE(shown(*g, "motor_cars"));
             EXPECT_FALSE(shown(*g, "motor_cars2"));
         }},
        {"pbus", 1, false, [this] { EXPECT_TRUE(playing("beep_sound")); }},
        {"passing", 1, false, [this] { EXPECT_EQ(errorCount(), 0) << errors(); }},
        {"arrow", 1, true, [] {}},
        {"cityhide", 1, true,
         [this] {
             farClipBoth(90);
             EXPECT_FALSE(shown(*g, "city"));
         }},
        {"cammcube", 1, true,
         [this] {
             // One tag, three outcomes by level: level 1 hides city and m_env and clips at 140,
             // level 4 keeps m_env and clips at 150, level 2 keeps the city and clips at 1000.
             EXPECT_TRUE(shown(*g, "stooop"));
             EXPECT_FALSE(shown(*g, "city"));
             EXPECT_FALSE(shown(*g, "m_env"));
             farClipBoth(140);
         }},
        {"cammcube", 4, true,
         [this] {
             EXPECT_TRUE(shown(*g, "stooop"));
             EXPECT_FALSE(shown(*g, "city"));
             EXPECT_TRUE(shown(*g, "m_env"));
             farClipBoth(150);
         }},
        {"cammcube", 2, true,
         [this] {
             EXPECT_TRUE(shown(*g, "stooop"));
             EXPECT_TRUE(shown(*g, "city"));
             farClipBoth(1000);
         }},
        {"cityshow", 1, true,
         [this] {
             EXPECT_TRUE(shown(*g, "city"));
             EXPECT_FALSE(shown(*g, "mountain_trafic"));
             farClipBoth(100);
         }},
        {"Untagged", 1, false, [this] { EXPECT_TRUE(shown(*g, "city")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " on pick level " + std::to_string(c.pickLevel));
        // A fresh engine for each case keeps the scenery switched by one zone from deciding the
        // result of the next.
        restartEngine();
        mainmanu::formode = 1;
        g = &rig<gameplay>();
        frames(1);
        // The scenery is shown first, so an expected hidden group can only have been hidden by the
        // handler.
        for (const char* f : {"city", "m_env", "mountain_trafic"})
            obj(*g, f).setActive(true);
        // The level is written after set-up has run, so the handler has to read the static when
        // the zone is hit and cannot rely on a value kept from the start.
        picklevellockimg::PickLevels = c.pickLevel;
        auto& zone = tagged(c.tag);
        g->onTriggerEnter(zone);
        EXPECT_EQ(zone.activeSelf(), !c.triggerHidden);
        c.check();
        // None of these zones may hold the bus; that is left to the stop, the destination and the
        // bay.
        EXPECT_FALSE(body().isKinematic());
    }
}

TEST_F(GameplayEventsTest, BeepZoneStartsAndStopsTheBeep) {
    auto& zone = tagged("pbus");
    // The second pass shows that the beep can start again after it was stopped once.
    for (int pass = 0; pass < 2; ++pass) {
        g->onTriggerEnter(zone);
        EXPECT_TRUE(playing("beep_sound"));
        g->onTriggerExit(zone);
        EXPECT_FALSE(playing("beep_sound"));
    }
    // Leaving any other zone changes nothing.
    g->onTriggerEnter(zone);
    // The beep is running here, so an exit handler that ignored the tag would silence it.
    g->onTriggerExit(tagged("turnleft"));
    EXPECT_TRUE(playing("beep_sound"));
}

TEST_F(GameplayEventsTest, AFailureWhileHandlingAZoneEndsThatZoneQuietly) {
    // The prompt's sound is missing: the zone is hidden (its first step), nothing more, nothing logged.
    clear(*g, "turnleft_sound");
    auto& left = tagged("turnleft");
    EXPECT_NO_THROW(g->onTriggerEnter(left));
    EXPECT_FALSE(left.activeSelf());
    // A bus stop whose ad cover is missing stops after its earlier steps.
    clear(*g, "AdvertisingPanel");
    g->onTriggerEnter(tagged("start_parking"));
    EXPECT_EQ(g->door, 2);
    EXPECT_TRUE(shown(*g, "please_door_sound"));
    // The next zone is handled as usual.
    auto& right = tagged("turnright");
    g->onTriggerEnter(right);
    EXPECT_TRUE(playing("turnright_sound"));
    // A few frames pass before the log is read, so that an error raised later by a half-handled
    // zone would be counted too.
    frames(5);
    EXPECT_EQ(errorCount(), 0) << errors();

    // Leaving a zone and touching an obstacle have no such guard: the failure reaches the engine.
    clear(*g, "beep_sound");
    EXPECT_THROW(g->onTriggerExit(tagged("pbus")), engine::MissingReference);
    clear(*g, "please");
    EXPECT_THROW(g->onCollisionEnter(tagged("plz")), engine::MissingReference);
}

TEST_F(GameplayEventsTest, BusStopHoldsTheBusAndRequestsTheAdvertTwoSecondsLater) {
    // Button and camera start in the opposite state of what is expected below, so the handler
    // itself must change them.
    g->Door_Buttonnn->interactable = false;
    obj(*g, "rc_camera").setActive(true);
    auto& stop = tagged("start_parking");
    g->onTriggerEnter(stop);
    EXPECT_TRUE(g->Door_Buttonnn->interactable);
    EXPECT_FALSE(stop.activeSelf());
    EXPECT_TRUE(body().isKinematic());
    EXPECT_EQ(g->door, 2);
    EXPECT_TRUE(shown(*g, "door_camera"));
    EXPECT_FALSE(shown(*g, "rc_camera"));
    EXPECT_FALSE(shown(*g, "in_camera"));
    EXPECT_FALSE(g->cam_bt->interactable);
    EXPECT_FALSE(g->born_bt->interactable);
    EXPECT_FALSE(g->time_txt->isEnabled());
    EXPECT_TRUE(shown(*g, "arrow_door"));
    EXPECT_TRUE(shown(*g, "please_door_sound"));
    EXPECT_TRUE(shown(*g, "AdvertisingPanel"));
    // Two checks bracket the two seconds: at 1.9 s the cover is still up, at 1.9 + 0.2 = 2.1 s it
    // is gone.
    advance(1.9);
    EXPECT_TRUE(shown(*g, "AdvertisingPanel"));
    advance(0.2);
    EXPECT_FALSE(shown(*g, "AdvertisingPanel"));
    EXPECT_TRUE(body().isKinematic());  // the bus waits for the door
}

TEST_F(GameplayEventsTest, DestinationEndsAPickLevelOnItsCompletionPanelAfterEightSeconds) {
    obj(*g, "canvs").setActive(true);
    obj(*g, "rc_camera").setActive(true);
    // Presses and turbo are set beforehand; otherwise the false values expected after the arrival
    // would prove nothing.
    g->b1->pressed = true;
    g->b2->pressed = true;
    vehicle().turbo = true;
    auto& arrive = tagged("arrive");
    g->onTriggerEnter(arrive);
    EXPECT_FALSE(shown(*g, "canvs"));
    EXPECT_EQ(g->ar, 1);
    EXPECT_FALSE(g->b1->pressed);
    EXPECT_FALSE(g->b2->pressed);
    EXPECT_FALSE(g->bt->interactable);
    EXPECT_FALSE(g->time_txt->isEnabled());
    EXPECT_FALSE(vehicle().turbo);
    EXPECT_FALSE(arrive.activeSelf());
    EXPECT_TRUE(body().isKinematic());
    EXPECT_TRUE(shown(*g, "arrive_sound"));
    // The closing view at once.
    EXPECT_TRUE(shown(*g, "last_camera"));
    EXPECT_FALSE(shown(*g, "rc_camera"));
    EXPECT_TRUE(shown(*g, "fire_works"));

    // The ending has two waits. At 5.9 s nothing has changed, at 6.1 s the sound is off and the
    // cover is up, at 7.9 s the panel is still hidden and at 8.1 s it replaces the cover.
    advance(5.9);
    EXPECT_FLOAT_EQ(eng().audio().volume(), 1.0f);
    EXPECT_FALSE(shown(*g, "AdvertisingPanel"));
    advance(0.2);
    EXPECT_FLOAT_EQ(eng().audio().volume(), 0.0f);
    // The canvas hidden on arrival has to come back by now, together with the cover.
    EXPECT_TRUE(shown(*g, "canvs"));
    EXPECT_TRUE(shown(*g, "AdvertisingPanel"));
    advance(1.8);
    EXPECT_FALSE(shown(*g, "pk_cmpltpanel"));
    advance(0.2);
    EXPECT_TRUE(shown(*g, "pk_cmpltpanel"));
    EXPECT_FALSE(shown(*g, "AdvertisingPanel"));
}

TEST_F(GameplayEventsTest, ParkingBayIsDestroyedAndTheCompletionPanelFollows) {
    // The rig was already set up in pick mode, so only code that reads the mode from here on sees
    // parking.
    mainmanu::formode = 2;
    obj(*g, "rc_camera").setActive(true);
    obj(*g, "in_camera").setActive(true);
    obj(*g, "canvs").setActive(true);
    vehicle().turbo = true;
    g->b1->pressed = true;
    auto& bay = tagged("parkingpark");
    g->onTriggerEnter(bay);
    // Unlike the destination, which is only hidden, the bay is removed from the scene.
    EXPECT_TRUE(bay.destroyed());
    EXPECT_FALSE(vehicle().turbo);
    EXPECT_FALSE(g->time_txt->isEnabled());
    EXPECT_FALSE(shown(*g, "canvs"));
    EXPECT_FALSE(g->b1->pressed);
    EXPECT_TRUE(shown(*g, "particals"));
    EXPECT_TRUE(body().isKinematic());
    EXPECT_TRUE(shown(*g, "last_camera"));
    EXPECT_FALSE(shown(*g, "rc_camera"));
    EXPECT_TRUE(shown(*g, "in_camera"));  // the interior camera keeps its state
    EXPECT_TRUE(shown(*g, "parkingend_sound"));
    // Same timing as the destination: cover and silence by 6.1 s, the panel by 6.1 + 2.0 = 8.1 s.
    advance(6.1);
    EXPECT_TRUE(shown(*g, "AdvertisingPanel"));
    EXPECT_TRUE(shown(*g, "canvs"));
    EXPECT_FLOAT_EQ(eng().audio().volume(), 0.0f);
    EXPECT_FALSE(shown(*g, "pr_cmpltpanel"));
    advance(2.0);
    EXPECT_TRUE(shown(*g, "pr_cmpltpanel"));
    EXPECT_FALSE(shown(*g, "AdvertisingPanel"));
}

TEST_F(GameplayEventsTest, RelocationZonesPickTheirPointByLevel) {
    struct Case {
        const char* tag;
        int pickLevel;
        const char* point;
    };
    // On level 3 the point has the number of the cube, so cube2 leads to sp2. On the other levels
    // listed it is six higher: cube2 leads to sp8 and cube6 to sp12.
    const Case cases[] = {
        {"cube1", 3, "sp1"}, {"cube2", 3, "sp2"},   {"cube6", 3, "sp6"},  {"cube1", 1, "sp7"},
        {"cube2", 5, "sp8"}, {"cube5", 10, "sp11"}, {"cube6", 0, "sp12"},  // 0: parking before any pick level
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " on pick level " + std::to_string(c.pickLevel));
        picklevellockimg::PickLevels = c.pickLevel;
        auto& point = obj(*g, c.point);
        // The counter gives each point its own place and heading. The third case puts sp6 at (3,
        // 2, -3), turned by 45 degrees, so landing on the point of another case fails.
        ++n;
        point.transform().setPosition({float(n), 2.0f, float(-n)});
        point.transform().setEulerAngles({0.0f, 15.0f * n, 0.0f});
        auto& zone = tagged(c.tag);
        for (int pass = 0; pass < 2; ++pass) {  // the zone stays and acts every time
            // The bus is moved away before each pass, otherwise the second one would pass without
            // the zone doing anything.
            bus_->transform().setPosition({50, 0, 50});
            g->onTriggerEnter(zone);
            EXPECT_EQ(bus_->transform().position(), point.transform().position());
            // A quaternion and its negative describe the same rotation, so the absolute value of
            // the dot product is compared with 1.
            EXPECT_NEAR(std::abs(glm::dot(bus_->transform().rotation(), point.transform().rotation())), 1.0f,
                        1e-5f);
            EXPECT_TRUE(zone.activeSelf());
        }
    }
}

TEST_F(GameplayEventsTest, ParkingObstaclesCostAChanceEachAndTheThirdFailsTheLevel) {
    // The three chances are handed out by the set-up, so the rig must be built again with parking
    // mode already chosen; the one from SetUp has none.
    restartEngine();
    mainmanu::formode = 2;
    g = &rig<gameplay>();
    frames(1);
    ASSERT_EQ(g->fail_count, 3);
    auto& wall = tagged("parkingfail");
    for (int left : {2, 1}) {
        g->onCollisionEnter(wall);
        EXPECT_EQ(g->fail_count, left);
        EXPECT_FALSE(body().isKinematic());
        EXPECT_FALSE(shown(*g, "alarm_sound"));
    }
    // Each hit vibrates once, and the third one below does so as well although it also ends the
    // level.
    EXPECT_EQ(eng().device().vibrationCount(), 2);
    g->onCollisionEnter(wall);
    EXPECT_EQ(g->fail_count, 0);
    EXPECT_EQ(eng().device().vibrationCount(), 3);
    EXPECT_TRUE(body().isKinematic());
    EXPECT_TRUE(shown(*g, "alarm_sound"));
    // The failure sequence is shorter than a completion: cover and silence between 1.9 and 2.1 s,
    // the fail panel between 3.9 and 4.1 s.
    advance(1.9);
    EXPECT_FALSE(shown(*g, "AdvertisingPanel"));
    advance(0.2);
    EXPECT_TRUE(shown(*g, "AdvertisingPanel"));
    EXPECT_FLOAT_EQ(eng().audio().volume(), 0.0f);
    advance(1.8);
    EXPECT_FALSE(shown(*g, "pr_failpanel"));
    advance(0.2);
    EXPECT_TRUE(shown(*g, "pr_failpanel"));
    EXPECT_FALSE(shown(*g, "AdvertisingPanel"));
}

TEST_F(GameplayEventsTest, InPickModeTheFirstObstacleFailsAndPlzPleads) {
    g->onCollisionEnter(tagged("plz"));
    EXPECT_TRUE(playing("please"));
    EXPECT_FALSE(body().isKinematic());
    g->onCollisionEnter(tagged("parkingfail"));
    // Pick mode starts with 0 chances, so the first hit takes the count to -1 and the level still
    // has to fail, although the count never stops at exactly 0.
    EXPECT_EQ(g->fail_count, -1);
    EXPECT_TRUE(body().isKinematic());
    EXPECT_TRUE(shown(*g, "alarm_sound"));
    g->onCollisionEnter(tagged("turnleft"));  // other tags touch nothing
    EXPECT_EQ(g->fail_count, -1);
}

}  // namespace
}  // namespace game
