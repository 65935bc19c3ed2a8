// A headless engine on the game's real menu scenes. The content folder is a temporary one that links to
// the game's assets, prefabs, links and menu scenes, and holds small stand-ins for the play scenes, so a
// test can see a menu hand over to "gameplay" or "gameplay 8" without depending on those scenes.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/ui/ui.h"
#include "game/game_types.h"

namespace game::testing {

class MenusTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "busline-menus-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        makeContent();
        registerGameTypes();
        engine::types().resetStatics();
        if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
        engine::EngineConfig config;
        config.contentDir = dir_ / "content";
        config.dataDir = dir_ / "data";
        config.echoLog = false;
        engine_ = std::make_unique<engine::Engine>(config);
        // A launch reads the assets and opens the stand-in start scene.
        engine_->launch();
    }

    void TearDown() override {
        engine_.reset();
        engine::types().resetStatics();
        if (savedTz_)
            setenv("TZ", savedTz_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        std::filesystem::remove_all(dir_);
    }

    engine::Engine& eng() { return *engine_; }

    // Loads a scene now and runs its first frame (every start).
    void load(const std::string& scene) {
        eng().loadSceneNow(scene);
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            eng().frame(1.0 / 60.0);
    }
    // Advances whole frames of 1/60 s until `seconds` have passed.
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }

    engine::SceneObject& at(const std::string& path) {
        engine::SceneObject* o = eng().world().find(path);
        if (!o) throw std::runtime_error("no object at " + path);
        return *o;
    }
    template <class T>
    T& script() {
        auto all = eng().world().findComponents<T>(true);
        if (all.empty()) throw std::runtime_error("no such script in the scene");
        return *all.front();
    }
    bool shown(const std::string& path) { return at(path).activeInHierarchy(); }
    bool own(const std::string& path) { return at(path).activeSelf(); }
    std::string text(const std::string& path) { return at(path).getComponent<engine::Text>()->text; }
    bool tap(const std::string& path) { return at(path).getComponent<engine::Button>()->click(); }
    float volume() { return eng().audio().volume(); }
    std::string scene() { return eng().world().sceneName(); }

    bool logged(const std::string& fragment) const {
        for (const auto& line : engine_->log().lines())
            if (line.text.find(fragment) != std::string::npos) return true;
        return false;
    }
    static void useZone(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }

    std::filesystem::path dir_;
    std::unique_ptr<engine::Engine> engine_;

private:
    void makeContent() {
        namespace fs = std::filesystem;
        fs::path real = BUSLINE_CONTENT_DIR;
        fs::path content = dir_ / "content";
        fs::create_directories(content / "scenes");
        for (const char* sub : {"assets", "prefabs", "textures", "sounds"})
            if (fs::exists(real / sub)) fs::create_directory_symlink(real / sub, content / sub);
        fs::create_symlink(real / "links.json", content / "links.json");
        for (const char* scene : {"loading", "splash", "UserProfile", "mainmanu", "garage"})
            fs::create_symlink(real / "scenes" / (std::string(scene) + ".json"),
                               content / "scenes" / (std::string(scene) + ".json"));
        for (const char* stand_in : {"start", "gameplay", "gameplay_8"}) {
            std::ofstream(content / "scenes" / (std::string(stand_in) + ".json"))
                << R"({ "objects": [ { "name": "StandIn" } ] })";
        }
    }

    std::optional<std::string> savedTz_;
};

}  // namespace game::testing
