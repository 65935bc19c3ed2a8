// The cabin of the route scene: engine, gears, belt, lamps, mirror, cameras, control type, door, and the
// dashboard refresh.
#include "game/route/gameplay.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio.h"
#include "engine/physics/path_movers.h"
#include "game/menus/mainmanu.h"
#include "tests/game/route/route_fixture.h"

namespace game {
namespace {

// Runs the cabin's button operations on a rigged bus in pick mode and reads the outcome from
// stored keys, shown objects and sounds. Most operations toggle on a stored integer that knows 0
// and 1, so several tests also store another number and expect the press to change nothing.
class GameplayCabinTest : public testing::RouteTest {
protected:
    void SetUp() override {
        RouteTest::SetUp();
        // These statics outlast a test, so they are set again before the rig is built and its
        // first frame runs.
        mainmanu::forbus = 1;
        mainmanu::formode = 1;
        g = &rig<gameplay>();
        frames(1);
    }
    int key(const char* name) { return eng().prefs().getInt(name); }
    bool playing(const std::string& field) { return comp<engine::AudioSource>(*g, field).isPlaying(); }
    // Silencing a source first makes a later `playing` check prove that a new press started it.
    void stopSound(const std::string& field) { comp<engine::AudioSource>(*g, field).stop(); }
    // Runs a button's operation by the name the scene binds it with.
    void press(const char* action) { engine::types().typeOf(*g)->callAction(*g, action, {}); }

