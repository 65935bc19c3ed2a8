// The real game in an offscreen window, for tests that play it as a player does: the game's own content,
// not the first launch, online, frames as the window loop runs them; helpers to close test adverts with
// their close button, to find the button of an action that a press at its centre reaches and click it
// with the mouse, and to photograph the screen.
#pragma once

#if BUSLINE_HAS_WINDOW

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "engine/ads/ad_network.h"
#include "engine/ui/ui.h"
#include "engine/window/ad_overlay.h"
#include "engine/window/window_harness.h"

namespace test::window {

class GameWindowTest : public ::testing::Test {
protected:
    explicit GameWindowTest(std::string dataName) : dataName_(std::move(dataName)) {}

    void SetUp() override {
        useOffscreenDrivers();
        registerTestTypes();
        engine::EngineConfig config;
        config.dataDir = freshDataDir(dataName_);
        config.echoLog = false;
        config.headless = false;
        engine_ = std::make_unique<engine::Engine>(config);
        // Online whatever the test machine's network: the start scene waits for the remote settings.
        engine_->device().setReachabilityOverride(true);
        // Not the first launch: the start loading screen leads straight to the main menu.
        engine_->prefs().setInt("firstOpen", 1);
        engine_->prefs().flush();
        engine_->launch();
        session_ = std::make_unique<engine::window::Session>(*engine_, engine::window::Options{});
        session_->setDrawing(false);
    }
    void TearDown() override {
        session_.reset();
        auto dir = engine_->config().dataDir;
        engine_.reset();
        std::filesystem::remove_all(dir);
    }

    void frame() {
        session_->pumpEvents();
        session_->beforeFrame();
        engine_->frame(1.0 / 60.0);
        session_->afterFrame();
    }
    // Plays frames until `done` holds; false after `seconds` of game time.
    bool playUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            closeAdvertLikeAPlayer();
            frame();
        }
        return done();
    }
    // A full-screen test advert is closed with its close button once its countdown is over; the first
    // one seen is photographed.
    void closeAdvertLikeAPlayer() {
        engine::window::AdOverlay overlay(*engine_);
        if (!overlay.fullScreenShowing()) return;
        if (!advertSeen_) {
            advertSeen_ = true;
            advert_ = drawAndShoot("game_advert");
        }
        if (overlay.countdown() > 0) return;
        auto r = engine::window::AdOverlay::closeButton(session_->canvas().size);
        glm::vec2 p = session_->canvas().toWindow((r.min + r.max) * 0.5f);
        session_->pointerDown(p);
        session_->pointerUp(p);
    }
    bool inScene(const std::string& name) { return engine_->world().sceneName() == name; }

    // The on-screen button bound to `action` (with `arg` when given) that a press at its centre reaches.
    const engine::window::UiElement* reachableButton(const std::string& action, std::optional<int> arg = {}) {
        if (engine::window::AdOverlay(*engine_).fullScreenShowing()) return nullptr;
        const auto& layout = session_->layout();
        for (const auto& e : layout.elements()) {
            if (!e.button || !e.button->interactable || e.insideDisabledButton) continue;
            bool bound = std::any_of(
                e.button->onClick.begin(), e.button->onClick.end(), [&](const engine::Binding& b) {
                    return b.action == action && (!arg || static_cast<int>(b.arg.asNumber()) == *arg);
                });
            if (!bound) continue;
            int handler = layout.handlerFor(layout.hit(e.centre()));
            if (handler >= 0 && layout.elements()[handler].button == e.button) return &e;
        }
        return nullptr;
    }
    // Waits for the button to be on screen and clicks its centre with the mouse.
    void clickWhenShown(const std::string& action, std::optional<int> arg = {}) {
        ASSERT_TRUE(playUntil([&] { return reachableButton(action, arg) != nullptr; }, 20))
            << "no button for \"" << action << "\" on screen in scene " << engine_->world().sceneName();
        glm::vec2 p = session_->canvas().toWindow(reachableButton(action, arg)->centre());
        session_->pointerDown(p);
        frame();
        session_->pointerUp(p);
        frame();
    }
    engine::window::Pixels drawAndShoot(const std::string& name) {
        session_->setDrawing(true);
        frame();
        session_->setDrawing(false);
        engine::window::Pixels p = session_->capture();
        std::string error;
        engine::window::writePng(p, shotsDir() / (name + ".png"), error);
        return p;
    }

    std::optional<engine::ads::Format> showing() {
        auto* network = engine_->service<engine::ads::AdNetwork>();
        auto ad = network ? network->showing() : std::nullopt;
        return ad ? std::optional(ad->format) : std::nullopt;
    }

    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::window::Session> session_;
    bool advertSeen_ = false;
    engine::window::Pixels advert_;
    std::string dataName_;
};

}  // namespace test::window

#endif
