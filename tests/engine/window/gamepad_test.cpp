#if BUSLINE_HAS_WINDOW
// A gamepad in the window build, through SDL's virtual joystick (so no device is needed): the left stick
// turns the on-screen wheel at the steady rate of the keys and lets it ease back, the triggers are gas
// and brake, and a button works the action of its control in the key table.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/physics/vehicle_controller.h"
#include "engine/window/game_window.h"
#include "game/menus/LevelSelection.h"
#include "game/menus/mainmanu.h"

namespace test::window {
namespace {

class GamepadTest : public GameWindowTest {
protected:
    GamepadTest() : GameWindowTest("window-gamepad") {}

    void SetUp() override {
        GameWindowTest::SetUp();
        ASSERT_TRUE(playUntil([&] { return inScene("loading"); }, 30));
        // SDL ignores a pad while no window of the program has the keyboard focus, and an offscreen
        // window never gets it: here the pad counts as the player's.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        SDL_VirtualJoystickDesc pad{};
        pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        pad.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        pad.naxes = SDL_CONTROLLER_AXIS_MAX;
        pad.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        // Every axis and button of a standard pad, in SDL's own order, so its mapping is the standard one.
        pad.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        pad.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
        pad.name = "Busline test pad";
        device_ = SDL_JoystickAttachVirtualEx(&pad);
        ASSERT_GE(device_, 0) << SDL_GetError();
        stick_ = SDL_JoystickOpen(device_);
        ASSERT_NE(stick_, nullptr) << SDL_GetError();
        // A trigger at rest is at the bottom of the axis, not in its middle.
        axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_JOYSTICK_AXIS_MIN);
        axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MIN);

        game::mainmanu::forbus = 1;
        game::LevelSelection::Levelno = 1;
        engine_->loadSceneNow("gameplay 8");
        wait(3);
        ASSERT_TRUE(logged("window: gamepad Busline test pad")) << "the window opened the pad";
    }
    void TearDown() override {
        if (stick_) SDL_JoystickClose(stick_);
        if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
        SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
        GameWindowTest::TearDown();
    }

    void axis(SDL_GameControllerAxis a, Sint16 value) { SDL_JoystickSetVirtualAxis(stick_, a, value); }
    void button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(stick_, b, down ? 1 : 0);
        frame();
    }
    void tap(SDL_GameControllerButton b) {
        button(b, true);
        button(b, false);
    }
    void wait(double seconds) {
        playUntil([] { return false; }, seconds);
    }
    bool logged(const std::string& text) const {
        for (const auto& line : engine_->log().lines())
            if (line.text.find(text) != std::string::npos) return true;
        return false;
    }
    bool active(const std::string& path) {
        auto* o = engine_->world().find(path);
        return o && o->activeInHierarchy();
    }
    engine::VehicleController& vehicle() {
        return *engine_->world().find("Bus")->getComponent<engine::VehicleController>();
    }
    float wheel() { return vehicle().steeringWheel->angle; }

    int device_ = -1;
    SDL_Joystick* stick_ = nullptr;
};

TEST_F(GamepadTest, TheLeftStickTurnsTheOnScreenWheelAtTheSteadyRateAndLetsItEaseBack) {
    const float lock = vehicle().steeringWheel->maxAngle;
    const float tolerance = lock * 0.03f;  // a frame or two of turning
    axis(SDL_CONTROLLER_AXIS_LEFTX, SDL_JOYSTICK_AXIS_MAX);
    wait(0.25);
    EXPECT_NEAR(wheel(), 0.25f * lock, tolerance);
    wait(0.25);
    EXPECT_NEAR(wheel(), 0.5f * lock, tolerance) << "a steady rate: full lock after about a second";
    wait(0.75);
    EXPECT_NEAR(wheel(), lock, 1e-3);
    axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    wait(0.25);
    EXPECT_NEAR(wheel(), 0.5f * lock, tolerance) << "easing back twice as fast";
    wait(0.5);
    EXPECT_EQ(wheel(), 0.0f);
    // Half a stick to the left turns half as far, the other way.
    axis(SDL_CONTROLLER_AXIS_LEFTX, SDL_JOYSTICK_AXIS_MIN / 2);
    wait(1.5);
    EXPECT_LT(wheel(), -0.3f * lock);
    EXPECT_GT(wheel(), -0.6f * lock);
}

TEST_F(GamepadTest, ButtonsWorkTheirControlsAndTheTriggersAreGasAndBrake) {
    tap(SDL_CONTROLLER_BUTTON_A);  // the engine control
    ASSERT_TRUE(vehicle().engineRunning);
    EXPECT_FALSE(active("Canvas/HUD/EngineStart"));
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MAX);
    wait(2.0);
    EXPECT_GT(vehicle().forwardSpeedKmh(), 5.0f) << "the right trigger is the gas";
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MIN);
    axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_JOYSTICK_AXIS_MAX);
    wait(3.0);
    EXPECT_LT(vehicle().speed(), 1.0f) << "the left trigger is the brake";
    axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_JOYSTICK_AXIS_MIN);

    tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);  // the reverse gear
    EXPECT_TRUE(vehicle().canReverse);
    EXPECT_TRUE(active("Canvas/HUD/ReverseLamp"));
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MAX);
    wait(1.5);
    EXPECT_LT(vehicle().forwardSpeedKmh(), -1.0f)
        << "in the reverse gear the gas backs the bus up, as W does";
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MIN);
    tap(SDL_CONTROLLER_BUTTON_DPAD_UP);  // the drive gear
    EXPECT_FALSE(vehicle().canReverse);

    button(SDL_CONTROLLER_BUTTON_X, true);  // the horn, held
    EXPECT_TRUE(engine_->world().find("Bus/Horn")->getComponent<engine::AudioSource>()->isPlaying());
    button(SDL_CONTROLLER_BUTTON_X, false);
    EXPECT_FALSE(engine_->world().find("Bus/Horn")->getComponent<engine::AudioSource>()->isPlaying());
}

}  // namespace
}  // namespace test::window
#endif
