// Fuzzes the content loader through its public entry points. The first byte picks the kind of file
// ('0' a scene, '1' a prefab, '2' an asset list; any byte counts by its value modulo 3), the rest is the
// file. The engine has the game's script types and the project's assets and prefabs, so real content goes
// deep into the checks. Every input either builds or is refused with a ContentError; nothing else may
// escape, and a refused asset list leaves the asset library as it was.
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/scene_loader.h"
#include "fuzz_support.h"
#include "game/game_types.h"

namespace {

namespace fs = std::filesystem;

struct Loader {
    fuzz::ScratchDir scratch{"content"};
    fs::path content = scratch.path() / "content";
    fs::path fuzzedPrefab = content / "prefabs" / "fuzzed.json";
    fs::path fuzzedAssets = scratch.path() / "fuzzed_assets.json";
    std::unique_ptr<engine::Engine> engine;

    Loader() {
        // The project's assets and prefabs, plus a prefab file of the fuzzer's own.
        fs::create_directories(content / "prefabs");
        fs::create_directory_symlink(fuzz::projectContent() / "assets", content / "assets");
        for (auto& entry : fs::directory_iterator(fuzz::projectContent() / "prefabs"))
            fs::create_symlink(entry.path(), content / "prefabs" / entry.path().filename());
        game::registerGameTypes();
        engine::EngineConfig config;
        config.contentDir = content;
        config.dataDir = scratch.path() / "data";
        config.echoLog = false;
        config.buildList = {"fuzzed"};
        engine = std::make_unique<engine::Engine>(config);
        engine::loadAssets(*engine, content / "assets");
    }
};

Loader& loader() {
    static Loader l;
    return l;
}

void loadScene(Loader& l, const std::string& text) {
    engine::BuiltScene scene = engine::SceneLoader(*l.engine).loadText(text, "fuzzed.json", "fuzzed");
}

void loadPrefab(Loader& l, const std::string& text) {
    std::ofstream(l.fuzzedPrefab, std::ios::binary | std::ios::trunc) << text;
    loadScene(l, R"({"objects": [{"prefab": "fuzzed", "name": "Fuzzed"}, {"name": "Other"}]})");
}

void loadAssetList(Loader& l, const std::string& text) {
    std::ofstream(l.fuzzedAssets, std::ios::binary | std::ios::trunc) << text;
    std::size_t before = l.engine->assets().all().size();
    try {
        engine::loadAssets(*l.engine, l.fuzzedAssets);
    } catch (const engine::ContentError&) {
        if (l.engine->assets().all().size() != before) std::abort();  // a refused list changes nothing
        throw;
    }
    // An accepted list replaced the library: the project's own assets come back for the next input.
    engine::loadAssets(*l.engine, l.content / "assets");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    loader();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    Loader& l = loader();
    std::string text(fuzz::text(data + 1, size - 1));
    try {
        switch (data[0] % 3) {
            case 0:
                loadScene(l, text);
                break;
            case 1:
                loadPrefab(l, text);
                break;
            default:
                loadAssetList(l, text);
                break;
        }
    } catch (const engine::ContentError& e) {
        if (std::string(e.what()).empty()) std::abort();  // a refusal always says why
    }
    return 0;
}
