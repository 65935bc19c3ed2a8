// Loading the shipped route scene (the largest scene file: every level, stop and roadside object of the
// city) beside a bare parse of the same JSON text, read once before the run: the ratio of the two is the
// loader's own cost (objects, components, fields, references and prefabs) over reading the text.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "bench/thread_clock.h"
#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_loader.h"
#include "game/game_types.h"

namespace {

std::string routeSceneText(const engine::Engine& e) {
    std::ifstream in(e.scenePath("gameplay"), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct RouteContent {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("busline-load-bench-" + std::to_string(::getpid()));
    std::unique_ptr<engine::Engine> engine;
    std::string text;
    RouteContent() {
        game::registerGameTypes();
        engine::EngineConfig config;
        config.dataDir = dir;
        config.echoLog = false;
        engine = std::make_unique<engine::Engine>(config);
        engine::loadAssets(*engine, engine->config().contentDir / "assets");
        text = routeSceneText(*engine);
    }
    ~RouteContent() {
        engine.reset();
        std::filesystem::remove_all(dir);
    }
};

void BM_LoadRouteScene(benchmark::State& state) {
    RouteContent c;
    std::size_t objects = 0;
    for (auto _ : state) {
        engine::BuiltScene scene =
            engine::SceneLoader(*c.engine).loadText(c.text, "gameplay.json", "gameplay");
        state.PauseTiming();
        objects = scene.roots.size();
        scene.roots.clear();
        state.ResumeTiming();
    }
    state.counters["roots"] = double(objects);
    state.counters["bytes"] = double(c.text.size());
}
BENCHMARK(BM_LoadRouteScene)->Unit(benchmark::kMillisecond);

void BM_ParseRouteSceneJson(benchmark::State& state) {
    RouteContent c;
    for (auto _ : state) {
        nlohmann::json doc = nlohmann::json::parse(c.text);
        benchmark::DoNotOptimize(doc);
        state.PauseTiming();
        doc = nullptr;  // freeing the document is not part of the parse
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ParseRouteSceneJson)->Unit(benchmark::kMillisecond);

// The load and the bare parse in turn, each timed on the thread's own CPU clock: on a machine shared with
// other work, load that comes and goes between the two benchmarks above falls on both sides alike here,
// so the ratio is the figure to read. As above, freeing the parsed document is left out of the parse and
// freeing the built scene out of the load.
void BM_LoadRouteSceneSideBySide(benchmark::State& state) {
    RouteContent c;
    double loadTime = 0, parseTime = 0;
    for (auto _ : state) {
        double t0 = bench::threadSeconds();
        engine::BuiltScene scene =
            engine::SceneLoader(*c.engine).loadText(c.text, "gameplay.json", "gameplay");
        double t1 = bench::threadSeconds();
        nlohmann::json doc = nlohmann::json::parse(c.text);
        double t2 = bench::threadSeconds();
        benchmark::DoNotOptimize(doc);
        loadTime += t1 - t0;
        parseTime += t2 - t1;
    }
    double runs = double(state.iterations());
    state.counters["load_ms"] = loadTime / runs * 1e3;
    state.counters["parse_ms"] = parseTime / runs * 1e3;
    state.counters["ratio"] = loadTime / parseTime;
}
BENCHMARK(BM_LoadRouteSceneSideBySide)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
