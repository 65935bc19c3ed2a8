#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/script.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/ray_test.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/vehicle_controller.h"

namespace engine {

namespace {

// Contact points this close count as touching (Bullet keeps points a little apart as well).
constexpr float kTouchDistance = 0.01f;
// A body's object moved by more than this since physics last placed it was moved by someone else.
constexpr float kMovedDistance = 1e-4f;
constexpr float kMovedAngle = 1e-6f;
// Contact moments may deactivate more colliders; each round delivers what the previous one caused.
constexpr int kMaxDeliveryRounds = 32;

struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

Pose poseOf(const SceneObject& o) {
    return {o.transform().position(), o.transform().rotation()};
}

glm::vec3 worldScale(const SceneObject& o) {
    glm::mat4 m = o.transform().worldMatrix();
    return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

btTransform toBt(const Pose& p) {
    return btTransform(engine::toBt(p.rotation), engine::toBt(p.position));
}

bool movedFrom(const Pose& now, const glm::vec3& lastPosition, const glm::quat& lastRotation) {
    if (glm::length(now.position - lastPosition) > kMovedDistance) return true;
    return 1.0f - std::abs(glm::dot(now.rotation, lastRotation)) > kMovedAngle;
}

// The pose of the collider's shape: its object's pose moved by the (scaled) centre offset.
Pose shapePose(const Collider& c) {
    const SceneObject& o = c.object();
    glm::vec3 centre = glm::vec3(o.transform().worldMatrix() * glm::vec4(c.center, 1.0f));
    return {centre, o.transform().rotation()};
}

// The pose of a body in Bullet: its object's pose moved to the centre of mass.
Pose bodyPose(const Rigidbody& rb) {
    Pose p = poseOf(rb.object());
    p.position += p.rotation * rb.centerOfMass;
    return p;
}

ColliderRecord::Shape shapeOf(const Collider& c) {
    return {c.shapeParameters(), c.center, worldScale(c.object()), c.isTrigger};
}

BodyRecord::Settings settingsOf(const Rigidbody& rb) {
    return {rb.mass, rb.drag, rb.angularDrag, rb.friction, rb.restitution, rb.centerOfMass, rb.useGravity};
}

// Which pairs of things may touch. Static scenery never meets static scenery; solid pairs need a
// dynamic body (kinematic traffic does not collide with the road); a trigger needs a body on one side.
struct Participant {
    const BodyRecord* body = nullptr;
    bool trigger = false;
    bool dynamic = false;
};

Participant participantOf(const btCollisionObject* o) {
    Participant p;
    if (o->getUserIndex() == int(ProxyKind::Body)) {
        p.body = static_cast<const BodyRecord*>(o->getUserPointer());
    } else if (o->getUserIndex() == int(ProxyKind::Collider)) {
        auto* rec = static_cast<const ColliderRecord*>(o->getUserPointer());
        p.body = rec->body;
        p.trigger = rec->trigger;
    }
    p.dynamic = p.body && !p.body->rigidbody->isKinematic();
    return p;
}

class PairFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        auto* o0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
        auto* o1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
        Participant a = participantOf(o0), b = participantOf(o1);
        if (a.body && a.body == b.body) return false;  // a bus does not touch its own parts
        if (!a.body && !b.body) return false;
        if (a.trigger || b.trigger) return true;
        return a.dynamic || b.dynamic;
    }
};

const char* momentName(ContactKind kind) {
    switch (kind) {
        case ContactKind::TriggerEnter:
            return "onTriggerEnter";
        case ContactKind::TriggerExit:
            return "onTriggerExit";
        case ContactKind::CollisionEnter:
            return "onCollisionEnter";
    }
    return "contact";
}

}  // namespace

void deliverContact(Engine& engine, SceneObject& receiver, SceneObject& other, ContactKind kind) {
    // Index loop: a moment may add components to the object.
    for (std::size_t i = 0; i < receiver.components().size(); ++i) {
        if (receiver.destroyed() || !receiver.activeInHierarchy()) return;
        auto* script = dynamic_cast<Script*>(receiver.components()[i].get());
        if (!script || !script->isActiveAndEnabled()) continue;
        engine.guarded(*script, momentName(kind), [&] {
            switch (kind) {
                case ContactKind::TriggerEnter:
                    script->onTriggerEnter(other);
                    break;
                case ContactKind::TriggerExit:
                    script->onTriggerExit(other);
                    break;
                case ContactKind::CollisionEnter:
                    script->onCollisionEnter(other);
                    break;
            }
        });
    }
}

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    RayTestHit hit;
    auto solidOther = [this](const btCollisionObject& o) {
        return &o != self_ && o.hasContactResponse() && o.getBroadphaseHandle() &&
               (o.getBroadphaseHandle()->m_collisionFilterGroup & kTriggerGroup) == 0;
    };
    if (!rayTestExact(world_, from, to, solidOther, hit)) return nullptr;
    result.m_hitPointInWorld = hit.point;
    result.m_hitNormalInWorld = hit.normal.normalized();
    result.m_distFraction = hit.fraction;
    return const_cast<btCollisionObject*>(hit.object);
}

