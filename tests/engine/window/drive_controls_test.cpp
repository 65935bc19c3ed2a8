#if BUSLINE_HAS_WINDOW
#include "engine/window/drive_controls.h"

#include <gtest/gtest.h>

namespace {

using engine::ControlScheme;
using engine::window::DriveControls;
using engine::window::DriveKey;

TEST(DriveControls, KeysGiveFullThrottleBrakeAndSteering) {
    DriveControls d;
    d.setKey(DriveKey::Gas, true);
    d.setKey(DriveKey::Left, true);
    auto in = d.input(ControlScheme::Wheel);
    EXPECT_EQ(in.throttle, 1.0f);
    EXPECT_EQ(in.brake, 0.0f);
    EXPECT_EQ(in.steer, -1.0f);
    d.setKey(DriveKey::Right, true);
    EXPECT_EQ(d.input(ControlScheme::Wheel).steer, 0.0f) << "both ways at once cancel";
    d.releaseKeys();
    in = d.input(ControlScheme::Wheel);
    EXPECT_EQ(in.throttle, 0.0f);
    EXPECT_EQ(in.steer, 0.0f);
}

TEST(DriveControls, GamepadAxesHaveADeadZoneAndTheStrongerInputWins) {
    DriveControls d;
    d.setGamepad(0.1f, 0.1f, 0.05f);
    auto rest = d.input(ControlScheme::Buttons);
    EXPECT_EQ(rest.steer, 0.0f);
    EXPECT_EQ(rest.throttle, 0.0f);
    d.setGamepad(1.0f, 0.575f, 0.0f);
    auto in = d.input(ControlScheme::Buttons);
    EXPECT_FLOAT_EQ(in.steer, 1.0f);
    EXPECT_NEAR(in.throttle, 0.5f, 1e-5f);
    d.setKey(DriveKey::Gas, true);
    EXPECT_EQ(d.input(ControlScheme::Buttons).throttle, 1.0f);
    d.setKey(DriveKey::Left, true);
    EXPECT_EQ(d.input(ControlScheme::Buttons).steer, -1.0f) << "keys before the stick";
}

TEST(DriveControls, ThePointerTiltsOnlyUnderTheTiltScheme) {
    DriveControls d;
    d.setPointer(0.9f);
    EXPECT_EQ(d.input(ControlScheme::Wheel).steer, 0.0f);
    EXPECT_EQ(d.input(ControlScheme::Buttons).steer, 0.0f);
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
