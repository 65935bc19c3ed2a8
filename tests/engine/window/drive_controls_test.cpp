/*
 * Checks how keys, gamepad and pointer are merged into steering, throttle and brake. State is set
 * on a DriveControls, advance() moves the steering on by time and speed, and input() reads the
 * result for a control scheme. Pedals and pointer tilt answer at once, whereas keys and stick
 * steer only as time advances. No window or engine is created, so the tests set the time and speed
 * themselves.
 */
#if BUSLINE_HAS_WINDOW
#include "engine/window/drive_controls.h"

#include <gtest/gtest.h>

namespace {

using engine::ControlScheme;
using engine::window::DriveControls;
using engine::window::DriveKey;

// Frames of 1/60 s at a speed.
void hold(DriveControls& d, double seconds, float kmh = 0) {
    // Adding 0.5 rounds to the nearest frame: 0.3 s gives 18 frames even if the product falls just
    // short of 18.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i)
        d.advance(1.0 / 60.0, kmh);
}

TEST(DriveControls, KeysGiveFullThrottleAndBrakeAndTurnTheSteeringInAtASteadyRate) {
    DriveControls d;
    d.setKey(DriveKey::Gas, true);
    d.setKey(DriveKey::Left, true);
    auto in = d.input(ControlScheme::Wheel);
    EXPECT_EQ(in.throttle, 1.0f);
    EXPECT_EQ(in.brake, 0.0f);
    EXPECT_EQ(in.steer, 0.0f) << "a key press does not snap the steering over";
    hold(d, 0.5);
    EXPECT_NEAR(d.input(ControlScheme::Wheel).steer, -0.5f, 0.02f) << "half lock after half a second";
    hold(d, 0.5);
    EXPECT_NEAR(d.input(ControlScheme::Wheel).steer, -1.0f, 0.02f) << "full lock after about a second";
    hold(d, 1.0);
    EXPECT_EQ(d.input(ControlScheme::Wheel).steer, -1.0f) << "and no further";

    d.setKey(DriveKey::Left, false);
    hold(d, 0.25);
    // From full lock a quarter of a second takes off half, so the steering returns twice as fast
    // as it turns in.
    EXPECT_NEAR(d.input(ControlScheme::Wheel).steer, -0.5f, 0.02f) << "released, it eases back";
    // Makes 0.55 s in all, a little more than the way back needs; the steering must stop at
    // exactly zero and not swing past it.
    hold(d, 0.3);
    EXPECT_EQ(d.input(ControlScheme::Wheel).steer, 0.0f) << "to straight ahead";

    d.setKey(DriveKey::Right, true);
    d.setKey(DriveKey::Left, true);
    hold(d, 0.5);
    EXPECT_EQ(d.input(ControlScheme::Wheel).steer, 0.0f) << "both ways at once cancel";
    // The gas key has been down since the start, so the throttle really falls from 1 to 0 here.
    d.releaseKeys();
    in = d.input(ControlScheme::Wheel);
    EXPECT_EQ(in.throttle, 0.0f);
    EXPECT_EQ(in.steer, 0.0f);
}

TEST(DriveControls, SteeringIsGentlerAtSpeed) {
    struct Case {
        // The reach is full up to 15 km/h and 0.4 from 60 on. Halfway, at 37.5, it is 1 - 0.6 / 2
        // = 0.7. The last case shows that rolling backwards counts by its absolute speed.
        float kmh, reach;
    } cases[] = {{0, 1.0f}, {15, 1.0f}, {37.5f, 0.7f}, {60, 0.4f}, {100, 0.4f}, {-60, 0.4f}};
    for (const Case& c : cases) {
        DriveControls d;
        d.setKey(DriveKey::Right, true);
        hold(d, 2.0, c.kmh);
        EXPECT_NEAR(d.input(ControlScheme::Wheel).steer, c.reach, 1e-4f) << c.kmh << " km/h";
    }
    // Speeding up while turned in brings the steering back to what the speed allows.
    DriveControls d;
    d.setKey(DriveKey::Left, true);
    hold(d, 1.0, 0);
    // The key is still down, yet the lock has to come back from 1 to 0.4.
    hold(d, 0.5, 60);
    EXPECT_NEAR(d.input(ControlScheme::Wheel).steer, -0.4f, 1e-4f);
}

TEST(DriveControls, InTheReverseGearTheGasKeyBacksUpAndTheBrakeKeyStops) {
    struct Case {
        bool gas, brake;
        float forwardKmh;
        float throttle, brakeInput;
        const char* what;
    } cases[] = {
        {true, false, 0, 0, 1, "W at a standstill holds the controller's brake: it backs up"},
        {true, false, -5, 0, 1, "W keeps backing up"},
        {true, false, 8, 0, 1, "W brakes a bus still rolling forwards"},
        {false, true, -5, 1, 0, "S stops a bus rolling back (the controller's gas does)"},
        {false, true, 8, 0, 1, "S brakes a bus rolling forwards"},
        {false, true, 0, 0, 0, "S at a standstill does not back up"},
    };
    for (const Case& c : cases) {
        DriveControls d;
        d.setKey(DriveKey::Gas, c.gas);
        d.setKey(DriveKey::Brake, c.brake);
        auto in = d.input(ControlScheme::Wheel, true, c.forwardKmh);
        EXPECT_EQ(in.throttle, c.throttle) << c.what;
        EXPECT_EQ(in.brake, c.brakeInput) << c.what;
        // The same keys and speed without reverse: each pedal goes straight through and the speed
        // has no say.
        auto forward = d.input(ControlScheme::Wheel, false, c.forwardKmh);
        EXPECT_EQ(forward.throttle, c.gas ? 1.0f : 0.0f) << "in drive W is the gas";
        EXPECT_EQ(forward.brake, c.brake ? 1.0f : 0.0f) << "in drive S is the brake";
    }
}

TEST(DriveControls, GamepadAxesHaveADeadZoneAndTheStrongerInputWins) {
    DriveControls d;
    d.setGamepad(0.1f, 0.1f, 0.05f);
    hold(d, 1.0);
    auto rest = d.input(ControlScheme::Buttons);
    EXPECT_EQ(rest.steer, 0.0f);
    EXPECT_EQ(rest.throttle, 0.0f);
    // The trigger value fits a dead zone of 0.15 with the rest stretched to the full range: (0.575
    // - 0.15) / 0.85 = 0.5.
    d.setGamepad(1.0f, 0.575f, 0.0f);
    hold(d, 0.5);
    EXPECT_NEAR(d.input(ControlScheme::Buttons).steer, 0.5f, 0.02f) << "the stick turns in at the same rate";
    hold(d, 0.6);
    auto in = d.input(ControlScheme::Buttons);
    EXPECT_FLOAT_EQ(in.steer, 1.0f);
    EXPECT_NEAR(in.throttle, 0.5f, 1e-5f);
    d.setKey(DriveKey::Gas, true);
    EXPECT_EQ(d.input(ControlScheme::Buttons).throttle, 1.0f);
    d.setKey(DriveKey::Left, true);
    // The stick is still fully right, so the steering has to cross the whole range from 1 to -1
    // against it.
    hold(d, 3.0);
    EXPECT_EQ(d.input(ControlScheme::Buttons).steer, -1.0f) << "keys before the stick";
}

TEST(DriveControls, ThePointerTiltsOnlyUnderTheTiltScheme) {
    DriveControls d;
    d.setPointer(0.9f);
    EXPECT_EQ(d.input(ControlScheme::Wheel).steer, 0.0f);
    EXPECT_EQ(d.input(ControlScheme::Buttons).steer, 0.0f);
    // The pointer runs from 0 to 1 across the window, so 0.9 lies 0.8 of the way from the middle
    // to the edge. No time is advanced: tilt is not eased in like the keys.
    float tilt = d.input(ControlScheme::Tilt).steer;
    EXPECT_GT(tilt, 0.7f);
    EXPECT_LT(tilt, 0.9f);
    d.setPointer(0.51f);
    EXPECT_EQ(d.input(ControlScheme::Tilt).steer, 0.0f) << "the middle of the window is straight ahead";
    d.setPointer(0.0f);
    EXPECT_EQ(d.input(ControlScheme::Tilt).steer, -1.0f);
    d.setPointer(std::nullopt);
    EXPECT_EQ(d.input(ControlScheme::Tilt).steer, 0.0f) << "outside the window";
}

}  // namespace
#endif
