// The physics world: one per engine, a service (engine.service<PhysicsWorld>()) and a frame system.
// At frame step 3 it advances game time in fixed steps of 1/60 s (none at time scale 0; at most
// kMaxStepsPerFrame per frame, so a long hitch slows the world instead of freezing the game). Around each
// step it:
//   - reads the transforms of kinematic bodies and static colliders, and of dynamic bodies that a script
//     or the runner moved since the last step (a teleport);
//   - lets the vehicle controllers set engine, brake and steering;
//   - steps the simulation and writes the dynamic bodies' transforms back to their objects;
//   - compares the touching collider pairs with the previous step's and delivers trigger entered, trigger
//     left and collision begun, once per contact start and end, to every script of both objects.
// A collider that leaves the world (its object deactivated or destroyed, the component disabled) ends its
// contacts: the other side is told the trigger was left at the next delivery point of the frame (after
// the step, or after the frame's routines), never later, and a new entry gives a new enter.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/engine.h"

namespace engine {

class Rigidbody;
class Collider;
class VehicleController;
class SceneObject;
struct BodyRecord;
struct ColliderRecord;
struct VehicleRecord;
struct PhysicsBullet;

enum class ContactKind { TriggerEnter, TriggerExit, CollisionEnter };

// Runs the contact moment on every active script of `receiver` (the runner's contact commands, and the
// physics world's own delivery). Does nothing for a destroyed or inactive receiver.
void deliverContact(Engine& engine, SceneObject& receiver, SceneObject& other, ContactKind kind);

struct RayHit {
    SceneObject* object = nullptr;  // the collider's object
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0;
};

class PhysicsWorld : public System {
public:
    static constexpr double kStep = 1.0 / 60.0;
    static constexpr int kMaxStepsPerFrame = 5;
    // A solid contact that ends and begins again within this many steps (a second) is one bump (a bus rocking
    // back off a bollard and settling against it): no second collision begun.
    static constexpr std::uint64_t kBumpSteps = 60;

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The engine's physics world, or null when physics is not installed.
    static PhysicsWorld* of(Engine& engine) { return engine.service<PhysicsWorld>(); }

    void fixedUpdate(double gameDelta) override;
    void lateUpdate() override;
    void onLaunch() override;

    // One fixed step now, with its contact moments (tests and benchmarks).
    void step();
    std::uint64_t stepCount() const { return steps_; }

    glm::vec3 gravity() const;
    void setGravity(const glm::vec3& g);

    // The first solid collider hit along the segment (triggers are skipped unless asked for).
    std::optional<RayHit> raycast(const glm::vec3& from, const glm::vec3& to, bool hitTriggers = false) const;

    // Whether two colliders touch now (after the last step).
    bool touching(const Collider& a, const Collider& b) const;
    std::size_t bodyCount() const { return bodies_.size(); }
    std::size_t colliderCount() const { return colliders_.size(); }
    std::size_t contactCount() const { return pairs_.size(); }

    // ---- used by the physics components ----
    void addBody(Rigidbody& rb);
    void removeBody(Rigidbody& rb);
    void kinematicChanged(Rigidbody& rb);
    void teleportBody(Rigidbody& rb, bool stop);
    void addCollider(Collider& c);
    // `endContacts` off: the collider is being freed and nobody is told (only while tearing down).
    void removeCollider(Collider& c, bool endContacts = true);
    void addVehicle(VehicleController& v);
    void removeVehicle(VehicleController& v);
    PhysicsBullet& bullet() { return *bullet_; }

private:
    struct PairKey {
        std::uint64_t a, b;
        auto operator<=>(const PairKey&) const = default;
    };
    // A touching pair of colliders; the list of them is kept sorted by key.
    struct Pair {
        PairKey key;
        bool trigger = false;
        bool operator<(const Pair& other) const { return key < other.key; }
    };
    struct Side;
    struct Event;

    void noteSceneryPlaced();
    void settleScenery();
    void beforeStep();
    void afterStep();
    void gatherContacts(std::vector<Pair>& out) const;
    bool hasPair(const std::vector<Pair>& pairs, const PairKey& key) const;
    void dropDeadComponents();
    void endContactsOf(std::uint64_t colliderId);
    void queueEvent(ContactKind kind, std::uint64_t a, std::uint64_t b);
    void deliverQueued();
    void rebuildShape(BodyRecord& body);
    void attachCollider(ColliderRecord& rec);
    void detachCollider(ColliderRecord& rec);
    void rehomeColliders(SceneObject& root);
    void makeVehicle(VehicleRecord& v);
    void dropVehicle(VehicleRecord& v);
    ColliderRecord* recordOf(std::uint64_t id) const;

    Engine& engine_;
    std::unique_ptr<PhysicsBullet> bullet_;
    std::vector<std::unique_ptr<BodyRecord>> bodies_;
    std::vector<std::unique_ptr<ColliderRecord>> colliders_;
    std::vector<std::unique_ptr<VehicleRecord>> vehicles_;
    std::unordered_map<std::uint64_t, ColliderRecord*> byId_;
    std::vector<Pair> pairs_;
    std::vector<Pair> gathered_;                     // the step's pairs, kept for its capacity
    std::map<PairKey, std::uint64_t> lastSolidEnd_;  // step at which a solid contact last ended
    std::vector<Event> queue_;
    double accumulator_ = 0;
    std::uint64_t steps_ = 0;
    bool delivering_ = false;          // contact moments are running
    bool removing_ = false;            // a removal pass: records are marked dead and erased in one go
    std::uint64_t destroyedSeen_ = 0;  // the world's count of destroyed objects at the last look
    // Static colliders put into Bullet or moved since its tree of resting scenery was last rebuilt, and
    // the step count when the latest was.
    std::size_t sceneryPlaced_ = 0;
    std::uint64_t sceneryPlacedAt_ = 0;
};

}  // namespace engine
