// One physics step of a busy route: the bus driving, 30 kinematic traffic cars on their paths, 200
// static colliders (road pieces, kerbs, posts) and 100 trigger zones.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "bench/thread_clock.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/path_movers.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/vehicle_controller.h"

namespace {

struct BusyRoute {
    BusyRoute() {
        engine::EngineConfig config;
        config.dataDir = std::filesystem::temp_directory_path() / "busline-physics-bench";
        config.echoLog = false;
        e = std::make_unique<engine::Engine>(config);
        engine::World& w = e->world();
        auto place = [&](const char* name, glm::vec3 at) -> engine::SceneObject& {
            auto& o = w.createObject(name);
            o.transform().setPosition(at);
            return o;
        };
        // 200 static colliders: 50 road pieces, 100 kerbs, 50 posts.
        for (int i = 0; i < 50; ++i)
            place("Road", {0, -0.5f, -20.0f * i}).addComponent<engine::BoxCollider>().size = {20, 1, 20};
        for (int i = 0; i < 100; ++i) {
            auto& kerb = place("Kerb", {(i % 2 ? 10.5f : -10.5f), 0.15f, -10.0f * i});
            kerb.addComponent<engine::BoxCollider>().size = {1, 0.3f, 10};
        }
        for (int i = 0; i < 50; ++i) {
            auto& post = place("Post", {12, 1, -20.0f * i});
            post.addComponent<engine::CylinderCollider>().height = 2;
        }
        // 100 triggers along the road.
        for (int i = 0; i < 100; ++i) {
            auto& zone = place("Zone", {0, 2, -10.0f * i - 5});
            auto& c = zone.addComponent<engine::BoxCollider>();
            c.isTrigger = true;
            c.size = {18, 4, 2};
        }
        // 30 traffic cars: kinematic bodies with triggers, driving their lanes.
        for (int i = 0; i < 30; ++i) {
            float x = i % 2 ? 5.0f : -5.0f;
            auto& car = place("Car", {x, 0.8f, -30.0f * i});
            car.addComponent<engine::Rigidbody>().setKinematic(true);
            auto& c = car.addComponent<engine::BoxCollider>();
            c.isTrigger = true;
            c.size = {1.8f, 1.4f, 4.2f};
            auto& end = place("End", {x, 0.8f, -1000});
            car.addComponent<engine::NavigationMover>().waypoints = {engine::Ref<engine::SceneObject>(end)};
        }
        auto& bus = place("Bus", {0, 1.85f, 0});
        auto& rb = bus.addComponent<engine::Rigidbody>();
        rb.mass = 12000;
        rb.centerOfMass = {0, -0.8f, 0};
        bus.addComponent<engine::BoxCollider>().size = {2.5f, 3, 12};
        auto& vc = bus.addComponent<engine::VehicleController>();
        vc.axleOffset = {0, -1, 0};
        vc.engineRunning = true;
        e->input().drive().throttle = 1;
        for (int i = 0; i < 120; ++i)
            e->frame(1.0 / 60.0);  // settled and rolling
        physics = engine::PhysicsWorld::of(*e);
    }
    ~BusyRoute() {
        auto dir = e->config().dataDir;
        e.reset();
        std::filesystem::remove_all(dir);
    }
    std::unique_ptr<engine::Engine> e;
    engine::PhysicsWorld* physics = nullptr;
};

void BM_PhysicsStepBusyRoute(benchmark::State& state) {
    BusyRoute route;
    std::size_t contacts = 0;
    for (auto _ : state) {
        route.physics->step();
        contacts += route.physics->contactCount();
    }
    state.counters["bodies"] = double(route.physics->bodyCount());
    state.counters["colliders"] = double(route.physics->colliderCount());
    state.counters["contacts"] = double(contacts) / double(state.iterations());  // touching pairs per step
}
// 3000 steps (50 s) keep the bus and the cars on their road for the whole run.
BENCHMARK(BM_PhysicsStepBusyRoute)->Unit(benchmark::kMicrosecond)->Iterations(3000)->Repetitions(5);

// A whole frame of the same route: movers, the step and its contact moments.
void BM_PhysicsFrameBusyRoute(benchmark::State& state) {
    BusyRoute route;
    for (auto _ : state)
        route.e->frame(1.0 / 60.0);
}
BENCHMARK(BM_PhysicsFrameBusyRoute)->Unit(benchmark::kMicrosecond)->Iterations(3000)->Repetitions(5);

}  // namespace

