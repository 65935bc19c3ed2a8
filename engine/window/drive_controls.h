// The bus's drive input from the desktop: the keyboard (arrows or WASD), a gamepad (left stick, triggers)
// and tilt steering, which on a phone comes from the device's tilt and here from the mouse's position
// across the window or the gamepad's stick, used when the vehicle settings choose the tilt scheme.
// Keyboard and gamepad steer in every scheme; the on-screen wheel and buttons are the vehicle
// controller's own inputs.
//
// Keys and the stick do not snap the steering over: they turn it in at a steady rate, reaching full lock
// after about a second of holding, and let it ease back to straight when released, as hands on a wheel
// do. At speed they turn less far, so a tap of a key at 50 km/h is a lane change, not a U-turn. Where
// the on-screen wheel is shown the session turns it by this same steering, so the player sees it.
#pragma once

#include <optional>

#include "engine/core/input.h"
#include "engine/physics/vehicle_controller.h"

namespace engine::window {

enum class DriveKey { Gas, Brake, Left, Right };

class DriveControls {
public:
    void setKey(DriveKey key, bool down);
    void releaseKeys();
    // Gamepad axes: stick -1..1, triggers 0..1; values inside the dead zone count as rest.
    void setGamepad(float stickX, float rightTrigger, float leftTrigger);
    // The pointer's place across the window, 0 (left edge) to 1 (right edge); unset outside the window.
    void setPointer(std::optional<float> across) { pointer_ = across; }

    // Moves the key and stick steering on by one frame of `seconds` at the bus's speed (km/h).
    void advance(double seconds, float speedKmh);
    // The drive input for this frame under the given control scheme. In the reverse gear the vehicle
    // controller backs the bus up while the brake is held at a standstill, and its gas stops a bus that
    // rolls back: there the gas key and trigger give the brake input (back up, or brake a bus still
    // rolling forwards) and the brake key and trigger stop the bus whichever way it rolls, so W still
    // goes and S still stops. `forwardKmh` is the bus's signed speed.
    DriveInput input(ControlScheme scheme, bool reverseGear = false, float forwardKmh = 0) const;
    // The steering that keys and the stick give now, -1..1 (eased in, eased back).
    float handSteering() const { return steer_; }
    // How far keys and the stick may turn at a speed: full lock at walking pace, less when fast.
    static float reachAt(float speedKmh);

    static constexpr float kTurnInPerSecond = 1.0f;  // full lock after about a second of holding
    static constexpr float kEaseBackPerSecond = 2.0f;
    static constexpr float kGentleFromKmh = 15.0f;
    static constexpr float kGentlestKmh = 60.0f;
    static constexpr float kReachAtSpeed = 0.4f;  // of full lock, from kGentlestKmh on
    static constexpr float kRollingKmh = 1.0f;    // slower than this the bus stands

    static constexpr float kStickDeadZone = 0.15f;
    static constexpr float kTiltDeadZone = 0.06f;

private:
    bool gas_ = false, brake_ = false, left_ = false, right_ = false;
    float stick_ = 0, throttle_ = 0, brakeTrigger_ = 0;
    float steer_ = 0;  // the eased steering of keys and stick
    std::optional<float> pointer_;
};

}  // namespace engine::window
