// A headless engine with a route-scene rig built in code: a bus (rigid body, vehicle controller) carrying
// the script under test, and one object, component or asset for every reference field of the script,
// named after the field. Objects start hidden, animation controllers disabled, as a level designer would
// leave them; start-point lists hold eleven points, each at its own place and heading.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/render/render.h"
#include "tests/support/game_test.h"

namespace game::testing {

class RouteTest : public test::GameTest {
protected:
    void SetUp() override { startEngine(); }

    // A fresh engine in a data folder of its own; `content` replaces the game's content folder.
    void startEngine(const std::filesystem::path& content = {}, std::vector<std::string> buildList = {}) {
        startGame("route", [&](engine::EngineConfig& config, const std::filesystem::path&) {
            if (!content.empty()) config.contentDir = content;
            if (!buildList.empty()) config.buildList = std::move(buildList);
        });
        bus_ = nullptr;
    }
    void restartEngine() { startEngine(); }

    // The bus with its rigid body (no gravity: the rig has no road) and vehicle controller.
    engine::SceneObject& makeBus() {
        bus_ = &eng().world().createObject("Bus");
        auto& body = bus_->addComponent<engine::Rigidbody>();
        body.useGravity = false;
        body.mass = 12000;
        auto& settings = static_cast<engine::VehicleSettings&>(
            eng().assets().add(std::make_unique<engine::VehicleSettings>()));
        settings.setName("route_test_settings");
        settings_ = &settings;
        auto& vc = bus_->addComponent<engine::VehicleController>();
        vc.settings = &settings;
        return *bus_;
    }

    // Adds script T to the bus and gives every reference field of it a thing of its own.
    template <class T>
    T& rig() {
        if (!bus_) makeBus();
        T& script = bus_->addComponent<T>();
        fill(script);
        return script;
    }

    void fill(engine::Component& script) {
        using Kind = engine::FieldType::Kind;
        const engine::TypeInfo& info = *engine::types().typeOf(script);
        for (const auto& field : info.fields) {
            const std::string& name = field.name;
            switch (field.type.kind) {
                case Kind::ObjectRef:
                    if (name == "myplayer")
                        set(script, name, *bus_);
                    else
                        set(script, name, makeObject(name, name == "camm" || name == "cammm"));
                    break;
                case Kind::ComponentRef: {
                    if (field.type.refType == typeid(engine::VehicleController)) {
                        set(script, name, *bus_->getComponent<engine::VehicleController>());
                    } else if (field.type.refType != typeid(engine::Camera)) {  // cameras are found at start
                        set(script, name, makeComponent(name, *field.type.refInfo()));
                    }
                    break;
                }
                case Kind::AssetRef: {
                    if (field.type.refType == typeid(engine::VehicleSettings)) {
                        set(script, name, *settings_);
                        break;
                    }
                    auto asset = field.type.refInfo()->create();
                    auto* a = static_cast<engine::Asset*>(asset.release());
                    a->setName("route_test_" + name);
                    set(script, name, eng().assets().add(std::unique_ptr<engine::Asset>(a)));
                    break;
                }
                case Kind::List: {
                    if (field.type.element->kind != Kind::ObjectRef) break;
                    engine::ValueList points;
                    for (int i = 0; i < 11; ++i) {
                        auto& p = eng().world().createObject(name + std::to_string(i));
                        p.transform().setPosition(
                            {i * 10.0f, 0.0f, name == "PickPositions" ? 100.0f : -100.0f});
                        p.transform().setEulerAngles({0.0f, i * 20.0f, 0.0f});
                        points.push_back(engine::Value::reference(p.handle()));
                    }
                    info.setField(script, name, engine::Value(std::move(points)));
                    break;
                }
                default:
                    break;
            }
        }
    }

    engine::SceneObject& makeObject(const std::string& name, bool withCamera = false) {
        auto& o = eng().world().createObject(name);
        if (withCamera) {
            o.addComponent<engine::Camera>();
        } else {
            o.setActive(false);
        }
        return o;
    }

    engine::Component& makeComponent(const std::string& name, const engine::TypeInfo& type) {
        auto& o = eng().world().createObject(name);
        auto made = type.create();
        auto& c =
            o.attach(std::unique_ptr<engine::Component>(static_cast<engine::Component*>(made.release())));
        if (dynamic_cast<engine::Animator*>(&c)) c.setEnabled(false);
        return c;
    }

    static void set(engine::Component& script, const std::string& field, engine::Object& target) {
        engine::types().typeOf(script)->setField(script, field, engine::Value::reference(target.handle()));
    }
    // Leaves a reference out, as a scene that never assigned it.
    static void clear(engine::Component& script, const std::string& field) {
        engine::types().typeOf(script)->setField(script, field, engine::Value());
    }
    static engine::Object* target(const engine::Component& script, const std::string& field) {
        engine::Value v;
        engine::types().typeOf(script)->getField(script, field, v);
        return v.target();
    }
    static engine::SceneObject& obj(const engine::Component& script, const std::string& field) {
        auto* o = dynamic_cast<engine::SceneObject*>(target(script, field));
        if (!o) throw std::runtime_error("no object in field " + field);
        return *o;
    }
    template <class C>
    static C& comp(const engine::Component& script, const std::string& field) {
        auto* c = dynamic_cast<C*>(target(script, field));
        if (!c) throw std::runtime_error("no component in field " + field);
        return *c;
    }
    static bool shown(const engine::Component& script, const std::string& field) {
        return obj(script, field).activeSelf();
    }

    engine::Rigidbody& body() { return *bus_->getComponent<engine::Rigidbody>(); }
    engine::VehicleController& vehicle() { return *bus_->getComponent<engine::VehicleController>(); }

    // A world object with a tag, for contacts.
    engine::SceneObject& tagged(const std::string& tag, const std::string& name = "") {
        auto& o = eng().world().createObject(name.empty() ? tag + "_zone" : name);
        o.setTag(tag);
        return o;
    }

    // Advances whole frames of 1/60 s until `seconds` of game time (at time scale 1) have passed.
    void advance(double seconds) { frames(static_cast<int>(seconds * 60.0 + 0.5)); }

    int errorsContaining(const std::string& text) const { return static_cast<int>(logCount(text, true)); }
    int errorCount() const { return errorsContaining(""); }
    // The error lines, for failure messages.
    std::string errors() const {
        std::string all;
        for (const auto& line : engine_->log().lines())
            if (line.level == engine::Log::Level::Error) all += "\n  " + line.text;
        return all;
    }

    engine::SceneObject* bus_ = nullptr;
    engine::VehicleSettings* settings_ = nullptr;
};

}  // namespace game::testing