// ---- traffic against bare Bullet ----
// A road of 50 pieces with 100 kerbs and 100 trigger zones, N traffic cars (kinematic bodies with a
// trigger, driving their lanes through the zones) and one dynamic crate resting on the road. The engine's
// step (with its contact bookkeeping) beside a bare Bullet world holding the same shapes, moved the same
// way and asked for the same touching pairs. Both report their touching pairs per step: they must agree.
namespace {

constexpr float kCarSpeed = 10.0f;  // metres per second along -Z

struct TrafficLayout {
    struct Box {
        glm::vec3 at, size;
        bool trigger;
    };
    std::vector<Box> statics;
    std::vector<glm::vec3> cars;
    explicit TrafficLayout(int cars_) {
        for (int i = 0; i < 50; ++i)
            statics.push_back({{0, -0.5f, -20.0f * i}, {20, 1, 20}, false});
        for (int i = 0; i < 100; ++i)
            statics.push_back({{(i % 2 ? 10.5f : -10.5f), 0.15f, -10.0f * i}, {1, 0.3f, 10}, false});
        for (int i = 0; i < 100; ++i)
            statics.push_back({{0, 2, -10.0f * i - 5}, {18, 4, 2}, true});
        for (int i = 0; i < cars_; ++i)
            cars.push_back({-7.5f + 5.0f * float(i % 4), 0.8f, -3.0f * float(i / 4)});
    }
    static constexpr glm::vec3 kCarSize{1.8f, 1.4f, 4.2f};
    static constexpr glm::vec3 kCrateAt{0, 0.5f, 5};
    static constexpr glm::vec3 kCrateSize{2, 1, 2};
};

struct EngineTraffic {
    std::unique_ptr<engine::Engine> e;
    std::vector<engine::SceneObject*> cars;
    engine::PhysicsWorld* physics = nullptr;
    explicit EngineTraffic(const TrafficLayout& layout) {
        engine::EngineConfig config;
        config.dataDir = std::filesystem::temp_directory_path() / "busline-traffic-bench";
        config.echoLog = false;
        e = std::make_unique<engine::Engine>(config);
        engine::World& w = e->world();
        for (auto& b : layout.statics) {
            auto& o = w.createObject(b.trigger ? "Zone" : "Road");
            o.transform().setPosition(b.at);
            auto& c = o.addComponent<engine::BoxCollider>();
            c.size = b.size;
            c.isTrigger = b.trigger;
        }
        for (auto& at : layout.cars) {
            auto& car = w.createObject("Car");
            car.transform().setPosition(at);
            car.addComponent<engine::Rigidbody>().setKinematic(true);
            auto& c = car.addComponent<engine::BoxCollider>();
            c.isTrigger = true;
            c.size = TrafficLayout::kCarSize;
            cars.push_back(&car);
        }
        auto& crate = w.createObject("Crate");
        crate.transform().setPosition(TrafficLayout::kCrateAt);
        crate.addComponent<engine::Rigidbody>().mass = 50;
        crate.addComponent<engine::BoxCollider>().size = TrafficLayout::kCrateSize;
        physics = engine::PhysicsWorld::of(*e);
    }
    ~EngineTraffic() {
        auto dir = e->config().dataDir;
        e.reset();
        std::filesystem::remove_all(dir);
    }
    btDiscreteDynamicsWorld& bulletWorld() { return physics->bullet().world; }
    std::size_t step() {
        for (auto* car : cars) {
            glm::vec3 p = car->transform().position();
            car->transform().setPosition({p.x, p.y, p.z - kCarSpeed * float(engine::PhysicsWorld::kStep)});
        }
        physics->step();
        return physics->contactCount();
    }
};

// The same world in Bullet alone, with the pairing rules a game needs (scenery never meets scenery, a
// kinematic car's trigger meets anything, the crate meets the road) and the touching pairs read back from
// the manifolds after each step, as any game on Bullet must do to report contacts. Bullet is given the
// scenery as the engine gives it: asleep (as Bullet itself puts a static rigid body), so the step neither
// refreshes its bounds nor keeps it among the moving proxies, and its resting tree rebuilt balanced once
// it has settled. Awake scenery would cost the bare world broadphase work the engine does not do (and
// pairs it does not make), which would flatter the engine.
struct BareTraffic {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btCollisionObject*> cars;
    std::unique_ptr<btDefaultMotionState> crateMotion;
    std::unique_ptr<btRigidBody> crate;
    std::vector<std::pair<const void*, const void*>> touching;
    int steps = 0;

