// A headless engine on the adverts test content (tests/fixtures/ads: the start scene's advert objects
// and a placeholder "loading" scene), online, in a data folder of its own.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/ads/ad_network.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/remote/remote_config.h"
#include "game/ads/AdmobAdManager.h"
#include "game/ads/InternetConnectionChecker.h"
#include "game/ads/callIntersitialInSeconds.h"
#include "game/ads/remoteConfig.h"
#include "tests/support/game_test.h"

namespace game::testing {

class AdsTest : public test::GameTest {
protected:
    void SetUp() override {
        startGame("ads", [](engine::EngineConfig& config, const std::filesystem::path&) {
            config.contentDir = std::filesystem::path(BUSLINE_TEST_FIXTURES) / "ads";
            config.buildList = {"start", "loading"};
        });
        // The machine's own network plays no part: tests say when the device is offline.
        eng().device().setReachabilityOverride(true);
        eng().device().setSystemMemoryMB(4096);
        eng().device().setVersionText("1.0");
    }

    engine::ads::AdNetwork& network() { return *eng().service<engine::ads::AdNetwork>(); }
    engine::remote::RemoteConfigService& service() {
        return *eng().service<engine::remote::RemoteConfigService>();
    }
    AdmobAdManager& ads() { return *AdmobAdManager::instance; }
    remoteConfig& holder() { return *remoteConfig::instance; }
    callIntersitialInSeconds& countdown() {
        return *eng().world().find("AdsManager/AdTimer")->getComponent<callIntersitialInSeconds>();
    }
    InternetConnectionChecker& watchdog() {
        return *eng().world().find("AdsManager/InternetChecker")->getComponent<InternetConnectionChecker>();
    }
    engine::SceneObject& object(const std::string& path) {
        auto* o = eng().world().find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    bool shown(const std::string& path) { return object(path).activeInHierarchy(); }

    // Advances frames until `done` holds; false after `limit` seconds of real time.
    bool runUntil(const std::function<bool()>& done, double limit = 30) {
        for (double t = 0; t <= limit; t += kFrame) {
            if (done()) return true;
            eng().frame(kFrame);
        }
        return done();
    }

    // The simulated server answers with these values.
    void serve(engine::remote::ConfigDocument values) {
        engine::remote::RemoteConfigService::Source source;
        source.kind = engine::remote::RemoteConfigService::Source::Kind::Values;
        source.values = std::move(values);
        service().setSource(std::move(source));
    }

    // Launch, remote values fetched, the SDK initialised and the first adverts loaded; the start scene
    // has not handed over yet (that comes 3 s after initialisation). `beforeFirstFrame` may change the
    // scene's values as a level designer would.
    void startUp(const std::function<void()>& beforeFirstFrame = {}) {
        eng().launch();
        if (beforeFirstFrame) beforeFirstFrame();
        ASSERT_TRUE(runUntil([&] { return AdmobAdManager::instance && ads().isAdmobIntiaalized; }, 10));
        seconds(1.0);  // the first adverts arrive
    }
    // Past the watchdog's first check and the hand-over, with the game running at normal speed.
    void startUpAndSettle(const std::function<void()>& beforeFirstFrame = {}) {
        startUp(beforeFirstFrame);
        ASSERT_TRUE(runUntil([&] { return eng().world().sceneName() == "loading"; }, 10));
        seconds(0.5);
        eng().time().setTimeScale(1);
    }

    bool loggedError(const std::string& text) const { return logCount(text, true) > 0; }
    // Lines containing any of `texts`, in the order they were written.
    std::vector<std::string> lines(const std::vector<std::string>& texts) const {
        std::vector<std::string> out;
        for (const auto& line : engine_->log().lines())
            for (const auto& t : texts)
                if (line.text.find(t) != std::string::npos) {
                    out.push_back(t);
                    break;
                }
        return out;
    }
    std::size_t requests(const std::string& format) {
        std::size_t n = 0;
        for (const auto& r : network().requests())
            if (r.format == format) ++n;
        return n;
    }
};

}  // namespace game::testing
