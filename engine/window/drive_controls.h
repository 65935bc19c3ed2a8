// The bus's drive input from the desktop: the keyboard (arrows or WASD), a gamepad (left stick, triggers)
// and tilt steering, which on a phone comes from the device's tilt and here from the mouse's position
// across the window or the gamepad's stick, used when the vehicle settings choose the tilt scheme.
// Keyboard and gamepad steer in every scheme; the on-screen wheel and buttons are the vehicle
// controller's own inputs.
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

    // The drive input for this frame under the given control scheme.
    DriveInput input(ControlScheme scheme) const;

    static constexpr float kStickDeadZone = 0.15f;
    static constexpr float kTiltDeadZone = 0.06f;

private:
    bool gas_ = false, brake_ = false, left_ = false, right_ = false;
    float stick_ = 0, throttle_ = 0, brakeTrigger_ = 0;
    std::optional<float> pointer_;
};

}  // namespace engine::window