    // Movers (cars, crate) carry user index 1: a pair needs one.
    struct Filter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
            auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
            auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
            return oa->getUserIndex() == 1 || ob->getUserIndex() == 1;
        }
    } filter;

    btBoxShape* box(const glm::vec3& size) {
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z) * 0.5f));
        return static_cast<btBoxShape*>(shapes.back().get());
    }

    explicit BareTraffic(const TrafficLayout& layout) {
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        auto place = [&](const glm::vec3& at, const glm::vec3& size, int flags, int group) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(box(size));
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
            o->setCollisionFlags(o->getCollisionFlags() | flags);
            if (flags & btCollisionObject::CF_STATIC_OBJECT) o->setActivationState(ISLAND_SLEEPING);
            world.addCollisionObject(o.get(), group, btBroadphaseProxy::AllFilter);
            objects.push_back(std::move(o));
            return objects.back().get();
        };
        for (auto& b : layout.statics)
            place(b.at, b.size,
                  btCollisionObject::CF_STATIC_OBJECT |
                      (b.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0),
                  b.trigger ? 64 : 1);
        for (auto& at : layout.cars) {
            auto* car =
                place(at, TrafficLayout::kCarSize,
                      btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE, 64);
            car->setActivationState(DISABLE_DEACTIVATION);
            car->setUserIndex(1);
            cars.push_back(car);
        }
        btBoxShape* crateShape = box(TrafficLayout::kCrateSize);
        btVector3 inertia;
        crateShape->calculateLocalInertia(50, inertia);
        const glm::vec3& c = TrafficLayout::kCrateAt;
        crateMotion = std::make_unique<btDefaultMotionState>(
            btTransform(btQuaternion::getIdentity(), btVector3(c.x, c.y, c.z)));
        crate = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(50, crateMotion.get(), crateShape, inertia));
        crate->setUserIndex(1);
        crate->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(crate.get());
    }
    ~BareTraffic() {
        world.removeRigidBody(crate.get());
        for (auto& o : objects)
            world.removeCollisionObject(o.get());
    }
    btDiscreteDynamicsWorld& bulletWorld() { return world; }
    std::size_t step() {
        for (btCollisionObject* car : cars) {
            btTransform t = car->getWorldTransform();
            t.getOrigin() -= btVector3(0, 0, kCarSpeed * float(engine::PhysicsWorld::kStep));
            car->setWorldTransform(t);
            world.updateSingleAabb(car);
        }
        world.stepSimulation(btScalar(engine::PhysicsWorld::kStep), 0, btScalar(engine::PhysicsWorld::kStep));
        // The broadphase has moved the scenery into its resting tree by now, one insertion at a time.
        if (++steps == btDbvtBroadphase::STAGECOUNT)
            broadphase.m_sets[btDbvtBroadphase::FIXED_SET].optimizeTopDown(8);
        touching.clear();
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            for (int p = 0; p < m->getNumContacts(); ++p)
                if (m->getContactPoint(p).getDistance() <= 0.01f) {
                    touching.emplace_back(std::min<const void*>(m->getBody0(), m->getBody1()),
                                          std::max<const void*>(m->getBody0(), m->getBody1()));
                    break;
                }
        }
        std::sort(touching.begin(), touching.end());
        touching.erase(std::unique(touching.begin(), touching.end()), touching.end());
        return touching.size();
    }
};