// ---- the two sides of a queued contact moment ----

struct PhysicsWorld::Side {
    Ref<SceneObject> object;      // the collider's object
    Ref<SceneObject> bodyObject;  // the object carrying its Rigidbody, when that is another object
    SceneObject* raw = nullptr;   // the collider's object, passed to the other side as `other`
    std::shared_ptr<bool> exists;
};

struct PhysicsWorld::Event {
    ContactKind kind;
    Side a, b;
};

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), bullet_(std::make_unique<PhysicsBullet>()) {
    bullet_->filter = std::make_unique<PairFilter>();
    bullet_->world.getPairCache()->setOverlapFilterCallback(bullet_->filter.get());
    bullet_->world.setGravity(btVector3(0, -9.81f, 0));
    // Static scenery is kept asleep and its bounds refreshed only when it moves.
    bullet_->world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    // Components that outlive the world (an engine torn down in an unusual order) forget it.
    for (auto& v : vehicles_) {
        dropVehicle(*v);
        v->controller->physics_ = nullptr;
        v->controller->record_ = nullptr;
    }
    for (auto& c : colliders_) {
        if (c->standalone) bullet_->world.removeCollisionObject(c->standalone.get());
        c->collider->physics_ = nullptr;
        c->collider->record_ = nullptr;
    }
    for (auto& b : bodies_) {
        if (b->inBullet) bullet_->world.removeRigidBody(b->body.get());
        b->rigidbody->physics_ = nullptr;
        b->rigidbody->record_ = nullptr;
    }
}

glm::vec3 PhysicsWorld::gravity() const {
    return toGlm(bullet_->world.getGravity());
}

void PhysicsWorld::setGravity(const glm::vec3& g) {
    bullet_->world.setGravity(toBt(g));
    for (auto& b : bodies_)
        if (b->rigidbody->useGravity && !b->rigidbody->isKinematic()) b->body->setGravity(toBt(g));
}

// ---- frame ----

void PhysicsWorld::onLaunch() {
    accumulator_ = 0;
    queue_.clear();
    pairs_.clear();
    lastSolidEnd_.clear();
}

void PhysicsWorld::fixedUpdate(double gameDelta) {
    // Ends left over from between frames (a runner command, a scene load) first.
    dropDeadComponents();
    deliverQueued();
    accumulator_ += gameDelta;
    int steps = 0;
    while (accumulator_ + 1e-9 >= kStep && steps < kMaxStepsPerFrame) {
        accumulator_ -= kStep;
        step();
        ++steps;
    }
    // Behind by more than the cap: the world runs slow rather than catching up in a burst.
    if (steps == kMaxStepsPerFrame && accumulator_ > kStep) accumulator_ = 0;
}

void PhysicsWorld::lateUpdate() {
    // Objects destroyed or hidden by this frame's updates and routines end their contacts now, while
    // destroyed objects are still in memory to be named as the other side.
    dropDeadComponents();
    deliverQueued();
}

void PhysicsWorld::step() {
    dropDeadComponents();
    beforeStep();
    bullet_->world.stepSimulation(btScalar(kStep), 0, btScalar(kStep));
    ++steps_;
    settleScenery();
    afterStep();
    deliverQueued();
}

void PhysicsWorld::noteSceneryPlaced() {
    ++sceneryPlaced_;
    sceneryPlacedAt_ = steps_;
}

void PhysicsWorld::settleScenery() {
    // Sleeping scenery is not looked at by the step: Bullet's broadphase moves each piece into its tree
    // of resting proxies two steps after the piece was placed, one insertion at a time. A road laid out
    // piece by piece in order grows a single branch there as deep as the road is long, and every moving
    // car's query walks it (more than twice the broadphase work of a world that keeps its scenery awake).
    // Once such a batch has settled, the tree is rebuilt balanced. A piece moved now and then does not
    // need it: the rebuild waits until the pieces placed since the last one are an eighth of the tree, so
    // it stays cheap on average.
    if (sceneryPlaced_ == 0 || steps_ < sceneryPlacedAt_ + btDbvtBroadphase::STAGECOUNT) return;
    btDbvt& resting = bullet_->broadphase.m_sets[btDbvtBroadphase::FIXED_SET];
    if (sceneryPlaced_ * 8 < std::size_t(resting.m_leaves)) return;
    // Split down to groups of 8: Bullet's default of 128 joins each group pairwise by trying every pair,
    // which costs milliseconds for a few hundred pieces and gives no better tree.
    resting.optimizeTopDown(8);
    sceneryPlaced_ = 0;
}

