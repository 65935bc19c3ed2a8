/*
 * Turns key, gamepad and pointer state into the vehicle's throttle, brake and steering. The
 * setters only record what is held; advance() then eases steer_ towards it once a frame, and
 * input() reads the result without changing anything. The throttle and brake are not eased.
 */
#include "engine/window/drive_controls.h"

#include <algorithm>
#include <cmath>

namespace engine::window {

namespace {

// Rescales what lies outside the dead zone to the full range, so steering starts gently at its edge.
float pastDeadZone(float v, float zone) {
    // With a zone of 0.15, 0.575 gives (0.575 - 0.15) / 0.85 = 0.5.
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
    steer_ = 0;
}

float DriveControls::reachAt(float speedKmh) {
    // At 37.5 km/h t is 0.5 and the reach 1 - 0.6 * 0.5 = 0.7.
    float t = std::clamp((std::abs(speedKmh) - kGentleFromKmh) / (kGentlestKmh - kGentleFromKmh), 0.0f, 1.0f);
    return 1.0f + (kReachAtSpeed - 1.0f) * t;
}

void DriveControls::advance(double seconds, float speedKmh) {
    float keys = (right_ ? 1.0f : 0.0f) - (left_ ? 1.0f : 0.0f);
    // Both keys held cancel out, and the stick then counts.
    float wanted = (keys != 0 ? keys : stick_) * reachAt(speedKmh);
    float dt = static_cast<float>(std::max(0.0, seconds));
    // Turning in goes at the steady rate; letting go (or turning the other way) eases back faster.
    bool easingBack = std::abs(wanted) < std::abs(steer_) || wanted * steer_ < 0;
    float rate = easingBack ? kEaseBackPerSecond : kTurnInPerSecond;
    // The last step lands exactly on the target, so released steering reaches a true 0, which
    // input() tests for.
    steer_ += std::clamp(wanted - steer_, -rate * dt, rate * dt);
}

void DriveControls::setGamepad(float stickX, float rightTrigger, float leftTrigger) {
    stick_ = pastDeadZone(std::clamp(stickX, -1.0f, 1.0f), kStickDeadZone);
    throttle_ = pastDeadZone(std::clamp(rightTrigger, 0.0f, 1.0f), kStickDeadZone);
    brakeTrigger_ = pastDeadZone(std::clamp(leftTrigger, 0.0f, 1.0f), kStickDeadZone);
}

DriveInput DriveControls::input(ControlScheme scheme, bool reverseGear, float forwardKmh) const {
    DriveInput in;
    float go = std::max(gas_ ? 1.0f : 0.0f, throttle_);
    float stop = std::max(brake_ ? 1.0f : 0.0f, brakeTrigger_);
    if (!reverseGear) {
        in.throttle = go;
        in.brake = stop;
    } else {
        // Within kRollingKmh of standstill the brake key gives no input, since the brake would
        // back the bus up.
        in.brake = go;
        if (forwardKmh < -kRollingKmh) {
            in.throttle = stop;  // the gas is what stops a bus rolling back
        } else if (forwardKmh > kRollingKmh) {
            in.brake = std::max(in.brake, stop);
        }
    }
    // Tilt waits until the hand steering has eased back fully.
    bool hands = left_ || right_ || stick_ != 0 || steer_ != 0;
    if (hands) {
        in.steer = steer_;
    } else if (scheme == ControlScheme::Tilt && pointer_) {
        in.steer = pastDeadZone(std::clamp(*pointer_ * 2.0f - 1.0f, -1.0f, 1.0f), kTiltDeadZone);
    }
    return in;
}

}  // namespace engine::window
