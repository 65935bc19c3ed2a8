// A rigid body: makes its object (and the solid colliders on it and its children) move under physics.
// Dynamic bodies are moved by the simulation and write their object's transform after each step;
// kinematic bodies follow their object's transform (set by scripts, path movers or the runner).
// Freezing the bus is setKinematic(true): it stops at once, velocities zeroed; setKinematic(false)
// hands it back to the simulation, so it falls and drives again.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace engine {

class PhysicsWorld;
struct BodyRecord;

class Rigidbody : public Component {
public:
    float mass = 1.0f;          // kg
    float drag = 0.0f;          // linear damping, 0..1 per second
    float angularDrag = 0.05f;  // angular damping, 0..1 per second
    bool useGravity = true;
    glm::vec3 centerOfMass{0.0f};  // offset from the object's origin, in its own axes
    float friction = 0.6f;
    float restitution = 0.0f;

    ~Rigidbody() override;

    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool kinematic);

    // World-space velocities; zero while kinematic or outside the physics world.
    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;  // radians per second
    void setAngularVelocity(const glm::vec3& w);
    // A force in newtons applied over the next physics step, at the centre of mass.
    void addForce(const glm::vec3& force);

    // Moves the body and its object to a new place at once (respawn, relocation). Setting the object's
    // transform from a script does the same before the next step; this also clears the velocities when
    // `stop` is set.
    void teleport(const glm::vec3& position, const glm::quat& rotation, bool stop = false);

    // Whether the body is in the physics world now (enabled, on an active object, physics installed).
    bool inWorld() const { return record_ != nullptr; }

    void onEnable() override;
    void onDisable() override;
    static void reflect(TypeBuilder<Rigidbody>& t);

private:
    friend class PhysicsWorld;
    bool kinematic_ = false;
    PhysicsWorld* physics_ = nullptr;
    BodyRecord* record_ = nullptr;
};

}  // namespace engine
