#include "engine/physics/vehicle_controller.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/ui.h"

namespace engine {

namespace {

// The gearbox shifts up at these fractions of the top speed and down a little below them, so that it
// does not hunt between two gears at a steady speed.
constexpr std::array<float, VehicleController::kGears - 1> kShiftUp = {0.2f, 0.4f, 0.6f, 0.8f};
constexpr float kShiftHysteresisKmh = 4.0f;
// Pull of each gear relative to first.
constexpr std::array<float, VehicleController::kGears> kGearPull = {1.0f, 0.75f, 0.58f, 0.46f, 0.38f};
constexpr float kTurboPull = 1.5f;
constexpr float kTurboTopSpeed = 1.15f;
constexpr float kReversePull = 0.6f;
// Below this the bus counts as stopped: the brake may start reversing, and the bus holds still.
constexpr float kNearlyStoppedKmh = 1.5f;
constexpr float kRollingResistance = 0.012f;  // of the weight
constexpr float kEngineBraking = 0.02f;       // of the weight, engine running, foot off the gas
constexpr float kDragArea = 2.6f;             // half air density x drag coefficient x frontal area
constexpr float kGravity = 9.81f;
constexpr float kMaxCorneringAcceleration = 0.4f * kGravity;

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// Full pull up to 95 % of the limit, fading to nothing at it.
float limiter(float kmh, float limit) {
    if (limit <= 0) return 0;
    return clamp01((limit - kmh) / (limit * 0.05f));
}

}  // namespace

// ---- settings and on-screen controls ----

void VehicleSettings::reflect(TypeBuilder<VehicleSettings>& t) {
    t.field("controlScheme", &VehicleSettings::controlScheme, {"wheel", "buttons", "tilt"})
        .field("speedUnit", &VehicleSettings::speedUnit, {"kmh", "mph"});
}

void HoldButton::onUpdate() {
    // Follows the edges of the button's own press, so a script that clears `pressed` wins until the
    // player presses again.
    auto* button = object().getComponent<Button>();
    if (!button) return;
    bool down = button->pressed();
    if (down && !buttonWasDown_) pressed = true;
    if (!down && buttonWasDown_) pressed = false;
    buttonWasDown_ = down;
}

void HoldButton::onDisable() {
    // A hidden pedal cannot stay held.
    pressed = false;
    buttonWasDown_ = false;
}

void HoldButton::reflect(TypeBuilder<HoldButton>& t) {
    t.field("pressed", &HoldButton::pressed);
}

void SteerButton::reflect(TypeBuilder<SteerButton>& t) {
    t.field("direction", &SteerButton::direction);
}

void SteeringWheel::drag(float degrees) {
    angle = std::clamp(degrees, -maxAngle, maxAngle);
    held_ = true;
}

void SteeringWheel::onUpdate() {
    if (held_) return;
    float step = returnSpeed * float(engine().time().delta());
    if (std::abs(angle) <= step) {
        angle = 0;
    } else {
        angle -= std::copysign(step, angle);
    }
}

void SteeringWheel::reflect(TypeBuilder<SteeringWheel>& t) {
    t.field("maxAngle", &SteeringWheel::maxAngle)
        .field("returnSpeed", &SteeringWheel::returnSpeed)
        .field("angle", &SteeringWheel::angle);
}

// ---- the controller ----

VehicleController::~VehicleController() {
    if (physics_) physics_->removeVehicle(*this);
}

void VehicleController::onEnable() {
    if (auto* physics = PhysicsWorld::of(engine())) physics->addVehicle(*this);
}

void VehicleController::onDisable() {
    if (physics_) physics_->removeVehicle(*this);
    if (auto* sound = engineSound.get(); sound && sound->isPlaying()) sound->stop();
    throttle_ = brake_ = steer_ = 0;
}

float VehicleController::speed() const {
    float kmh = groundKmh_;
    if (auto* s = settings.get(); s && s->speedUnit == SpeedUnit::Mph) return kmh / kKmhPerMph;
    return kmh;
}

bool VehicleController::grounded() const {
    if (!record_ || !record_->vehicle) return false;
    for (int i = 0; i < record_->vehicle->getNumWheels(); ++i)
        if (record_->vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact) return true;
    return false;
}

void VehicleController::readInputs(float& throttle, float& brake, float& steer) const {
    const DriveInput& drive = engine().input().drive();
    auto held = [](const auto& ref) {
        auto* b = ref.get();
        return b && b->isActiveAndEnabled() && b->pressed;
    };
    throttle = std::max(clamp01(drive.throttle), held(gasPedal) ? 1.0f : 0.0f);
    brake = std::max(clamp01(drive.brake), held(brakePedal) ? 1.0f : 0.0f);

    float screen = 0;
    ControlScheme scheme = settings ? settings->controlScheme : ControlScheme::Wheel;
    switch (scheme) {
        case ControlScheme::Wheel:
            if (auto* w = steeringWheel.get(); w && w->isActiveAndEnabled()) screen = w->steer();
            break;
        case ControlScheme::Buttons:
            if (held(steerLeft)) screen += float(std::clamp(steerLeft->direction, -1, 1));
            if (held(steerRight)) screen += float(std::clamp(steerRight->direction, -1, 1));
            break;
        case ControlScheme::Tilt:
            // The phone's tilt reaches us through the drive input, like a gamepad's stick.
            break;
    }
    steer = std::clamp(screen + std::clamp(drive.steer, -1.0f, 1.0f), -1.0f, 1.0f);
}

void VehicleController::updateGear(float kmh) {
    if (reversing_) {
        gear_ = 0;
        return;
    }
    float speed = std::abs(kmh);
    while (gear_ < kGears - 1 && speed >= kShiftUp[std::size_t(gear_)] * topSpeed)
        ++gear_;
    while (gear_ > 0 && speed < kShiftUp[std::size_t(gear_ - 1)] * topSpeed - kShiftHysteresisKmh)
        --gear_;
}

void VehicleController::beforeStep(double dtSeconds) {
    float dt = float(dtSeconds);
    float throttle = 0, brake = 0, steer = 0;
    readInputs(throttle, brake, steer);
    throttle_ = throttle;
    brake_ = brake;
    steer_ = steer;
    float travel = steerSpeed * dt;
    steerAngle_ += std::clamp(steer - steerAngle_, -travel, travel);

    if (!record_ || !record_->vehicle || !record_->body) return;
    BodyRecord& body = *record_->body;
    btRaycastVehicle& vehicle = *record_->vehicle;
    const int wheels = vehicle.getNumWheels();
    if (body.rigidbody->isKinematic()) {
        reversing_ = false;
        return;
    }

    float kmh = forwardKmh_;
    float mass = body.rigidbody->mass > 0 ? body.rigidbody->mass : 1.0f;
    float weight = mass * kGravity;
    float top = topSpeed * (turbo ? kTurboTopSpeed : 1.0f);
    bool nearlyStopped = std::abs(kmh) < kNearlyStoppedKmh;

    // Holding the brake while stopped (or already rolling back) drives backwards when allowed.
    bool backwards = engineRunning && canReverse && brake > 0.05f && kmh < kNearlyStoppedKmh;
    float drive = 0;    // N at the driven wheels, positive forwards
    float braking = 0;  // 0..1 of the brakes
    if (backwards) {
        drive = -brake * engineForce * kReversePull * limiter(-kmh, reverseTopSpeed);
        braking = throttle;  // the gas pedal stops a reversing bus
    } else {
        if (throttle > 0 && engineRunning) {
            if (kmh < -kNearlyStoppedKmh) {
                braking = throttle;  // rolling back: the gas first stops it
            } else {
                float pull =
                    kGearPull[std::size_t(std::clamp(gear_, 0, kGears - 1))] * (turbo ? kTurboPull : 1.0f);
                drive = throttle * engineForce * pull * limiter(kmh, top);
            }
        }
        braking = std::max(braking, brake);
    }
    if (braking > 0) drive = 0;
    reversing_ = backwards || kmh < -kNearlyStoppedKmh;

    float resistance = kRollingResistance * weight;
    if (engineRunning && throttle == 0 && !backwards) resistance += kEngineBraking * weight;
    // A stopped bus with no pedal pressed stays put (the parking brake), even on a slope.
    bool hold = nearlyStopped && drive == 0 && throttle == 0 && !backwards;
    float brakeTotal = braking * brakeForce + resistance + (hold ? brakeForce : 0.0f);

    for (int i = 0; i < wheels; ++i) {
        const bool front = vehicle.getWheelInfo(i).m_bIsFrontWheel;
        // Engine force and brake are exclusive on a wheel: the driven rear wheels brake when not pulling.
        vehicle.applyEngineForce(front ? 0.0f : drive / float(std::max(1, wheels - 2)), i);
        vehicle.setBrake(brakeTotal / float(wheels) * dt, i);
    }

    // Speed-sensitive steering: full lock at walking pace, and at speed no more lock than the bus can
    // take without sliding or tipping (full lock from the touch buttons is a normal turn on a phone).
    float metres = std::abs(kmh) / 3.6f;
    float lock = glm::radians(maxSteerAngle);
    if (metres > 0.5f)
        lock = std::min(lock, std::atan(kMaxCorneringAcceleration * wheelBase / (metres * metres)));
    float angle = lock * steerAngle_;
    for (int i = 0; i < wheels; ++i)
        vehicle.setSteeringValue(vehicle.getWheelInfo(i).m_bIsFrontWheel ? -angle : 0.0f, i);

    // Air resistance, against the motion.
    btVector3 v = body.body->getLinearVelocity();
    body.body->applyCentralForce(-v * v.length() * kDragArea);
}

void VehicleController::afterStep(double dtSeconds) {
    if (!record_ || !record_->body) {
        forwardKmh_ = groundKmh_ = 0;
        rpm_ = 0;
        return;
    }
    BodyRecord& body = *record_->body;
    glm::vec3 v = body.rigidbody->isKinematic() ? glm::vec3(0.0f) : toGlm(body.body->getLinearVelocity());
    glm::vec3 forward = body.object->transform().forward();
    glm::vec3 up = body.object->transform().up();
    forwardKmh_ = glm::dot(v, forward) * 3.6f;
    // Speed along the road: the wheels' springs leave a small up-and-down motion in the body's
    // velocity (a step's worth of gravity) that is no part of how fast the bus goes.
    groundKmh_ = glm::length(v - up * glm::dot(v, up)) * 3.6f;
    if (body.rigidbody->isKinematic()) reversing_ = false;
    updateGear(forwardKmh_);

    // Engine speed: from idle to the top of the current gear's band.
    float speed = std::abs(forwardKmh_);
    float band;
    if (reversing_) {
        band = speed / std::max(1.0f, reverseTopSpeed);
    } else {
        float low = gear_ == 0 ? 0.0f : kShiftUp[std::size_t(gear_ - 1)] * topSpeed - kShiftHysteresisKmh;
        float high = gear_ < kGears - 1 ? kShiftUp[std::size_t(gear_)] * topSpeed : topSpeed;
        band = (speed - low) / std::max(1.0f, high - low);
    }
    rpm_ = engineRunning ? clamp01(band) : 0.0f;

    wheelSpin_ = std::fmod(
        wheelSpin_ + glm::degrees(forwardKmh_ / 3.6f / std::max(0.05f, wheelRadius)) * float(dtSeconds),
        360.0f);
}

void VehicleController::onUpdate() {
    updateSound();
    // Visual wheels: the front pair steers, all of them roll.
    float steerDegrees = maxSteerAngle * steerAngle_;
    for (std::size_t i = 0; i < wheelModels.size(); ++i) {
        SceneObject* wheel = wheelModels[i].get();
        if (!wheel) continue;
        glm::quat spin = glm::angleAxis(glm::radians(-wheelSpin_), glm::vec3(1, 0, 0));
        glm::quat turn = glm::angleAxis(glm::radians(i < 2 ? -steerDegrees : 0.0f), glm::vec3(0, 1, 0));
        wheel->transform().setLocalRotation(turn * spin);
    }
}

void VehicleController::updateSound() {
    AudioSource* sound = engineSound.get();
    if (!sound) return;
    if (!engineRunning) {
        if (sound->isPlaying()) sound->stop();
        return;
    }
    if (!sound->isPlaying()) sound->play();
    sound->pitch = lerp(minEngineSoundPitch, maxEngineSoundPitch, rpm_);
    sound->volume = lerp(minEngineSoundVolume, maxEngineSoundVolume, rpm_);
}

void VehicleController::reflect(TypeBuilder<VehicleController>& t) {
    auto readOnly = [](const char* name) {
        return [name](VehicleController&, auto) {
            throw ContentError(std::string("VehicleController.") + name +
                               " is read-only: it follows the bus's motion");
        };
    };
    t.field("engineRunning", &VehicleController::engineRunning)
        .field("canReverse", &VehicleController::canReverse)
        .field("turbo", &VehicleController::turbo)
        .field("minEngineSoundPitch", &VehicleController::minEngineSoundPitch)
        .field("maxEngineSoundPitch", &VehicleController::maxEngineSoundPitch)
        .field("minEngineSoundVolume", &VehicleController::minEngineSoundVolume)
        .field("maxEngineSoundVolume", &VehicleController::maxEngineSoundVolume)
        .field("gasPedal", &VehicleController::gasPedal)
        .field("brakePedal", &VehicleController::brakePedal)
        .field("steeringWheel", &VehicleController::steeringWheel)
        .field("steerLeft", &VehicleController::steerLeft)
        .field("steerRight", &VehicleController::steerRight)
        .field("engineSound", &VehicleController::engineSound)
        .field("settings", &VehicleController::settings)
        .field("topSpeed", &VehicleController::topSpeed)
        .field("reverseTopSpeed", &VehicleController::reverseTopSpeed)
        .field("engineForce", &VehicleController::engineForce)
        .field("brakeForce", &VehicleController::brakeForce)
        .field("maxSteerAngle", &VehicleController::maxSteerAngle)
        .field("steerSpeed", &VehicleController::steerSpeed)
        .field("wheelRadius", &VehicleController::wheelRadius)
        .field("wheelBase", &VehicleController::wheelBase)
        .field("trackWidth", &VehicleController::trackWidth)
        .field("axleOffset", &VehicleController::axleOffset)
        .field("suspensionRestLength", &VehicleController::suspensionRestLength)
        .field("suspensionStiffness", &VehicleController::suspensionStiffness)
        .field("rollInfluence", &VehicleController::rollInfluence)
        .field("wheelModels", &VehicleController::wheelModels)
        .property<int>(
            "gear", [](const VehicleController& v) { return v.currentGear(); }, readOnly("gear"))
        .property<float>(
            "speed", [](const VehicleController& v) { return v.speed(); }, readOnly("speed"));
}

}  // namespace engine