    gameplay* g = nullptr;
};

TEST_F(GameplayCabinTest, EngineStartsTwoSecondsAfterTheButtonAndTheBeltReminderFollows) {
    // One button both starts and stops, depending on `Control`: 0 starts, 1 stops. The key changes
    // at once, while the engine follows two seconds later.
    g->startbus();
    EXPECT_EQ(key("Control"), 1);
    EXPECT_TRUE(shown(*g, "start_button2"));
    EXPECT_FALSE(shown(*g, "start_button"));
    EXPECT_FALSE(shown(*g, "arrow_start"));
    EXPECT_TRUE(playing("busstart"));
    EXPECT_EQ(g->belt_count, 1);
    frames(1);
    EXPECT_TRUE(shown(*g, "seat_belt_button"));
    EXPECT_TRUE(shown(*g, "seat_belt_sound"));
    // The frame already run plus 1.8 s falls short of two seconds; the next 0.2 s goes past it.
    advance(1.8);
    EXPECT_FALSE(vehicle().engineRunning);
    advance(0.2);
    EXPECT_TRUE(vehicle().engineRunning);

    // Buckling up raises the count from 1 to 2, and the reminder's button and sound are gone
    // within the next few frames.
    g->seat();
    EXPECT_TRUE(playing("chair_sound"));
    EXPECT_EQ(g->belt_count, 2);
    frames(5);
    EXPECT_FALSE(shown(*g, "seat_belt_button"));
    EXPECT_FALSE(shown(*g, "seat_belt_sound"));

    g->startbus();  // stop: at once
    EXPECT_EQ(key("Control"), 0);
    EXPECT_FALSE(vehicle().engineRunning);
    EXPECT_TRUE(shown(*g, "start_button"));
    EXPECT_FALSE(shown(*g, "start_button2"));

    eng().prefs().setInt("Control", 4);  // a stored value the button does not know
    g->startbus();
    EXPECT_EQ(key("Control"), 4);
    EXPECT_EQ(g->belt_count, 2);
}

TEST_F(GameplayCabinTest, AStopWithinTwoSecondsCancelsThePendingStart) {
    g->startbus();
    advance(1.0);
    g->startbus();
    // The cancelled start was due one second into this wait, so an engine still off shows that it
    // never fired.
    advance(3.0);
    EXPECT_FALSE(vehicle().engineRunning);

    // Start, stop and start again: only the last start counts, two seconds after it.
    g->startbus();
    advance(0.5);
    g->startbus();
    advance(0.5);
    g->startbus();
    // The presses come at 0, 0.5 and 1.0 s. The first start would have fired at 2.0 s, the last is
    // due at 3.0 s, and the checks look at 2.5 and 3.1 s.
    advance(1.5);  // 2.5 s after the first start
    EXPECT_FALSE(vehicle().engineRunning);
    advance(0.6);
    EXPECT_TRUE(vehicle().engineRunning);
    EXPECT_EQ(key("Control"), 1);
}

TEST_F(GameplayCabinTest, GearButtonsSwapTheDisplayAndTheReverseGear) {
    // Reverse comes first so that the second pass has a changed display and gear to undo.
    for (bool backward : {true, false}) {
        SCOPED_TRACE(backward ? "downn" : "upp");
        if (backward)
            g->downn();
        else
            g->upp();
        EXPECT_EQ(shown(*g, "handbreak"), backward);
        EXPECT_EQ(shown(*g, "gas"), !backward);
        EXPECT_EQ(g->bt->interactable, !backward);
        EXPECT_EQ(vehicle().canReverse, backward);
        EXPECT_EQ(shown(*g, "down_ring"), backward);
        EXPECT_EQ(shown(*g, "up_ring"), !backward);
        EXPECT_EQ(shown(*g, "reverse_sound"), backward);
    }
}

TEST_F(GameplayCabinTest, IndicatorsHaveAKeyEachAndShareTheLamps) {
    // Packs the lamp state into one string: two digits for the left pair, two for the right pair
    // and one for the ticking sound.
    auto lamps = [&] {
        std::string s;
        for (const char* f :
             {"lft_ind_light", "left_ind_light", "rght_ind_light", "right_ind_light", "ind_sound"})
            s += shown(*g, f) ? '1' : '0';
        return s;
    };
    g->leftind();
    EXPECT_TRUE(playing("button_click"));
    EXPECT_EQ(lamps(), "11001");
    EXPECT_EQ(key("Controlleft"), 1);

    g->rightind();  // the right lamps light, the left go out, the left key stays on
    EXPECT_EQ(lamps(), "00111");
    EXPECT_EQ(key("Controlleft"), 1);
    EXPECT_EQ(key("Controlright"), 1);

    g->leftind();  // reads its own key, still 1: everything goes off
    EXPECT_EQ(lamps(), "00000");
    EXPECT_EQ(key("Controlleft"), 0);
    EXPECT_EQ(key("Controlright"), 1);

    // The right key is still 1 from its first press, so this press counts as switching off
    // although the lamps are already dark.
    g->rightind();
    EXPECT_EQ(lamps(), "00000");
    EXPECT_EQ(key("Controlright"), 0);

    eng().prefs().setInt("Controlleft", 3);
    // The click must come from this press: a number the indicator doesn't know still clicks, but
    // moves neither the lamps nor the key.
    stopSound("button_click");
    g->leftind();
    EXPECT_TRUE(playing("button_click"));
    EXPECT_EQ(lamps(), "00000");
    EXPECT_EQ(key("Controlleft"), 3);
}

TEST_F(GameplayCabinTest, HeadlightAndMirrorToggleByTheirKeys) {
    struct Case {
        const char* action;
        const char* key;
        const char* lit;    // shown while on
        const char* unlit;  // shown while off, or nullptr
    };
    const Case cases[] = {
        {"headlights", "Controlhead", "head_light", nullptr},
        {"mirror", "Controlmirror", "cam_cube", "video_cube"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // Three presses end with the object lit, which the check with an unknown key below depends
        // on.
        for (int expected : {1, 0, 1}) {
            stopSound("button_click");
            press(c.action);
            EXPECT_TRUE(playing("button_click"));
            EXPECT_EQ(key(c.key), expected);
            EXPECT_EQ(shown(*g, c.lit), expected == 1);
            if (c.unlit) {
                EXPECT_EQ(shown(*g, c.unlit), expected == 0);
            }
        }
        // With 2 stored, the press leaves both the key and the lit object as they were.
        eng().prefs().setInt(c.key, 2);
        press(c.action);
        EXPECT_EQ(key(c.key), 2);
        EXPECT_TRUE(shown(*g, c.lit));
    }
}

TEST_F(GameplayCabinTest, CameraSwitchChangesViewClockMirrorButtonAndEngineSound) {
    // The clock text starts off, so finding it on after the switch shows that the switch did it.
    g->time_txt->setEnabled(false);
    g->switchcamera();
    EXPECT_EQ(key("Controlcam"), 1);
    EXPECT_TRUE(shown(*g, "in_camera"));
    EXPECT_FALSE(shown(*g, "rc_camera"));
    EXPECT_TRUE(shown(*g, "mirror_button"));
    EXPECT_TRUE(g->time_txt->isEnabled());
    // Each view carries its own pitch and volume limits for the engine sound, so all four are
    // compared after a switch in either direction.
    EXPECT_FLOAT_EQ(vehicle().minEngineSoundPitch, 0.227f);
    EXPECT_FLOAT_EQ(vehicle().maxEngineSoundPitch, 1.27f);
    EXPECT_FLOAT_EQ(vehicle().minEngineSoundVolume, 0.05f);
    EXPECT_FLOAT_EQ(vehicle().maxEngineSoundVolume, 0.2f);

    g->switchcamera();
    EXPECT_EQ(key("Controlcam"), 0);
    EXPECT_TRUE(shown(*g, "rc_camera"));
    EXPECT_FALSE(shown(*g, "in_camera"));
    EXPECT_FALSE(shown(*g, "mirror_button"));
    EXPECT_FALSE(g->time_txt->isEnabled());
    EXPECT_FLOAT_EQ(vehicle().minEngineSoundPitch, 0.75f);
    EXPECT_FLOAT_EQ(vehicle().maxEngineSoundPitch, 1.75f);
    EXPECT_FLOAT_EQ(vehicle().minEngineSoundVolume, 1.143f);
    EXPECT_FLOAT_EQ(vehicle().maxEngineSoundVolume, 0.306f);

    // An unknown camera number must leave the outside view and its sound limits from the previous
    // press in place.
    eng().prefs().setInt("Controlcam", 2);
    g->switchcamera();
    EXPECT_TRUE(shown(*g, "rc_camera"));
    EXPECT_FLOAT_EQ(vehicle().minEngineSoundPitch, 0.75f);
}

TEST_F(GameplayCabinTest, ControlTypeStepsThroughWheelButtonsAndTilt) {
    using S = engine::ControlScheme;
    struct Case {
        int before;
        S schemeBefore;
        int after;
        S schemeAfter;
    };
    const Case cases[] = {
        {0, S::Tilt, 1, S::Wheel},
        {1, S::Wheel, 2, S::Buttons},
        {2, S::Buttons, 0, S::Tilt},
        {5, S::Buttons, 5, S::Buttons},  // a stored value outside the cycle changes nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("Controled " + std::to_string(c.before));
        eng().prefs().setInt("Controled", c.before);
        // The key and the scheme are set as a matching pair, because the press moves both. From 1
        // with Wheel, for example, it stores 2 and selects Buttons.
        settings_->controlScheme = c.schemeBefore;
        g->controlchange();
        EXPECT_EQ(key("Controled"), c.after);
        EXPECT_EQ(settings_->controlScheme, c.schemeAfter);
    }
    // Without the settings record the key does not move either: the two always change together.
    clear(*g, "rcc");
    eng().prefs().setInt("Controled", 1);
    // A successful press would have stored 2. The key staying at 1 shows that the missing record
    // is noticed before anything is saved.
    EXPECT_THROW(g->controlchange(), engine::MissingReference);
    EXPECT_EQ(key("Controled"), 1);
}

TEST_F(GameplayCabinTest, DoorAtABusStopBoardsForFifteenSecondsThenReleasesTheBus) {
    // The end of the boarding sequence picks the view from `Controlcam`, so both values are run.
    // The second pass reuses the same rig and so also needs the first to have reset it.
    for (int cam : {0, 1}) {
        SCOPED_TRACE("Controlcam " + std::to_string(cam));
        eng().prefs().setInt("Controlcam", cam);
        g->onTriggerEnter(tagged("start_parking"));
        // The stop trigger sets `door` to 2 and holds the bus. The long boarding sequence depends
        // on both, so the test gives up here if either is absent.
        ASSERT_EQ(g->door, 2);
        ASSERT_TRUE(body().isKinematic());
        g->dooranimation();
        EXPECT_FALSE(shown(*g, "arrow_door"));
        EXPECT_FALSE(shown(*g, "door_button"));
        EXPECT_TRUE(shown(*g, "door_sound"));
        EXPECT_TRUE(g->anim->isEnabled());
        EXPECT_TRUE(shown(*g, "arrow_door1"));
        EXPECT_TRUE(shown(*g, "door_camera"));
        EXPECT_TRUE(shown(*g, "way_p"));
        // The door animation ends two seconds after the press: it is still running at 1.9 s and
        // off at 2.1 s.
        advance(1.9);
        EXPECT_TRUE(g->anim->isEnabled());
        advance(0.2);
        EXPECT_FALSE(g->anim->isEnabled());  // the door is open, the passengers board
        // This brings the total to 14.9 s, just before the release; the next step reaches 15.1 s.
        advance(12.8);
        EXPECT_TRUE(body().isKinematic());
        EXPECT_EQ(g->door, 2);
        EXPECT_FALSE(g->cam_bt->interactable);
        advance(0.2);
        EXPECT_FALSE(body().isKinematic());
        EXPECT_TRUE(g->cam_bt->interactable);
        EXPECT_TRUE(g->born_bt->interactable);
        EXPECT_TRUE(shown(*g, "drive_safe_sound"));
        EXPECT_FALSE(shown(*g, "arrow_door1"));
        EXPECT_TRUE(shown(*g, "arrow_door2"));
        EXPECT_FALSE(shown(*g, "door_sound"));
        EXPECT_TRUE(shown(*g, "door_button"));
        EXPECT_EQ(shown(*g, "in_camera"), cam == 1);
        EXPECT_EQ(shown(*g, "rc_camera"), cam == 0);
        EXPECT_EQ(g->time_txt->isEnabled(), cam == 1);
        EXPECT_FALSE(shown(*g, "door_camera"));
        EXPECT_FALSE(shown(*g, "way_p"));
        // Back at 1, the door would again just swing on the next press, until another stop trigger
        // is entered.
        EXPECT_EQ(g->door, 1);
    }
}

TEST_F(GameplayCabinTest, DoorWhileDrivingOnlySwingsForTwoSeconds) {
    // No stop trigger was entered, so the press takes the short path: no door camera, no
    // passengers' way and no hold on the bus.
    g->dooranimation();
    EXPECT_FALSE(shown(*g, "door_camera"));
    EXPECT_FALSE(shown(*g, "way_p"));
    advance(1.9);
    EXPECT_TRUE(shown(*g, "door_sound"));
    advance(0.2);
    EXPECT_FALSE(shown(*g, "door_sound"));
    EXPECT_TRUE(shown(*g, "door_button"));
    EXPECT_FALSE(g->anim->isEnabled());
    EXPECT_TRUE(shown(*g, "rc_camera"));
    EXPECT_FALSE(body().isKinematic());
    EXPECT_EQ(g->door, 1);
}

TEST_F(GameplayCabinTest, ClockShowsTwelveHourTimeWithDayHalf) {
    struct Case {
        int h, m, s;
        const char* text;
    };
    const Case cases[] = {
        {0, 5, 9, "12:05:09 AM"},  {9, 30, 0, "09:30:00 AM"}, {11, 59, 59, "11:59:59 AM"},
        {12, 0, 0, "12:00:00 PM"}, {13, 7, 3, "01:07:03 PM"}, {23, 59, 59, "11:59:59 PM"},
    };
    // Hours wrap at twelve and zero is written as 12, so 0 becomes 12 AM, 12 becomes 12 PM and 13
    // becomes 01 PM.
    for (const Case& c : cases)
        EXPECT_EQ(gameplay::clockText(c.h, c.m, c.s), c.text);

    eng().clock().setLocal({2024, 5, 1, 14, 2, 3});
    frames(1);
    // The seconds are left out of the comparison, which covers the first six characters here and
    // the day half from position 8.
    EXPECT_EQ(g->time.substr(0, 6), "02:02:");  // the clock moves on with every frame
    EXPECT_EQ(g->time_txt->text, g->time);
    EXPECT_EQ(g->time.substr(8), " PM");
}

TEST_F(GameplayCabinTest, DashboardFollowsTheSpeedAndGear) {
    // Starting first stores `Control` as 1, so the button expected back at a standstill is
    // `start_button2`, the stop side of the pair.
    g->startbus();
    // Setting the velocity directly saves a long drive: 6 m/s x 3.6 = 21.6 km/h. Gears count from
    // zero, so second gear reads as 1.
    body().setVelocity({0, 0, -6});  // about 21 km/h: second gear
    frames(1);
    ASSERT_GT(vehicle().speed(), 5.0f);
    ASSERT_EQ(vehicle().currentGear(), 1);
    EXPECT_TRUE(shown(*g, "green"));
    EXPECT_TRUE(g->flip->isEnabled());
    EXPECT_FALSE(shown(*g, "start_button"));
    EXPECT_FALSE(shown(*g, "start_button2"));
    EXPECT_TRUE(shown(*g, "gear_sound"));
    // The brake sound depends on the speed: it plays here above 5, and the same call at a
    // standstill below must stay silent.
    g->breek();
    EXPECT_TRUE(playing("brake"));

    // Without this, the sound from the first braking could still be running at the final check.
    stopSound("brake");
    body().setVelocity({0, 0, 0});
    frames(1);
    ASSERT_LT(vehicle().speed(), 5.0f);
    EXPECT_FALSE(shown(*g, "green"));
    EXPECT_FALSE(g->flip->isEnabled());
    EXPECT_TRUE(shown(*g, "start_button2"));  // the engine is on: the stop button is back
    EXPECT_FALSE(shown(*g, "gear_sound"));    // first gear
    g->breek();
    EXPECT_FALSE(playing("brake"));
}

TEST_F(GameplayCabinTest, ChancesTextFollowsTheCountInParkingModeOnly) {
    // The dash is a placeholder that would reveal a write in pick mode. The mode is looked at on
    // every frame, so switching it to 2 is enough for the next frame to show the count.
    g->fail_txt->text = "-";
    g->fail_count = 2;
    frames(1);
    EXPECT_EQ(g->fail_txt->text, "-");
    mainmanu::formode = 2;
    frames(1);
    EXPECT_EQ(g->fail_txt->text, "2");
}

TEST_F(GameplayCabinTest, SmallButtons) {
    obj(*g, "re").transform().setPosition({7, 1, -3});
    g->re_born();
    // No frame runs between the press and the check, so physics can't shift the bus and exact
    // equality holds.
    EXPECT_EQ(bus_->transform().position(), glm::vec3(7, 1, -3));

    g->stoooooop();
    EXPECT_TRUE(comp<engine::NavigationMover>(*g, "stp").waiting);

    g->horndown();
    // The horn sounds from press to release, so both halves are checked.
    EXPECT_TRUE(playing("horn_sound"));
    g->hornup();
    EXPECT_FALSE(playing("horn_sound"));

    g->annucement();
    EXPECT_TRUE(playing("anu"));
}

}  // namespace
}  // namespace game
