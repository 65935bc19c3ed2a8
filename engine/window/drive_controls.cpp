#include "engine/window/drive_controls.h"

#include <algorithm>
#include <cmath>

namespace engine::window {

namespace {

// Rescales what lies outside the dead zone to the full range, so steering starts gently at its edge.
float pastDeadZone(float v, float zone) {
    float a = std::abs(v);
    if (a <= zone) return 0.0f;
    return std::copysign(std::min(1.0f, (a - zone) / (1.0f - zone)), v);
}

}  // namespace

void DriveControls::setKey(DriveKey key, bool down) {
    switch (key) {
        case DriveKey::Gas:
            gas_ = down;
            break;
        case DriveKey::Brake:
            brake_ = down;
            break;
        case DriveKey::Left:
            left_ = down;
            break;
        case DriveKey::Right:
            right_ = down;
            break;
    }
}

void DriveControls::releaseKeys() {
    gas_ = brake_ = left_ = right_ = false;
}

void DriveControls::setGamepad(float stickX, float rightTrigger, float leftTrigger) {
    stick_ = pastDeadZone(std::clamp(stickX, -1.0f, 1.0f), kStickDeadZone);
    throttle_ = pastDeadZone(std::clamp(rightTrigger, 0.0f, 1.0f), kStickDeadZone);
    brakeTrigger_ = pastDeadZone(std::clamp(leftTrigger, 0.0f, 1.0f), kStickDeadZone);
}

DriveInput DriveControls::input(ControlScheme scheme) const {
    DriveInput in;
    in.throttle = std::max(gas_ ? 1.0f : 0.0f, throttle_);
    in.brake = std::max(brake_ ? 1.0f : 0.0f, brakeTrigger_);
    float keys = (right_ ? 1.0f : 0.0f) - (left_ ? 1.0f : 0.0f);
    if (keys != 0) {
        in.steer = keys;
    } else if (stick_ != 0) {
        in.steer = stick_;
    } else if (scheme == ControlScheme::Tilt && pointer_) {
        in.steer = pastDeadZone(std::clamp(*pointer_ * 2.0f - 1.0f, -1.0f, 1.0f), kTiltDeadZone);
    }
    return in;
}

}  // namespace engine::window