void PhysicsWorld::beforeStep() {
    auto& world = bullet_->world;
    // Scripts may resize colliders or change a body's mass after adding them. The world scale is
    // worked out again only for colliders whose object moved since: scenery stays as it was made.
    for (auto& c : colliders_) {
        const Collider& collider = *c->collider;
        if (c->transformVersion == c->object->transform().version() &&
            collider.shapeParameters() == c->made.parameters && collider.center == c->made.center &&
            collider.isTrigger == c->made.trigger)
            continue;
        if (!(shapeOf(collider) == c->made)) {
            detachCollider(*c);
            attachCollider(*c);
        }
    }
    for (auto& b : bodies_)
        if (b->shapeDirty || !(settingsOf(*b->rigidbody) == b->made)) rebuildShape(*b);

    for (auto& b : bodies_) {
        Rigidbody& rb = *b->rigidbody;
        btRigidBody& body = *b->body;
        if (!b->inBullet) {
            // A kinematic body with no solid shape (traffic carrying only a trigger) is not simulated:
            // its triggers follow the object themselves.
            b->pendingForce = glm::vec3(0.0f);
            continue;
        }
        Pose now = poseOf(*b->object);
        if (rb.isKinematic()) {
            // Kinematic bodies follow their objects; Bullet derives their velocity from the motion.
            b->motion->setWorldTransform(toBt(bodyPose(rb)));
        } else if (movedFrom(now, b->lastPosition, b->lastRotation)) {
            btTransform t = toBt(bodyPose(rb));
            body.setWorldTransform(t);
            body.setInterpolationWorldTransform(t);
            b->motion->setWorldTransform(t);
            world.updateSingleAabb(&body);
        }
        b->lastPosition = now.position;
        b->lastRotation = now.rotation;
        if (b->pendingForce != glm::vec3(0.0f) && !rb.isKinematic()) {
            body.applyCentralForce(toBt(b->pendingForce));
        }
        b->pendingForce = glm::vec3(0.0f);
    }

    for (auto& c : colliders_) {
        const Transform& t = c->object->transform();
        if (c->transformVersion == t.version()) continue;
        if (c->standalone) {
            Pose now = shapePose(*c->collider);
            if (!c->placed || movedFrom(now, c->lastPosition, c->lastRotation)) {
                c->standalone->setWorldTransform(toBt(now));
                c->lastPosition = now.position;
                c->lastRotation = now.rotation;
                c->placed = true;
                world.updateSingleAabb(c->standalone.get());
                if (!c->body) noteSceneryPlaced();
            }
        }
        c->transformVersion = t.version();
    }

    for (auto& v : vehicles_) {
        if (!v->body)
            if (auto* rb = v->controller->object().getComponent<Rigidbody>()) v->body = rb->record_;
        if (v->body && !v->vehicle) makeVehicle(*v);
        if (v->vehicle) {
            // The wheels push on the chassis with forces scaled by its mass: a kinematic chassis (no
            // mass) would fill them with infinities, so a frozen bus has no wheels in the world.
            bool frozen = v->body->rigidbody->isKinematic();
            if (frozen && v->actionInWorld) {
                world.removeAction(v->vehicle.get());
                v->actionInWorld = false;
            } else if (!frozen && !v->actionInWorld) {
                world.addAction(v->vehicle.get());
                v->actionInWorld = true;
            }
        }
        v->controller->beforeStep(kStep);
    }
}

void PhysicsWorld::afterStep() {
    for (auto& b : bodies_) {
        if (b->rigidbody->isKinematic() || !b->inBullet) continue;
        const btTransform& t = b->body->getWorldTransform();
        glm::quat rotation = toGlm(t.getRotation());
        glm::vec3 position = toGlm(t.getOrigin()) - rotation * b->rigidbody->centerOfMass;
        Transform& tr = b->object->transform();
        tr.setPosition(position);
        tr.setRotation(rotation);
        b->lastPosition = tr.position();
        b->lastRotation = tr.rotation();
    }
    for (auto& v : vehicles_)
        v->controller->afterStep(kStep);

    std::vector<Pair>& now = gathered_;
    gatherContacts(now);
    // Starts in the order of their keys, then ends in the order of theirs. Both lists are sorted, so
    // each is walked once beside the other.
    auto before = pairs_.cbegin();
    for (const Pair& pair : now) {
        before = std::find_if(before, pairs_.cend(), [&](const Pair& p) { return !(p.key < pair.key); });
        if (before != pairs_.cend() && before->key == pair.key) continue;
        if (pair.trigger) {
            queueEvent(ContactKind::TriggerEnter, pair.key.a, pair.key.b);
            continue;
        }
        auto bump = lastSolidEnd_.find(pair.key);
        if (bump != lastSolidEnd_.end() && steps_ - bump->second <= kBumpSteps) continue;
        queueEvent(ContactKind::CollisionEnter, pair.key.a, pair.key.b);
    }
    auto after = now.cbegin();
    for (const Pair& pair : pairs_) {
        after = std::find_if(after, now.cend(), [&](const Pair& p) { return !(p.key < pair.key); });
        if (after != now.cend() && after->key == pair.key) continue;
        if (pair.trigger) {
            queueEvent(ContactKind::TriggerExit, pair.key.a, pair.key.b);
        } else {
            lastSolidEnd_[pair.key] = steps_;
        }
    }
    std::swap(pairs_, now);
    // Old bumps are forgotten.
    std::erase_if(lastSolidEnd_, [&](const auto& e) { return steps_ - e.second > kBumpSteps; });
}

