// Colliders give an object a shape in the physics world. A collider on an object with a Rigidbody, or
// below one, moves with that body; a collider with no Rigidbody above it is static scenery (ground,
// road, kerbs, walls) that follows its object's transform if a script moves it.
// A trigger collider does not push anything: it reports trigger entered / left to the scripts of both
// objects (and to the scripts of the object carrying the Rigidbody, when the collider sits on a child).
#pragma once

#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/core/reflection.h"

class btCollisionShape;

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct ColliderRecord;

class Collider : public Component {
public:
    bool isTrigger = false;
    glm::vec3 center{0.0f};  // offset of the shape from the object's origin, in its own axes

    ~Collider() override;

    // The body this collider moves with: the nearest Rigidbody on its object or an ancestor.
    Rigidbody* attachedRigidbody() const;
    bool inWorld() const { return record_ != nullptr; }

    // The shape in the object's own axes, scaled by `scale` (the object's world scale).
    virtual btCollisionShape* createShape(const glm::vec3& scale) const = 0;
    // The numbers the shape is made from; a change (a script resizing a collider) rebuilds it.
    virtual glm::vec4 shapeParameters() const = 0;

    void onEnable() override;
    void onDisable() override;
    static void reflect(TypeBuilder<Collider>& t);

private:
    friend class PhysicsWorld;
    PhysicsWorld* physics_ = nullptr;
    ColliderRecord* record_ = nullptr;
    std::uint64_t physicsId_ = 0;  // stable for the collider's life: contacts are keyed by it
    // Cleared when the collider (and so its object) is freed; queued contact moments check it.
    std::shared_ptr<bool> exists_ = std::make_shared<bool>(true);
};

class BoxCollider : public Collider {
public:
    glm::vec3 size{1.0f};  // full extents
    btCollisionShape* createShape(const glm::vec3& scale) const override;
    glm::vec4 shapeParameters() const override { return glm::vec4(size, 0.0f); }
    static void reflect(TypeBuilder<BoxCollider>& t);
};

// Upright cylinder (along the object's Y axis): posts, bollards, barrels, trees.
class CylinderCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 1.0f;
    btCollisionShape* createShape(const glm::vec3& scale) const override;
    glm::vec4 shapeParameters() const override { return glm::vec4(radius, height, 0.0f, 0.0f); }
    static void reflect(TypeBuilder<CylinderCollider>& t);
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    btCollisionShape* createShape(const glm::vec3& scale) const override;
    glm::vec4 shapeParameters() const override { return glm::vec4(radius, 0.0f, 0.0f, 0.0f); }
    static void reflect(TypeBuilder<SphereCollider>& t);
};

}  // namespace engine