void traffic(benchmark::internal::Benchmark* b) {
    // 300 steps (5 s): the cars cross 50 m of zones.
    b->Arg(30)
        ->Arg(100)
        ->Arg(300)
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(300)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
}

template <class World>
void runTraffic(benchmark::State& state) {
    TrafficLayout layout(int(state.range(0)));
    World w(layout);
    std::size_t contacts = 0;
    for (auto _ : state)
        contacts += w.step();
    state.counters["contacts"] = double(contacts) / double(state.iterations());
    // What Bullet was given to do in the last step: objects, broadphase pairs and narrowphase manifolds.
    btDiscreteDynamicsWorld& world = w.bulletWorld();
    state.counters["objects"] = double(world.getNumCollisionObjects());
    state.counters["pairs"] = double(world.getPairCache()->getNumOverlappingPairs());
    state.counters["manifolds"] = double(world.getDispatcher()->getNumManifolds());
}

void BM_PhysicsTrafficEngine(benchmark::State& state) {
    runTraffic<EngineTraffic>(state);
}
BENCHMARK(BM_PhysicsTrafficEngine)->Apply(traffic);

void BM_PhysicsTrafficBareBullet(benchmark::State& state) {
    runTraffic<BareTraffic>(state);
}
BENCHMARK(BM_PhysicsTrafficBareBullet)->Apply(traffic);

// The two worlds stepped in turn, each step timed on the thread's own CPU clock: on a machine shared with
// other work, load that comes and goes between two separate benchmarks falls on both sides alike here,
// so the ratio is the figure to read.
void BM_PhysicsTrafficSideBySide(benchmark::State& state) {
    TrafficLayout layout(int(state.range(0)));
    EngineTraffic engineWorld(layout);
    BareTraffic bareWorld(layout);
    double engineTime = 0, bareTime = 0;
    std::size_t mismatches = 0, workMismatches = 0;
    for (auto _ : state) {
        double t0 = bench::threadSeconds();
        std::size_t engineContacts = engineWorld.step();
        double t1 = bench::threadSeconds();
        std::size_t bareContacts = bareWorld.step();
        double t2 = bench::threadSeconds();
        engineTime += t1 - t0;
        bareTime += t2 - t1;
        mismatches += engineContacts != bareContacts;
        // The same work given to Bullet on both sides: the same broadphase pairs and manifolds.
        btDiscreteDynamicsWorld &a = engineWorld.bulletWorld(), &b = bareWorld.bulletWorld();
        workMismatches +=
            a.getPairCache()->getNumOverlappingPairs() != b.getPairCache()->getNumOverlappingPairs() ||
            a.getDispatcher()->getNumManifolds() != b.getDispatcher()->getNumManifolds();
    }
    double steps = double(state.iterations());
    state.counters["engine_us"] = engineTime / steps * 1e6;
    state.counters["bare_us"] = bareTime / steps * 1e6;
    state.counters["ratio"] = engineTime / bareTime;
    state.counters["contact_mismatches"] = double(mismatches);   // steps whose touching pairs disagree
    state.counters["work_mismatches"] = double(workMismatches);  // steps whose pairs or manifolds disagree
}
BENCHMARK(BM_PhysicsTrafficSideBySide)->Apply(traffic);

}  // namespace