bool PhysicsWorld::hasPair(const std::vector<Pair>& pairs, const PairKey& key) const {
    auto it = std::lower_bound(pairs.begin(), pairs.end(), key,
                               [](const Pair& p, const PairKey& k) { return p.key < k; });
    return it != pairs.end() && it->key == key;
}

void PhysicsWorld::gatherContacts(std::vector<Pair>& out) const {
    out.clear();
    auto colliderOf = [](const btCollisionObject* o, int childIndex) -> const ColliderRecord* {
        if (o->getUserIndex() == int(ProxyKind::Collider))
            return static_cast<const ColliderRecord*>(o->getUserPointer());
        if (o->getUserIndex() != int(ProxyKind::Body)) return nullptr;
        auto* b = static_cast<const BodyRecord*>(o->getUserPointer());
        if (b->solids.empty()) return nullptr;
        if (childIndex < 0 || childIndex >= int(b->solids.size())) childIndex = 0;
        return b->solids[std::size_t(childIndex)];
    };
    // A body made of several solids says which one touched in each point; any other object is one
    // collider for all of its manifold's points.
    auto oneCollider = [](const btCollisionObject* o) {
        return o->getUserIndex() != int(ProxyKind::Body) ||
               static_cast<const BodyRecord*>(o->getUserPointer())->solids.size() <= 1;
    };
    auto add = [&out](const ColliderRecord* a, const ColliderRecord* b) {
        if (!a || !b || a == b) return;
        out.push_back(
            Pair{PairKey{std::min(a->id, b->id), std::max(a->id, b->id)}, a->trigger || b->trigger});
    };
    btDispatcher& dispatcher = bullet_->dispatcher;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        bool single = oneCollider(m->getBody0()) && oneCollider(m->getBody1());
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            if (pt.getDistance() > kTouchDistance) continue;
            add(colliderOf(m->getBody0(), pt.m_index0), colliderOf(m->getBody1(), pt.m_index1));
            if (single) break;  // one touching point names the pair
        }
    }
    // A pair touches at several points (and through several manifolds): once each, sorted.
    std::sort(out.begin(), out.end());
    out.erase(
        std::unique(out.begin(), out.end(), [](const Pair& x, const Pair& y) { return x.key == y.key; }),
        out.end());
}

bool PhysicsWorld::touching(const Collider& a, const Collider& b) const {
    PairKey key{std::min(a.physicsId_, b.physicsId_), std::max(a.physicsId_, b.physicsId_)};
    return a.physicsId_ && b.physicsId_ && hasPair(pairs_, key);
}

// ---- contact moments ----

