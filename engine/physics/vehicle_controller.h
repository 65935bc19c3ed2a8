// The player bus's vehicle controller: a raycast vehicle on the bus's Rigidbody with an engine that can
// be started and stopped, an automatic five-speed gearbox, brakes, steering, turbo and engine sound.
//
// Inputs: the on-screen gas and brake pedals, the on-screen steering (a steering wheel, or left/right
// buttons, as the shared settings' control scheme says; tilt steering comes from the device through the
// drive input) and the drive input (keyboard, gamepad, the runner's `drive`). The stronger of pedal and
// drive input wins.
//
// Driving backwards works as on phones: while `canReverse` is set and the bus is nearly stopped, holding
// the brake drives it backwards (in gear 0); without it the brake only brakes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/audio.h"
#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;
struct VehicleRecord;

enum class ControlScheme { Wheel, Buttons, Tilt };
enum class SpeedUnit { Kmh, Mph };

inline constexpr float kKmhPerMph = 1.609344f;

// The shared settings of every vehicle controller (an asset, declared in content/assets).
class VehicleSettings : public Asset {
public:
    using ControlScheme = engine::ControlScheme;
    using SpeedUnit = engine::SpeedUnit;
    ControlScheme controlScheme = ControlScheme::Wheel;
    SpeedUnit speedUnit = SpeedUnit::Kmh;
    static void reflect(TypeBuilder<VehicleSettings>& t);
};

// A UI button that is held rather than clicked. `pressed` follows the press and release of a Button on
// the same object (the window build and the runner's `tap` press it); a script may clear it, and it stays
// clear until the next press.
class HoldButton : public Component {
public:
    bool pressed = false;
    void press() { pressed = true; }
    void release() { pressed = false; }
    void onUpdate() override;
    void onDisable() override;
    static void reflect(TypeBuilder<HoldButton>& t);

private:
    bool buttonWasDown_ = false;
};

class PedalButton : public HoldButton {
public:
    static void reflect(TypeBuilder<PedalButton>&) {}
};

// Left (-1) or right (+1) steering for the touch-button control scheme.
class SteerButton : public HoldButton {
public:
    int direction = 1;
    static void reflect(TypeBuilder<SteerButton>& t);
};

// The on-screen steering wheel: a drag turns it; let go, it turns back to the centre.
class SteeringWheel : public Component {
public:
    float maxAngle = 270.0f;     // degrees either way
    float returnSpeed = 540.0f;  // degrees per second back to the centre when released
    float angle = 0.0f;          // degrees, negative to the left

    // A drag by the player: holds the wheel at `degrees` (clamped) until released.
    void drag(float degrees);
    void turnBy(float degrees) { drag(angle + degrees); }
    void release() { held_ = false; }
    bool held() const { return held_; }
    // -1 (full left) .. 1 (full right).
    float steer() const { return maxAngle > 0 ? angle / maxAngle : 0.0f; }

    void onUpdate() override;
    void onDisable() override { held_ = false; }
    static void reflect(TypeBuilder<SteeringWheel>& t);

private:
    bool held_ = false;
};

class VehicleController : public Component {
public:
    // ---- what the game scripts read and write ----
    bool engineRunning = false;  // no drive force while off
    bool canReverse = false;     // holding the brake when nearly stopped drives backwards
    bool turbo = false;          // extra pull and a little more top speed
    float minEngineSoundPitch = 0.8f;
    float maxEngineSoundPitch = 1.6f;
    float minEngineSoundVolume = 0.35f;
    float maxEngineSoundVolume = 1.0f;
    Ref<PedalButton> gasPedal;
    Ref<PedalButton> brakePedal;
    Ref<SteeringWheel> steeringWheel;
    Ref<SteerButton> steerLeft;
    Ref<SteerButton> steerRight;
    Ref<AudioSource> engineSound;
    Ref<VehicleSettings> settings;

    // ---- the bus itself (a 12 t city bus by default) ----
    float topSpeed = 70.0f;         // km/h, forward
    float reverseTopSpeed = 15.0f;  // km/h
    float engineForce = 21000.0f;   // N at the wheels in first gear
    float brakeForce = 80000.0f;    // N, all wheels together
    float maxSteerAngle = 35.0f;    // degrees at walking pace; less at speed
    float steerSpeed = 2.5f;        // steering travel per second (full lock is 1)
    float wheelRadius = 0.5f;
    float wheelBase = 6.0f;                   // front to rear axle, metres
    float trackWidth = 2.1f;                  // left to right wheel, metres
    glm::vec3 axleOffset{0.0f, -0.6f, 0.0f};  // centre of the axles from the object's origin
    float suspensionRestLength = 0.45f;
    float suspensionStiffness = 22.0f;
    float rollInfluence = 0.03f;  // how much cornering forces roll the bus; low so it does not tip
    // Visual wheels (front left, front right, rear left, rear right); spun and steered, optional.
    std::vector<Ref<SceneObject>> wheelModels;

    ~VehicleController() override;

    // The automatic gearbox's current forward gear: 0 (first) to 4 (fifth). Reversing is gear 0.
    int currentGear() const { return gear_; }
    static constexpr int kGears = 5;
    bool reversing() const { return reversing_; }
    // Speed along the road (the body's velocity less its part along the bus's up axis), in the
    // settings' unit (km/h when there are no settings); never negative.
    float speed() const;
    // Signed speed along the bus's forward axis, km/h (negative backwards).
    float forwardSpeedKmh() const { return forwardKmh_; }
    // Engine speed from idle (0) to the top of the gear (1), which drives the engine sound.
    float engineLoad() const { return rpm_; }
    // The inputs of the last physics step, 0..1 (steer -1..1).
    float throttleInput() const { return throttle_; }
    float brakeInput() const { return brake_; }
    float steerInput() const { return steer_; }
    bool grounded() const;

    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;
    static void reflect(TypeBuilder<VehicleController>& t);

private:
    friend class PhysicsWorld;
    // Called by the physics world before and after each fixed step.
    void beforeStep(double dt);
    void afterStep(double dt);
    void readInputs(float& throttle, float& brake, float& steer) const;
    void updateGear(float kmh);
    void updateSound();

    PhysicsWorld* physics_ = nullptr;
    VehicleRecord* record_ = nullptr;
    int gear_ = 0;
    bool reversing_ = false;
    float forwardKmh_ = 0;
    float groundKmh_ = 0;
    float rpm_ = 0;
    float throttle_ = 0, brake_ = 0, steer_ = 0;
    float steerAngle_ = 0;  // smoothed steering, -1..1
    float wheelSpin_ = 0;   // degrees, for the visual wheels
};

}  // namespace engine
