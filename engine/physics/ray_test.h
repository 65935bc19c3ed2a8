// Exact ray tests against the physics world. Bullet's own ray test steps towards large convex shapes
// and stops up to a hand's width short of a long road box, which makes the bus's wheels bump; boxes,
// cylinders, spheres and compounds of them are intersected exactly here instead.
#pragma once

#include <functional>

#include <btBulletDynamicsCommon.h>

namespace engine {

struct RayTestHit {
    const btCollisionObject* object = nullptr;
    int childIndex = -1;  // the compound child that was hit
    btScalar fraction = 1;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 1, 0};
};

// The nearest hit along from..to among the objects that `accept` lets through.
bool rayTestExact(const btCollisionWorld& world, const btVector3& from, const btVector3& to,
                  const std::function<bool(const btCollisionObject&)>& accept, RayTestHit& hit);

}  // namespace engine
