#include "engine/physics/collider.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

namespace {
// Bullet shapes keep a collision margin; very thin shapes (a road marking) keep a sliver of thickness.
constexpr float kMinExtent = 0.01f;
float atLeast(float v) {
    return std::max(v, kMinExtent);
}
// The largest size a scene file may give a collider (100 km, far more than any city): a size is never
// negative, and a huge one would make Bullet's bounds and contact maths overflow.
constexpr double kMaxExtent = 1e5;
}  // namespace

Collider::~Collider() {
    *exists_ = false;
    if (physics_) physics_->removeCollider(*this, false);
}

Rigidbody* Collider::attachedRigidbody() const {
    for (SceneObject* o = &object(); o; o = o->parent())
        if (auto* rb = o->getComponent<Rigidbody>()) return rb;
    return nullptr;
}

void Collider::onEnable() {
    if (auto* physics = PhysicsWorld::of(engine())) physics->addCollider(*this);
}

void Collider::onDisable() {
    if (physics_) physics_->removeCollider(*this);
}

void Collider::reflect(TypeBuilder<Collider>& t) {
    t.field("isTrigger", &Collider::isTrigger).field("center", &Collider::center);
}

btCollisionShape* BoxCollider::createShape(const glm::vec3& scale) const {
    glm::vec3 half = glm::abs(size * scale) * 0.5f;
    return new btBoxShape(btVector3(atLeast(half.x), atLeast(half.y), atLeast(half.z)));
}

void BoxCollider::reflect(TypeBuilder<BoxCollider>& t) {
    t.field("size", &BoxCollider::size).range(0, kMaxExtent);
}

btCollisionShape* CylinderCollider::createShape(const glm::vec3& scale) const {
    float r = atLeast(radius * std::max(std::abs(scale.x), std::abs(scale.z)));
    float h = atLeast(height * std::abs(scale.y) * 0.5f);
    return new btCylinderShape(btVector3(r, h, r));
}

void CylinderCollider::reflect(TypeBuilder<CylinderCollider>& t) {
    t.field("radius", &CylinderCollider::radius)
        .range(0, kMaxExtent)
        .field("height", &CylinderCollider::height)
        .range(0, kMaxExtent);
}

btCollisionShape* SphereCollider::createShape(const glm::vec3& scale) const {
    glm::vec3 s = glm::abs(scale);
    return new btSphereShape(atLeast(radius * std::max({s.x, s.y, s.z})));
}

void SphereCollider::reflect(TypeBuilder<SphereCollider>& t) {
    t.field("radius", &SphereCollider::radius).range(0, kMaxExtent);
}

}  // namespace engine