ColliderRecord* PhysicsWorld::recordOf(std::uint64_t id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

void PhysicsWorld::queueEvent(ContactKind kind, std::uint64_t a, std::uint64_t b) {
    ColliderRecord* ra = recordOf(a);
    ColliderRecord* rb = recordOf(b);
    if (!ra || !rb) return;
    auto side = [](ColliderRecord& r) {
        Side s;
        s.object = Ref<SceneObject>(r.object);
        SceneObject* carrier = nullptr;
        if (Rigidbody* body = r.collider->attachedRigidbody()) carrier = &body->object();
        if (carrier && carrier != r.object) s.bodyObject = Ref<SceneObject>(carrier);
        s.raw = r.object;
        s.exists = r.collider->exists_;
        return s;
    };
    queue_.push_back(Event{kind, side(*ra), side(*rb)});
}

void PhysicsWorld::deliverQueued() {
    if (delivering_) return;  // the outer delivery picks up what this one would
    delivering_ = true;
    for (int round = 0; round < kMaxDeliveryRounds && !queue_.empty(); ++round) {
        std::vector<Event> batch;
        batch.swap(queue_);
        for (Event& e : batch) {
            auto deliver = [&](const Side& to, const Side& from) {
                if (!*from.exists) return;  // the other side is gone from memory: nothing to name
                if (SceneObject* o = to.object.get()) deliverContact(engine_, *o, *from.raw, e.kind);
                if (SceneObject* o = to.bodyObject.get()) deliverContact(engine_, *o, *from.raw, e.kind);
            };
            deliver(e.a, e.b);
            deliver(e.b, e.a);
        }
        dropDeadComponents();
    }
    if (!queue_.empty()) {
        engine_.reportError("physics", "contact moments kept deactivating colliders; the rest were dropped");
        queue_.clear();
    }
    delivering_ = false;
}

void PhysicsWorld::endContactsOf(std::uint64_t id) {
    std::erase_if(pairs_, [&](const Pair& p) {
        if (p.key.a != id && p.key.b != id) return false;
        if (p.trigger) queueEvent(ContactKind::TriggerExit, p.key.a, p.key.b);
        return true;
    });
}

void PhysicsWorld::dropDeadComponents() {
    // Destroyed objects keep their components enabled until the end of the frame; physics lets them go
    // as soon as they are destroyed. Disabling and deactivating take components out at once (their
    // disabled moment), so only a destruction since the last look can have left dead ones here.
    std::uint64_t destroyed = engine_.world().destroyedCount();
    if (destroyed == destroyedSeen_) return;
    destroyedSeen_ = destroyed;
    std::vector<Collider*> deadColliders;
    for (auto& c : colliders_)
        if (!c->collider->isActiveAndEnabled()) deadColliders.push_back(c->collider);
    // Their records are erased in one pass at the end, not one search each.
    removing_ = true;
    for (Collider* c : deadColliders)
        removeCollider(*c);
    removing_ = false;
    std::erase_if(colliders_, [](const auto& p) { return p->dead; });
    std::vector<VehicleController*> deadVehicles;
    for (auto& v : vehicles_)
        if (!v->controller->isActiveAndEnabled()) deadVehicles.push_back(v->controller);
    for (VehicleController* v : deadVehicles)
        removeVehicle(*v);
    std::vector<Rigidbody*> deadBodies;
    for (auto& b : bodies_)
        if (!b->rigidbody->isActiveAndEnabled()) deadBodies.push_back(b->rigidbody);
    for (Rigidbody* b : deadBodies)
        removeBody(*b);
}

// ---- colliders ----

void PhysicsWorld::addCollider(Collider& c) {
    if (c.record_) return;
    auto rec = std::make_unique<ColliderRecord>();
    rec->collider = &c;
    rec->object = &c.object();
    if (!c.physicsId_) {
        static std::uint64_t nextId = 0;
        c.physicsId_ = ++nextId;
    }
    rec->id = c.physicsId_;
    rec->trigger = c.isTrigger;
    c.record_ = rec.get();
    c.physics_ = this;
    byId_[rec->id] = rec.get();
    attachCollider(*rec);
    colliders_.push_back(std::move(rec));
}

void PhysicsWorld::removeCollider(Collider& c, bool endContacts) {
    ColliderRecord* rec = c.record_;
    if (!rec) return;
    if (endContacts) {
        endContactsOf(rec->id);
    } else {
        std::erase_if(pairs_, [&](const Pair& p) { return p.key.a == rec->id || p.key.b == rec->id; });
    }
    detachCollider(*rec);
    byId_.erase(rec->id);
    c.record_ = nullptr;
    c.physics_ = nullptr;
    rec->dead = true;
    if (!removing_) std::erase_if(colliders_, [&](const auto& p) { return p.get() == rec; });
}

void PhysicsWorld::attachCollider(ColliderRecord& rec) {
    Collider& c = *rec.collider;
    rec.body = nullptr;
    rec.trigger = c.isTrigger;
    rec.made = shapeOf(c);
    // Read just now (shapeOf reads the world matrix, and so does the pose below).
    rec.transformVersion = rec.object->transform().version();
    for (SceneObject* o = rec.object; o; o = o->parent()) {
        if (auto* rb = o->getComponent<Rigidbody>(); rb && rb->record_) {
            rec.body = rb->record_;
            break;
        }
    }
    if (rec.body && !rec.trigger) {
        rec.body->solids.push_back(&rec);
        rec.body->shapeDirty = true;
        return;
    }
    rec.shape.reset(c.createShape(rec.made.scale));
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(rec.shape.get());
    obj->setUserPointer(&rec);
    obj->setUserIndex(int(ProxyKind::Collider));
    int flags = obj->getCollisionFlags();
    if (rec.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (rec.body) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        obj->setActivationState(DISABLE_DEACTIVATION);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        obj->setActivationState(ISLAND_SLEEPING);
    }
    obj->setCollisionFlags(flags);
    obj->setFriction(0.8f);
    Pose p = shapePose(c);
    obj->setWorldTransform(toBt(p));
    rec.lastPosition = p.position;
    rec.lastRotation = p.rotation;
    rec.placed = true;
    rec.standalone = std::move(obj);
    bullet_->world.addCollisionObject(rec.standalone.get(), rec.trigger ? kTriggerGroup : kSolidGroup,
                                      btBroadphaseProxy::AllFilter);
    if (!rec.body) noteSceneryPlaced();
}

void PhysicsWorld::detachCollider(ColliderRecord& rec) {
    if (rec.standalone) {
        bullet_->world.removeCollisionObject(rec.standalone.get());
        rec.standalone.reset();
        rec.shape.reset();
    } else if (rec.body) {
        std::erase(rec.body->solids, &rec);
        rec.body->shapeDirty = true;
        // The compound still points at the shape: rebuild now, before the shape goes.
        rebuildShape(*rec.body);
        rec.shape.reset();
    }
    rec.body = nullptr;
}

void PhysicsWorld::rehomeColliders(SceneObject& root) {
    std::function<void(SceneObject&)> visit = [&](SceneObject& o) {
        for (auto& comp : o.components())
            if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->record_) {
                detachCollider(*c->record_);
                attachCollider(*c->record_);
            }
        for (auto& child : o.children())
            visit(*child);
    };
    visit(root);
}

