// Shared pieces of the window tests: an engine on the window fixture content (tests/fixtures/
// window_content) shown in an offscreen window, a probe script that counts the actions its buttons run,
// and helpers to press things where the layout puts them and to read the picture back.
#pragma once

#if BUSLINE_HAS_WINDOW

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ads/ad_network.h"
#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/script.h"
#include "engine/core/test_support.h"
#include "engine/window/screenshot.h"
#include "engine/window/session.h"

namespace test::window {

// The controls scene's script: its buttons' actions count here.
class WindowProbe : public engine::Script {
public:
    std::map<std::string, int> calls;
    std::string lastName;
    std::vector<std::string> notifications;  // "pause on", "focus off", ...

    void onApplicationPause(bool paused) override {
        notifications.push_back(paused ? "pause on" : "pause off");
    }
    void onApplicationFocus(bool focused) override {
        notifications.push_back(focused ? "focus on" : "focus off");
    }

    void startbus() { ++calls["startbus"]; }
    void leftind() { ++calls["leftind"]; }
    void horndown() { ++calls["horndown"]; }
    void hornup() { ++calls["hornup"]; }
    void go() { ++calls["go"]; }
    void pause() {
        ++calls["pause"];
        if (auto* p = engine().world().find("Canvas/PausePanel")) p->setActive(true);
    }
    void resume() {
        ++calls["resume"];
        if (auto* p = engine().world().find("Canvas/PausePanel")) p->setActive(false);
    }
    void named(std::string name) {
        ++calls["named"];
        lastName = std::move(name);
    }
    static void reflect(engine::TypeBuilder<WindowProbe>& t) {
        t.action("startbus", &WindowProbe::startbus)
            .action("leftind", &WindowProbe::leftind)
            .action("horndown", &WindowProbe::horndown)
            .action("hornup", &WindowProbe::hornup)
            .action("go", &WindowProbe::go)
            .action("pause", &WindowProbe::pause)
            .action("resume", &WindowProbe::resume)
            .action("named", &WindowProbe::named);
    }
};

inline std::filesystem::path shotsDir() {
    return BUSLINE_WINDOW_SHOTS;
}

// No X server in tests: SDL draws offscreen through EGL; no sound card either: OpenAL Soft plays into
// its null output, which takes the sound like a real device.
inline void useOffscreenDrivers() {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("ALSOFT_DRIVERS", "null", 1);
}

inline glm::vec4 colourAt(const engine::window::Pixels& p, int x, int y) {
    const std::uint8_t* c = &p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4];
    return {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f};
}
inline glm::vec4 colourAt(const engine::window::Pixels& p, glm::vec2 at) {
    return colourAt(p, static_cast<int>(at.x), static_cast<int>(at.y));
}

inline std::string describe(glm::vec4 c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// Colours match when every channel is within `tolerance`.
inline ::testing::AssertionResult sameColour(glm::vec4 actual, glm::vec4 expected,
                                             float tolerance = 3.0f / 255.0f) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(actual[i] - expected[i]) > tolerance)
            return ::testing::AssertionFailure()
                   << "colour " << describe(actual) << ", expected " << describe(expected);
    return ::testing::AssertionSuccess();
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        useOffscreenDrivers();
        registerTestTypes();
        engine::types().add<WindowProbe>("WindowProbe");
        engine::EngineConfig config;
        config.contentDir = fixtures() / "window_content";
        config.dataDir = freshDataDir(std::string("window-") +
                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        config.buildList = {"start", "menu", "controls"};
        config.echoLog = false;
        config.headless = false;
        engine_ = std::make_unique<engine::Engine>(config);
        // Online whatever the test machine's network (the test adverts load over it).
        engine_->device().setReachabilityOverride(true);
        engine_->launch();
        session_ = std::make_unique<engine::window::Session>(*engine_, options());
    }
    void TearDown() override {
        session_.reset();
        auto dir = engine_->config().dataDir;
        engine_.reset();
        std::filesystem::remove_all(dir);
    }
    virtual engine::window::Options options() const { return {}; }

    engine::Engine& engine() { return *engine_; }
    engine::window::Session& session() { return *session_; }

    // One frame as the window loop runs it.
    void frame(double delta = 1.0 / 60.0) {
        session_->pumpEvents();
        session_->beforeFrame();
        engine_->frame(delta);
        session_->afterFrame();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    void load(const std::string& scene) {
        engine_->loadSceneNow(scene);
        frame();
    }

    // The picture of the last frame, also written to the build's window-shots folder.
    engine::window::Pixels shot(const std::string& name) {
        engine::window::Pixels p = session_->capture();
        std::string error;
        engine::window::writePng(p, shotsDir() / (name + ".png"), error);
        return p;
    }

    const engine::window::UiElement& element(const std::string& path) {
        engine::SceneObject* o = engine_->world().find(path);
        if (!o) throw std::runtime_error("no object " + path);
        int i = session_->layout().find(*o);
        if (i < 0) throw std::runtime_error(path + " is not on screen");
        return session_->layout().elements()[i];
    }
    // Where an element's centre (or a point of its unit square) is, in window pixels from the top left.
    glm::vec2 pixelOf(const std::string& path, glm::vec2 unit = {0.5f, 0.5f}) {
        const auto& e = element(path);
        glm::vec2 local = e.min + unit * (e.max - e.min);
        return session_->canvas().toWindow(glm::vec2(e.toCanvas * glm::vec3(local, 1.0f)));
    }
    void click(const std::string& path) {
        glm::vec2 p = pixelOf(path);
        session_->pointerDown(p);
        session_->pointerUp(p);
    }
    // A full-width test banner at the top, frames run until it shows.
    std::shared_ptr<engine::ads::BannerView> showTopBanner() {
        auto& network = *engine_->service<engine::ads::AdNetwork>();
        network.settings().latency = 0.1;
        auto banner =
            network.createBanner("banner-unit", engine::ads::AdSize::anchoredAdaptiveFullWidth(1280),
                                 engine::ads::AdPosition::Top);
        banner->loadAd({});
        for (int i = 0; i < 30 && !banner->visible(); ++i)
            frame();
        return banner;
    }
    WindowProbe& probe() { return *engine_->world().find("Probe")->getComponent<WindowProbe>(); }
    bool logHas(const std::string& text) const {
        for (auto& l : engine_->log().lines())
            if (l.text.find(text) != std::string::npos) return true;
        return false;
    }

    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::window::Session> session_;
};

}  // namespace test::window

#endif
