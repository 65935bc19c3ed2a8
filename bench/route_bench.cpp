// One frame of the route scene as shipped, with pick level 1 under way: the bus driving on its engine
// through the city, traffic on its loops, every script of the scene, physics and contacts.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_loader.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/vehicle_controller.h"
#include "game/game_types.h"
#include "game/menus/mainmanu.h"
#include "game/menus/picklevellockimg.h"
#include "game/route/gameplay.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
// The bus is put back on its start point this often, before it reaches the first bus stop (where it
// would stand frozen and cost less than a driving bus).
constexpr int kFramesPerRun = 480;

struct RouteScene {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("busline-route-bench-" + std::to_string(::getpid()));
    std::unique_ptr<engine::Engine> engine;
    engine::SceneObject* bus = nullptr;
    engine::SceneObject* start = nullptr;

    RouteScene() {
        game::registerGameTypes();
        engine::types().resetStatics();
        engine::EngineConfig config;
        config.dataDir = dir;
        config.echoLog = false;
        engine = std::make_unique<engine::Engine>(config);
        game::mainmanu::forbus = 1;
        game::mainmanu::formode = 1;
        game::picklevellockimg::PickLevels = 1;
        engine->prefs().setInt("picknew", 1);
        engine::loadAssets(*engine, engine->config().contentDir / "assets");
        engine->loadSceneNow("gameplay");
        engine->frame(kFrame);
        bus = engine->world().find("Bus");
        start = engine->world().find("PickPositions/p1");
        bus->getComponent<game::gameplay>()->startbus();
        for (int i = 0; i < 150; ++i)
            engine->frame(kFrame);
        engine->input().drive().throttle = 1;
    }
    ~RouteScene() {
        engine.reset();
        std::filesystem::remove_all(dir);
    }

    void restartRun() {
        bus->getComponent<engine::Rigidbody>()->teleport(start->transform().position(),
                                                         start->transform().rotation(), true);
        engine->frame(kFrame);
    }
};

void BM_RouteSceneFrame(benchmark::State& state) {
    RouteScene scene;
    auto* vehicle = scene.bus->getComponent<engine::VehicleController>();
    int frame = 0;
    double topSpeeds = 0;
    int runs = 0;
    for (auto _ : state) {
        scene.engine->frame(kFrame);
        if (++frame % kFramesPerRun == 0) {
            state.PauseTiming();
            topSpeeds += vehicle->speed();
            ++runs;
            scene.restartRun();
            state.ResumeTiming();
        }
    }
    // How fast the bus was going at the end of each run: it must be driving, not held at a stop.
    state.counters["kmh_at_end_of_run"] = runs ? topSpeeds / runs : 0.0;
}
BENCHMARK(BM_RouteSceneFrame)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace
