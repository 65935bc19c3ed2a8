// One physics step of a busy route: the bus driving, 30 kinematic traffic cars on their paths, 200
// static colliders (road pieces, kerbs, posts) and 100 trigger zones.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/path_movers.h"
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
