// The physics world's own records of what it put into Bullet. Only the physics sources include this.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Rigidbody;
class Collider;
class VehicleController;
class SceneObject;
struct BodyRecord;

// What a Bullet collision object stands for (its user pointer).
enum class ProxyKind { Body = 1, Collider = 2 };

// Collision filter groups: triggers have their own, so rays can pass through them.
inline constexpr int kSolidGroup = 1;
inline constexpr int kTriggerGroup = 64;

struct ColliderRecord {
    Collider* collider = nullptr;
    SceneObject* object = nullptr;
    std::uint64_t id = 0;
    bool trigger = false;
    std::unique_ptr<btCollisionShape> shape;
    // A trigger, or a static solid collider: an object of its own. Null when the collider is a part of
    // its body's compound shape.
    std::unique_ptr<btCollisionObject> standalone;
    BodyRecord* body = nullptr;  // the body it moves with, if any
    glm::vec3 lastPosition{0.0f};
    glm::quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool placed = false;
    // What the Bullet shape was made from: a difference rebuilds it before the next step.
    struct Shape {
        glm::vec4 parameters{0.0f};
        glm::vec3 center{0.0f};
        glm::vec3 scale{1.0f};
        bool trigger = false;
        bool operator==(const Shape&) const = default;
    } made;
    // The version of the object's transform when the shape and pose were last taken from it: scenery
    // that nobody moves is not looked at again.
    std::uint32_t transformVersion = 0;
    bool dead = false;  // removed; the record goes at the end of the removal pass
};

struct BodyRecord {
    Rigidbody* rigidbody = nullptr;
    SceneObject* object = nullptr;
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    std::vector<ColliderRecord*> solids;  // the compound's children, in order
    bool shapeDirty = true;
    bool inBullet = false;
    // The object's transform as physics last left it: a difference before a step is a teleport.
    glm::vec3 lastPosition{0.0f};
    glm::quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 pendingForce{0.0f};
    // The Rigidbody's settings the Bullet body was made with: a difference rebuilds it.
    struct Settings {
        float mass = 0, drag = 0, angularDrag = 0, friction = 0, restitution = 0;
        glm::vec3 centerOfMass{0.0f};
        bool useGravity = true;
        bool operator==(const Settings&) const = default;
    } made;
};

// Rays of the vehicle's wheels: solid colliders only, never the vehicle itself or a trigger.
class WheelRaycaster : public btVehicleRaycaster {
public:
    WheelRaycaster(btDynamicsWorld& world, const btCollisionObject* self) : world_(world), self_(self) {}
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

private:
    btDynamicsWorld& world_;
    const btCollisionObject* self_;
};

struct VehicleRecord {
    VehicleController* controller = nullptr;
    BodyRecord* body = nullptr;
    btRaycastVehicle::btVehicleTuning tuning;
    std::unique_ptr<WheelRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    bool actionInWorld = false;  // a frozen bus's wheels are taken out of the simulation
};

struct PhysicsBullet {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::unique_ptr<btOverlapFilterCallback> filter;
};

inline btVector3 toBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 toGlm(const btVector3& v) {
    return {float(v.x()), float(v.y()), float(v.z())};
}
inline btQuaternion toBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat toGlm(const btQuaternion& q) {
    return {float(q.w()), float(q.x()), float(q.y()), float(q.z())};
}

}  // namespace engine
