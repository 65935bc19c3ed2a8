/*
 * Finds the nearest solid surface a world-space segment meets, with closed-form tests for boxes,
 * cylinders and spheres. Bullet's broadphase first gathers objects whose bounds the segment may
 * cross. Each one the caller accepts is moved into shape-local space and tested, with the best
 * fraction so far passed along as the limit to beat. Compounds recurse into their children, and a
 * shape without its own formula raises a flag that sends the whole object to Bullet's ray test.
 * Fractions run from 0 at the start to 1 at the end.
 */
#include "engine/physics/ray_test.h"

#include <cmath>
#include <vector>

namespace engine {

namespace {

constexpr btScalar kParallel = btScalar(1e-9);

// The default t of 2 lies beyond the segment's end, so it loses to a real hit. rayShape replaces
// it with the best fraction so far.
struct LocalHit {
    btScalar t = 2;
    btVector3 normal{0, 1, 0};
};

// Ray p + t d, t in [0, 1], against an axis-aligned box of half extents h. A ray starting inside
// does not hit (as a wheel inside a kerb finds the road below it, not the kerb's inside).
bool rayBox(const btVector3& p, const btVector3& d, const btVector3& h, LocalHit& out) {
    // Slab method: tmin is the latest entry and tmax the earliest exit over the axes. With p =
    // (-3,0,0), d = (4,0,0) and half extents of 1, x gives entry 0.5 and exit 1, so t is 0.5 and
    // the normal is -x.
    btScalar tmin = 0, tmax = 1;
    int axis = -1;
    btScalar sign = 0;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this slab never crosses its faces, so it can only hit if it starts
        // between them. Skipping the axis also avoids dividing by nearly zero.
        if (std::abs(d[i]) < kParallel) {
            if (p[i] < -h[i] || p[i] > h[i]) return false;
            continue;
        }
        btScalar inv = 1 / d[i];
        btScalar t1 = (-h[i] - p[i]) * inv, t2 = (h[i] - p[i]) * inv;
        btScalar s = -1;
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1;
        }
        if (t1 >= tmin) {
            tmin = t1;
            axis = i;
            sign = s;
        }
        if (t2 < tmax) tmax = t2;
        if (tmin > tmax) return false;
    }
    if (axis < 0 || tmin <= 0) return false;  // parallel inside, or starting inside
    out.t = tmin;
    out.normal = btVector3(0, 0, 0);
    out.normal[axis] = sign;
    return true;
}

// Solves the quadratic for |p + t d| = r and takes the smaller root, the entry point. For p =
// (-3,0,0), d = (4,0,0), r = 1: a = 16, b = -24, c = 8, disc = 64, so t = 0.5. A start inside or
// on the sphere does not hit.
bool raySphere(const btVector3& p, const btVector3& d, btScalar r, LocalHit& out) {
    btScalar a = d.dot(d), b = 2 * p.dot(d), c = p.dot(p) - r * r;
    if (c <= 0 || a < kParallel) return false;
    btScalar disc = b * b - 4 * a * c;
    if (disc < 0) return false;
    btScalar t = (-b - std::sqrt(disc)) / (2 * a);
    if (t < 0 || t > 1) return false;
    out.t = t;
    out.normal = (p + d * t).normalized();
    return true;
}

// Upright cylinder (Y axis) of radius r and half height h.
bool rayCylinder(const btVector3& p, const btVector3& d, btScalar r, btScalar h, LocalHit& out) {
    bool inside = p.x() * p.x() + p.z() * p.z() <= r * r && std::abs(p.y()) <= h;
    if (inside) return false;
    bool found = false;
    btScalar a = d.x() * d.x() + d.z() * d.z();
    // The side is tested as an endless tube, then the height at the entry point is checked. A
    // vertical ray has no x or z movement and can only meet a cap.
    if (a > kParallel) {
        btScalar b = 2 * (p.x() * d.x() + p.z() * d.z());
        btScalar c = p.x() * p.x() + p.z() * p.z() - r * r;
        btScalar disc = b * b - 4 * a * c;
        if (disc >= 0) {
            btScalar t = (-b - std::sqrt(disc)) / (2 * a);
            btScalar y = p.y() + d.y() * t;
            if (t >= 0 && t <= 1 && std::abs(y) <= h) {
                out.t = t;
                btVector3 q = p + d * t;
                out.normal = btVector3(q.x(), 0, q.z()).normalized();
                found = true;
            }
        }
    }
    if (std::abs(d.y()) > kParallel) {
        for (btScalar cap : {h, -h}) {
            btScalar t = (cap - p.y()) / d.y();
            // out.t is the side hit or, without one, the caller's limit, so a cap counts only when
            // it is nearer.
            if (t < 0 || t > 1 || t >= out.t) continue;
            btVector3 q = p + d * t;
            if (q.x() * q.x() + q.z() * q.z() > r * r) continue;
            // Only the cap facing the ray's start.
            if ((cap > 0) != (p.y() > cap)) continue;
            out.t = t;
            out.normal = btVector3(0, cap > 0 ? 1 : -1, 0);
            found = true;
        }
    }
    return found;
}