// ---- bodies ----

void PhysicsWorld::addBody(Rigidbody& rb) {
    if (rb.record_) return;
    auto rec = std::make_unique<BodyRecord>();
    rec->rigidbody = &rb;
    rec->object = &rb.object();
    rec->empty = std::make_unique<btEmptyShape>();
    Pose p = bodyPose(rb);
    rec->motion = std::make_unique<btDefaultMotionState>(toBt(p));
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass, rec->motion.get(), rec->empty.get());
    rec->body = std::make_unique<btRigidBody>(info);
    rec->body->setUserPointer(rec.get());
    rec->body->setUserIndex(int(ProxyKind::Body));
    rec->body->setActivationState(DISABLE_DEACTIVATION);
    Pose now = poseOf(rb.object());
    rec->lastPosition = now.position;
    rec->lastRotation = now.rotation;
    rb.record_ = rec.get();
    rb.physics_ = this;
    BodyRecord& r = *rec;
    bodies_.push_back(std::move(rec));
    // Colliders already in the world on this object or below now move with it.
    rehomeColliders(rb.object());
    rebuildShape(r);
    for (auto& v : vehicles_)
        if (!v->body && &v->controller->object() == &rb.object()) v->body = &r;
}

void PhysicsWorld::removeBody(Rigidbody& rb) {
    BodyRecord* rec = rb.record_;
    if (!rec) return;
    for (auto& v : vehicles_)
        if (v->body == rec) {
            dropVehicle(*v);
            v->body = nullptr;
        }
    if (rec->inBullet) bullet_->world.removeRigidBody(rec->body.get());
    rec->inBullet = false;
    rb.record_ = nullptr;
    rb.physics_ = nullptr;
    // Its colliders stay in the world as scenery (or join a body further up).
    std::vector<ColliderRecord*> moving;
    for (auto& c : colliders_)
        if (c->body == rec) moving.push_back(c.get());
    for (ColliderRecord* c : moving) {
        if (c->standalone) {
            bullet_->world.removeCollisionObject(c->standalone.get());
            c->standalone.reset();
        }
        c->shape.reset();
        c->body = nullptr;
    }
    rec->solids.clear();
    rec->body->setCollisionShape(rec->empty.get());
    for (ColliderRecord* c : moving)
        attachCollider(*c);
    std::erase_if(bodies_, [&](const auto& p) { return p.get() == rec; });
}

namespace {

void applyMass(BodyRecord& r) {
    Rigidbody& rb = *r.rigidbody;
    btRigidBody& body = *r.body;
    if (rb.isKinematic()) {
        body.setMassProps(0, btVector3(0, 0, 0));
    } else {
        float mass = rb.mass > 0 ? rb.mass : 1.0f;
        btVector3 inertia(0, 0, 0);
        if (!r.solids.empty()) {
            body.getCollisionShape()->calculateLocalInertia(mass, inertia);
        } else {
            inertia = btVector3(mass, mass, mass) * 0.4f;
        }
        body.setMassProps(mass, inertia);
    }
    body.updateInertiaTensor();
}

void applyFlags(BodyRecord& r, const btVector3& gravity) {
    Rigidbody& rb = *r.rigidbody;
    btRigidBody& body = *r.body;
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (rb.isKinematic()) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    body.setFlags(rb.useGravity ? (body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY)
                                : (body.getFlags() | BT_DISABLE_WORLD_GRAVITY));
    body.setGravity(rb.useGravity && !rb.isKinematic() ? gravity : btVector3(0, 0, 0));
    body.setDamping(std::clamp(rb.drag, 0.0f, 1.0f), std::clamp(rb.angularDrag, 0.0f, 1.0f));
    body.setFriction(rb.friction);
    body.setRestitution(rb.restitution);
    body.forceActivationState(DISABLE_DEACTIVATION);
}

}  // namespace

