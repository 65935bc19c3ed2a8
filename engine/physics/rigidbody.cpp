/*
 * Gives scripts a handle on a simulated body whose velocities and forces are held by the physics
 * world. Enabling the component registers it there; disabling or destroying it takes it out again.
 * Getters and setters reach the Bullet body through record_, and changes of mode or place go
 * through physics_. Either pointer can be null, so each use tests it first.
 */
#include "engine/physics/rigidbody.h"

#include <limits>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"

namespace engine {

Rigidbody::~Rigidbody() {
    if (physics_) physics_->removeBody(*this);
}

void Rigidbody::onEnable() {
    if (auto* physics = PhysicsWorld::of(engine())) physics->addBody(*this);
}

void Rigidbody::onDisable() {
    if (physics_) physics_->removeBody(*this);
}

void Rigidbody::setKinematic(bool kinematic) {
    if (kinematic_ == kinematic) return;
    // The flag changes before the world is told, so kinematicChanged can already read the new
    // mode. Without a world, only the flag is kept.
    kinematic_ = kinematic;
    if (physics_) physics_->kinematicChanged(*this);
}

glm::vec3 Rigidbody::velocity() const {
    if (!record_ || kinematic_) return glm::vec3(0.0f);
    return toGlm(record_->body->getLinearVelocity());
}

void Rigidbody::setVelocity(const glm::vec3& v) {
    // A velocity set while kinematic or outside the world is dropped, not stored for later.
    if (record_ && !kinematic_) record_->body->setLinearVelocity(toBt(v));
}

glm::vec3 Rigidbody::angularVelocity() const {
    if (!record_ || kinematic_) return glm::vec3(0.0f);
    return toGlm(record_->body->getAngularVelocity());
}

void Rigidbody::setAngularVelocity(const glm::vec3& w) {
    if (record_ && !kinematic_) record_->body->setAngularVelocity(toBt(w));
}

void Rigidbody::addForce(const glm::vec3& force) {
    // Forces add up: 100 N and then 50 N along one axis leave 150 N pending.
    if (record_) record_->pendingForce += force;
}

void Rigidbody::teleport(const glm::vec3& position, const glm::quat& rotation, bool stop) {
    // teleportBody is given no pose, so the object's transform has to be set before the call.
    transform().setPosition(position);
    transform().setRotation(rotation);
    if (physics_) physics_->teleportBody(*this, stop);
}

void Rigidbody::reflect(TypeBuilder<Rigidbody>& t) {
    // A mass is never negative (0 stands for the default of 1 kg).
    t.field("mass", &Rigidbody::mass)
        .range(0, std::numeric_limits<float>::max())
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("useGravity", &Rigidbody::useGravity)
        .field("centerOfMass", &Rigidbody::centerOfMass)
        .field("friction", &Rigidbody::friction)
        .field("restitution", &Rigidbody::restitution)
        .property<bool>(
            "kinematic", [](const Rigidbody& rb) { return rb.isKinematic(); },
            [](Rigidbody& rb, bool k) { rb.setKinematic(k); })
        .property<glm::vec3>(
            "velocity", [](const Rigidbody& rb) { return rb.velocity(); },
            [](Rigidbody& rb, const glm::vec3& v) { rb.setVelocity(v); });
}

}  // namespace engine