// Ray from..to (world) against one shape at `where`; false for shapes we do not intersect exactly.
bool rayShape(const btCollisionShape& shape, const btTransform& where, const btVector3& from,
              const btVector3& to, btScalar& fraction, btVector3& normal, int& child, bool& unsupported) {
    switch (shape.getShapeType()) {
        case COMPOUND_SHAPE_PROXYTYPE: {
            auto& compound = static_cast<const btCompoundShape&>(shape);
            bool hit = false;
            for (int i = 0; i < compound.getNumChildShapes(); ++i) {
                // fraction shrinks with each child that hits, so the last child to return true is
                // the nearest. An index from a nested compound is dropped: child refers to the
                // outermost level.
                int ignored = -1;
                if (rayShape(*compound.getChildShape(i), where * compound.getChildTransform(i), from, to,
                             fraction, normal, ignored, unsupported)) {
                    child = i;
                    hit = true;
                }
            }
            return hit;
        }
        case BOX_SHAPE_PROXYTYPE:
        case CYLINDER_SHAPE_PROXYTYPE:
        case SPHERE_SHAPE_PROXYTYPE:
            break;
        case EMPTY_SHAPE_PROXYTYPE:
            return false;
        default:
            unsupported = true;
            return false;
    }
    btTransform inv = where.inverse();
    btVector3 p = inv * from;
    // A direction takes only the rotation, not the translation. It is left unnormalised so that t
    // stays a fraction of the world segment and compares directly between shapes.
    btVector3 d = inv.getBasis() * (to - from);
    LocalHit local;
    local.t = fraction;
    bool hit = false;
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            hit = rayBox(p, d, static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), local);
            break;
        case CYLINDER_SHAPE_PROXYTYPE: {
            btVector3 h = static_cast<const btCylinderShape&>(shape).getHalfExtentsWithMargin();
            hit = rayCylinder(p, d, h.x(), h.y(), local);
            break;
        }
        case SPHERE_SHAPE_PROXYTYPE:
            hit = raySphere(p, d, static_cast<const btSphereShape&>(shape).getRadius(), local);
            break;
        default:
            break;
    }
    if (!hit || local.t >= fraction) return false;
    fraction = local.t;
    normal = where.getBasis() * local.normal;
    return true;
}

struct Candidates : btBroadphaseRayCallback {
    Candidates(const btVector3& from, const btVector3& to) {
        // Bullet's tree walk reads the inverse direction, its signs and the maximum distance from
        // the callback. The direction is unit length, so m_lambda_max comes out as the segment's
        // length.
        btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i)
            m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1 / dir[i];
        m_signs[0] = m_rayDirectionInverse[0] < 0;
        m_signs[1] = m_rayDirectionInverse[1] < 0;
        m_signs[2] = m_rayDirectionInverse[2] < 0;
        m_lambda_max = dir.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    std::vector<const btCollisionObject*> objects;
};

}  // namespace

// Returns false and leaves hit untouched for a segment of almost no length, which could not be
// normalised. Otherwise hit is reset first, and its point is filled in only when something was
// found.
bool rayTestExact(const btCollisionWorld& world, const btVector3& from, const btVector3& to,
                  const std::function<bool(const btCollisionObject&)>& accept, RayTestHit& hit) {
    if ((to - from).length2() < kParallel) return false;
    Candidates candidates(from, to);
    const_cast<btCollisionWorld&>(world).getBroadphase()->rayTest(from, to, candidates);
    hit = RayTestHit();
    bool found = false;
    // Candidates are not sorted by distance, so all are visited. accept runs before the shape test
    // and may see objects the segment misses.
    for (const btCollisionObject* o : candidates.objects) {
        if (!accept(*o)) continue;
        btScalar fraction = hit.fraction;
        btVector3 normal;
        int child = -1;
        bool unsupported = false;
        if (rayShape(*o->getCollisionShape(), o->getWorldTransform(), from, to, fraction, normal, child,
                     unsupported)) {
            hit.object = o;
            hit.childIndex = child;
            hit.fraction = fraction;
            hit.normal = normal;
            found = true;
        }
        // Not an alternative to the branch above: a compound can hold both kinds of shape. Bullet
        // then tests the whole object, and its result wins only if strictly nearer, with no child
        // index.
        if (unsupported) {
            // Any other shape: Bullet's own test.
            btCollisionWorld::ClosestRayResultCallback callback(from, to);
            btTransform fromT(btQuaternion::getIdentity(), from), toT(btQuaternion::getIdentity(), to);
            btCollisionWorld::rayTestSingle(fromT, toT, const_cast<btCollisionObject*>(o),
                                            o->getCollisionShape(), o->getWorldTransform(), callback);
            if (callback.hasHit() && callback.m_closestHitFraction < hit.fraction) {
                hit.object = o;
                hit.childIndex = -1;
                hit.fraction = callback.m_closestHitFraction;
                hit.normal = callback.m_hitNormalWorld.normalized();
                found = true;
            }
        }
    }
    if (found) hit.point = from.lerp(to, hit.fraction);
    return found;
}

}  // namespace engine