namespace {
// A kinematic body with no solid collider has nothing to push and nothing to be hit with: Bullet would
// only pair its empty shape with every trigger it passes. It stays out; its triggers do the touching.
bool simulated(const BodyRecord& r) {
    return !r.solids.empty() || !r.rigidbody->isKinematic();
}
}  // namespace

void PhysicsWorld::rebuildShape(BodyRecord& r) {
    btDiscreteDynamicsWorld& world = bullet_->world;
    if (r.inBullet) world.removeRigidBody(r.body.get());
    r.inBullet = false;
    Rigidbody& rb = *r.rigidbody;
    Pose frame = bodyPose(rb);
    glm::quat inverseRotation = glm::inverse(frame.rotation);
    auto compound = std::make_unique<btCompoundShape>();
    for (ColliderRecord* c : r.solids) {
        c->made = shapeOf(*c->collider);
        c->transformVersion = c->object->transform().version();
        c->shape.reset(c->collider->createShape(c->made.scale));
        Pose p = shapePose(*c->collider);
        btTransform local(toBt(inverseRotation * p.rotation),
                          toBt(inverseRotation * (p.position - frame.position)));
        compound->addChildShape(local, c->shape.get());
    }
    r.body->setCollisionShape(r.solids.empty() ? static_cast<btCollisionShape*>(r.empty.get())
                                               : compound.get());
    r.compound = std::move(compound);  // after the body lets go of the old one
    applyFlags(r, world.getGravity());
    applyMass(r);
    btTransform t = toBt(frame);
    r.body->setWorldTransform(t);
    r.body->setInterpolationWorldTransform(t);
    r.motion->setWorldTransform(t);
    if (simulated(r)) {
        world.addRigidBody(r.body.get(), kSolidGroup, btBroadphaseProxy::AllFilter);
        // Adding a body sets world gravity on it; a body without gravity keeps none.
        applyFlags(r, world.getGravity());
        r.inBullet = true;
    }
    r.shapeDirty = false;
    r.made = settingsOf(rb);
}

void PhysicsWorld::kinematicChanged(Rigidbody& rb) {
    BodyRecord* r = rb.record_;
    if (!r) return;
    btDiscreteDynamicsWorld& world = bullet_->world;
    // Out of the world, switched, velocities zeroed, placed where the object is, and back in: switching
    // in place lets the body jump a step and drift.
    if (r->inBullet) world.removeRigidBody(r->body.get());
    r->body->setLinearVelocity(btVector3(0, 0, 0));
    r->body->setAngularVelocity(btVector3(0, 0, 0));
    r->body->clearForces();
    applyFlags(*r, world.getGravity());
    applyMass(*r);
    btTransform t = toBt(bodyPose(rb));
    r->body->setWorldTransform(t);
    r->body->setInterpolationWorldTransform(t);
    r->body->setInterpolationLinearVelocity(btVector3(0, 0, 0));
    r->body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    r->motion->setWorldTransform(t);
    Pose now = poseOf(rb.object());
    r->lastPosition = now.position;
    r->lastRotation = now.rotation;
    // A shape-less body goes out while kinematic and in again when it turns dynamic (it falls).
    r->inBullet = simulated(*r);
    if (r->inBullet) {
        world.addRigidBody(r->body.get(), kSolidGroup, btBroadphaseProxy::AllFilter);
        applyFlags(*r, world.getGravity());
    }
    // Body-attached triggers change what they may meet (kinematic traffic against the road): refilter.
    for (auto& c : colliders_)
        if (c->body == r && c->standalone) {
            world.removeCollisionObject(c->standalone.get());
            world.addCollisionObject(c->standalone.get(), c->trigger ? kTriggerGroup : kSolidGroup,
                                     btBroadphaseProxy::AllFilter);
        }
}

void PhysicsWorld::teleportBody(Rigidbody& rb, bool stop) {
    BodyRecord* r = rb.record_;
    if (!r) return;
    btTransform t = toBt(bodyPose(rb));
    r->body->setWorldTransform(t);
    r->body->setInterpolationWorldTransform(t);
    r->motion->setWorldTransform(t);
    if (stop) {
        r->body->setLinearVelocity(btVector3(0, 0, 0));
        r->body->setAngularVelocity(btVector3(0, 0, 0));
    }
    if (r->inBullet) bullet_->world.updateSingleAabb(r->body.get());
    Pose now = poseOf(rb.object());
    r->lastPosition = now.position;
    r->lastRotation = now.rotation;
}

