// A headless engine on the game's real menu scenes. The content folder is a temporary one that links to
// the game's assets, prefabs, links and menu scenes, and holds small stand-ins for the play scenes, so a
// test can see a menu hand over to "gameplay" or "gameplay 8" without depending on those scenes.
#pragma once

#include <stdlib.h>
#include <time.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/ui/ui.h"
#include "tests/support/game_test.h"

namespace game::testing {

class MenusTest : public test::GameTest {
protected:
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
        startGame("menus", [this](engine::EngineConfig& config, const std::filesystem::path& folder) {
            makeContent(folder / "content");
            config.contentDir = folder / "content";
            config.dataDir = folder / "data";
        });
        // A launch reads the assets and opens the stand-in start scene.
        engine_->launch();
    }

    void TearDown() override {
        stopGame();
        if (savedTz_)
            setenv("TZ", savedTz_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    // Loads a scene now and runs its first frame (every start).
    void load(const std::string& scene) {
        eng().loadSceneNow(scene);
        frames(1);
    }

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

    static void useZone(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }

private:
    static void makeContent(const std::filesystem::path& content) {
        namespace fs = std::filesystem;
        fs::path real = BUSLINE_CONTENT_DIR;
        fs::create_directories(content / "scenes");
        for (const char* sub : {"assets", "prefabs", "textures", "sounds"})
            if (fs::exists(real / sub)) fs::create_directory_symlink(real / sub, content / sub);
        fs::create_symlink(real / "links.json", content / "links.json");
        fs::create_symlink(real / "build.json", content / "build.json");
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
