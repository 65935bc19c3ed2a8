// Shared test fixtures: an engine on the small test content, and a script that records its moments.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/script.h"

namespace test {

// Every moment of every Recorder, in order: "a:created", "b:start", ...
inline std::vector<std::string>& journal() {
    // A static inside an inline function is one object for the whole program, so it outlives each
    // test and `SetUp` has to clear it.
    static std::vector<std::string> lines;
    return lines;
}

class Recorder : public engine::Script {
public:
    std::string label;
    bool survive = false;
    bool throwInUpdate = false;
    int hits = 0;
    int updates = 0;
    engine::Ref<engine::SceneObject> other;
    static int counter;  // a process-wide static, reset at launch

    void onCreated() override {
        note("created");
        // `survive` is read only here, so it must be set before this moment runs; changing it
        // later does not keep the object.
        if (survive) engine().world().keepAcrossLoads(object());
    }
    void onEnable() override { note("enable"); }
    void onStart() override { note("start"); }
    void onUpdate() override {
        // Counted before the throw, so an update that fails still counts.
        ++updates;
        if (throwInUpdate) throw std::runtime_error("boom in " + label);
    }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    // `hits` sums the arguments while `counter` counts the calls: `hit(3)` adds 3 to one and 1 to
    // the other.
    void hit(int n) {
        hits += n;
        ++counter;
    }

    // Adds a tick after each full wait, so nothing is counted at the start. The loop has no end of
    // its own, and `ticks` must outlive the routine.
    engine::Routine count(double seconds, bool realtime, int* ticks) {
        for (;;) {
            if (realtime)
                co_await waitRealtime(seconds);
            else
                co_await wait(seconds);
            ++*ticks;
        }
    }
    engine::Routine frames(int* ticks) {
        for (;;) {
            co_await nextFrame();
            ++*ticks;
        }
    }
    void bump() { ++hits; }

    // These names are the keys and action names that scene files use. `updates` is left out, so a
    // scene cannot set it.
    static void reflect(engine::TypeBuilder<Recorder>& t) {
        t.field("label", &Recorder::label)
            .field("survive", &Recorder::survive)
            .field("throwInUpdate", &Recorder::throwInUpdate)
            .field("hits", &Recorder::hits)
            .field("other", &Recorder::other)
            .action("hit", &Recorder::hit)
            .action("bump", &Recorder::bump)
            .staticValue("counter", &counter)
            .resetStatics([] { counter = 0; });
    }

private:
    // The label is read when the moment happens; without one the line starts with the colon.
    void note(const char* moment) { journal().push_back(label + ":" + moment); }
};

inline std::filesystem::path fixtures() { return BUSLINE_TEST_FIXTURES; }

inline std::filesystem::path freshDataDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("busline-test-" + name + "-" + std::to_string(::getpid()));
    // The process id keeps test programs running side by side apart, and clearing first removes
    // what an earlier process with the same id may have left.
    std::filesystem::remove_all(dir);
    // The name of a parameterized test contains a slash, so more than one folder level may have to
    // be made.
    std::filesystem::create_directories(dir);
    return dir;
}

void registerTestTypes();

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Types are registered before the engine exists, and again for each test in the process.
        // The engine is built but not launched; tests do that themselves.
        registerTestTypes();
        journal().clear();
        engine::EngineConfig config;
        config.contentDir = fixtures() / "engine_content";
        config.dataDir = freshDataDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        config.buildList = {"first", "second"};
        config.echoLog = false;
        engine_ = std::make_unique<engine::Engine>(config);
    }
    void TearDown() override {
        // The path is copied first because the configuration is reached through the engine, which
        // must be gone before its folder is deleted.
        auto dir = engine_->config().dataDir;
        engine_.reset();
        std::filesystem::remove_all(dir);
    }
    engine::Engine& engine() { return *engine_; }
    // Steps of a sixtieth of a second, so `frames(60)` is one second.
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine_->frame(1.0 / 60.0);
    }
    // The path must lead to an object with a Recorder, as the result is a reference.
    Recorder& recorder(const std::string& path) {
        auto* o = engine_->world().find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o->getComponent<Recorder>();
    }
    bool logHas(const std::string& text) const {
        for (auto& l : engine_->log().lines())
            if (l.text.find(text) != std::string::npos) return true;
        return false;
    }

    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace test