// ---- vehicles ----

void PhysicsWorld::addVehicle(VehicleController& v) {
    if (v.record_) return;
    auto rec = std::make_unique<VehicleRecord>();
    rec->controller = &v;
    if (auto* rb = v.object().getComponent<Rigidbody>()) rec->body = rb->record_;
    v.record_ = rec.get();
    v.physics_ = this;
    vehicles_.push_back(std::move(rec));
}

void PhysicsWorld::removeVehicle(VehicleController& v) {
    VehicleRecord* rec = v.record_;
    if (!rec) return;
    dropVehicle(*rec);
    v.record_ = nullptr;
    v.physics_ = nullptr;
    std::erase_if(vehicles_, [&](const auto& p) { return p.get() == rec; });
}

void PhysicsWorld::dropVehicle(VehicleRecord& v) {
    if (v.vehicle && v.actionInWorld) bullet_->world.removeAction(v.vehicle.get());
    v.actionInWorld = false;
    v.vehicle.reset();
    v.raycaster.reset();
}

void PhysicsWorld::makeVehicle(VehicleRecord& v) {
    if (!v.body || !v.body->inBullet) return;
    VehicleController& c = *v.controller;
    Rigidbody& rb = *v.body->rigidbody;
    btRigidBody& chassis = *v.body->body;
    auto& tuning = v.tuning;
    tuning.m_suspensionStiffness = c.suspensionStiffness;
    // Damping scales with the stiffness: a little under critical, so the bus settles without bouncing.
    float critical = 2.0f * std::sqrt(std::max(0.1f, c.suspensionStiffness));
    tuning.m_suspensionCompression = 0.3f * critical;
    tuning.m_suspensionDamping = 0.4f * critical;
    tuning.m_maxSuspensionTravelCm = c.suspensionRestLength * 100.0f * 0.8f;
    tuning.m_frictionSlip = 1.2f;
    // Bullet's default (6000 N per wheel) cannot carry a 12 t bus.
    tuning.m_maxSuspensionForce = std::max(200000.0f, rb.mass * 9.81f * 4.0f);
    v.raycaster = std::make_unique<WheelRaycaster>(bullet_->world, &chassis);
    v.vehicle = std::make_unique<btRaycastVehicle>(tuning, &chassis, v.raycaster.get());
    v.vehicle->setCoordinateSystem(0, 1, 2);
    const btVector3 down(0, -1, 0);
    const btVector3 axle(1, 0, 0);
    glm::vec3 base = c.axleOffset - rb.centerOfMass;
    float halfTrack = c.trackWidth * 0.5f;
    float halfBase = c.wheelBase * 0.5f;
    // Front left, front right, rear left, rear right; forwards is -Z.
    const glm::vec3 offsets[4] = {{-halfTrack, 0, -halfBase},
                                  {halfTrack, 0, -halfBase},
                                  {-halfTrack, 0, halfBase},
                                  {halfTrack, 0, halfBase}};
    for (int i = 0; i < 4; ++i) {
        btWheelInfo& w = v.vehicle->addWheel(toBt(base + offsets[i]), down, axle, c.suspensionRestLength,
                                             c.wheelRadius, tuning, i < 2);
        w.m_rollInfluence = c.rollInfluence;
    }
    v.vehicle->resetSuspension();
    v.actionInWorld = false;
}

// ---- queries ----

std::optional<RayHit> PhysicsWorld::raycast(const glm::vec3& from, const glm::vec3& to,
                                            bool hitTriggers) const {
    RayTestHit found;
    auto accept = [hitTriggers](const btCollisionObject& o) {
        return hitTriggers || (o.getBroadphaseHandle() &&
                               (o.getBroadphaseHandle()->m_collisionFilterGroup & kTriggerGroup) == 0);
    };
    if (!rayTestExact(bullet_->world, toBt(from), toBt(to), accept, found)) return std::nullopt;
    RayHit hit;
    const btCollisionObject* o = found.object;
    if (o->getUserIndex() == int(ProxyKind::Collider)) {
        hit.object = static_cast<const ColliderRecord*>(o->getUserPointer())->object;
    } else if (o->getUserIndex() == int(ProxyKind::Body)) {
        auto* body = static_cast<const BodyRecord*>(o->getUserPointer());
        hit.object = found.childIndex >= 0 && found.childIndex < int(body->solids.size())
                         ? body->solids[std::size_t(found.childIndex)]->object
                         : body->object;
    }
    hit.point = toGlm(found.point);
    hit.normal = toGlm(found.normal);
    hit.distance = glm::length(hit.point - from);
    return hit;
}

}  // namespace engine
