// Shared fixture of the physics tests: an engine with physics and no scene, in which each test builds
// the few objects it needs (ground, a bus, triggers, obstacles), and a script that records its contacts.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/script.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/vehicle_controller.h"

namespace physics_test {

// Records "enter Gate", "exit Gate", "collide Wall" as its object's contacts arrive.
class ContactLog : public engine::Script {
public:
    std::vector<std::string> events;
    void onTriggerEnter(engine::SceneObject& other) override { events.push_back("enter " + other.name()); }
    void onTriggerExit(engine::SceneObject& other) override { events.push_back("exit " + other.name()); }
    void onCollisionEnter(engine::SceneObject& other) override {
        events.push_back("collide " + other.name());
    }
    int count(const std::string& event) const {
        int n = 0;
        for (auto& e : events)
            n += e == event;
        return n;
    }
};

inline void registerTypes() {
    engine::types().add<ContactLog>("PhysicsContactLog");
}

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerTypes();
        engine::EngineConfig config;
        config.contentDir = std::filesystem::path(BUSLINE_TEST_FIXTURES) / "physics_content";
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("busline-physics-" +
                    std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                    std::to_string(::getpid()));
        std::filesystem::create_directories(dataDir_);
        config.dataDir = dataDir_;
        config.echoLog = false;
        engine_ = std::make_unique<engine::Engine>(config);
    }
    void TearDown() override {
        engine_.reset();
        std::filesystem::remove_all(dataDir_);
    }

    engine::Engine& engine() { return *engine_; }
    engine::PhysicsWorld& physics() { return *engine::PhysicsWorld::of(*engine_); }
    engine::World& world() { return engine_->world(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine_->frame(1.0 / 60.0);
    }
    void seconds(double s) { frames(int(s * 60.0 + 0.5)); }

    engine::SceneObject& object(const std::string& name, glm::vec3 position,
                                engine::SceneObject* parent = nullptr) {
        engine::SceneObject& o = world().createObject(name, parent);
        if (parent) {
            o.transform().setLocalPosition(position);
        } else {
            o.transform().setPosition(position);
        }
        return o;
    }
    // A flat road of `length` metres along -Z from the origin, `width` wide, its top at y = 0.
    engine::SceneObject& ground(float length = 800.0f, float width = 60.0f) {
        auto& g = object("Road", {0, -0.5f, -length / 2 + 50});
        g.addComponent<engine::BoxCollider>().size = {width, 1, length};
        return g;
    }
    engine::SceneObject& box(const std::string& name, glm::vec3 position, glm::vec3 size, bool trigger) {
        auto& o = object(name, position);
        auto& c = o.addComponent<engine::BoxCollider>();
        c.size = size;
        c.isTrigger = trigger;
        return o;
    }
    // A 12 t city bus standing on the road at `position` (its wheels on y = 0), facing -Z.
    engine::SceneObject& bus(glm::vec3 position = {0, 0, 0}) {
        auto& b = object("Bus", position + glm::vec3(0, 1.85f, 0));
        auto& rb = b.addComponent<engine::Rigidbody>();
        rb.mass = 12000;
        rb.centerOfMass = {0, -0.8f, 0};
        auto& body = b.addComponent<engine::BoxCollider>();
        body.size = {2.5f, 3.0f, 12.0f};
        auto& vc = b.addComponent<engine::VehicleController>();
        vc.axleOffset = {0, -1.0f, 0};
        vc.wheelBase = 6.5f;
        return b;
    }
    engine::VehicleController& controller(engine::SceneObject& bus) {
        return *bus.getComponent<engine::VehicleController>();
    }
    engine::Rigidbody& body(engine::SceneObject& o) { return *o.getComponent<engine::Rigidbody>(); }
    engine::DriveInput& drive() { return engine_->input().drive(); }

    std::filesystem::path dataDir_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace physics_test
