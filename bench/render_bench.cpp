// Drawing the route scene at 1280x720 under software rendering (Mesa's llvmpipe in an offscreen window),
// on one core: pick level 1 with the bus at its start, the driving controls and the banner on top.
//   BM_RouteDraw   one picture: the 3D scene, the UI and the adverts, waited for to the last pixel
//   BM_RouteFrame  one whole frame of the game: scripts, physics, then the picture
// The frames-per-second counter is the figure to compare with the 60 frames of a display.
#include <benchmark/benchmark.h>

#if BUSLINE_HAS_WINDOW

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/window/session.h"
#include "game/game_types.h"

namespace {

struct RouteScene {
    std::filesystem::path dataDir;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::window::Session> session;

    RouteScene() {
        // Offscreen through EGL, no X server; llvmpipe rasterises on the calling thread only.
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::setenv("LP_NUM_THREADS", "0", 0);
        game::registerGameTypes();
        dataDir =
            std::filesystem::temp_directory_path() / ("busline-render-bench-" + std::to_string(::getpid()));
        engine::EngineConfig config;
        config.dataDir = dataDir;
        config.echoLog = false;
        config.headless = false;
        engine = std::make_unique<engine::Engine>(config);
        engine->device().setReachabilityOverride(true);
        engine->launch();
        session = std::make_unique<engine::window::Session>(*engine, engine::window::Options{});
        session->setDrawing(false);
        // The start scene hands over to the start loading screen once the adverts are ready; the route
        // scene is loaded after that, as the level list would, so that nothing else loads over it.
        for (int i = 0; i < 60 * 30 && engine->world().sceneName() == engine->buildList().front(); ++i)
            frame();
        // The showroom's choice: bus 1, pick mode, level 1.
        auto set = [](const char* type, const char* name, int v) {
            if (auto* info = engine::types().find(type))
                if (auto* s = info->staticValue(name)) s->set(engine::Value(v));
        };
        set("mainmanu", "forbus", 1);
        set("mainmanu", "formode", 1);
        set("picklevellockimg", "PickLevels", 1);
        engine->prefs().setInt("picknew", 1);
        engine->loadSceneNow("gameplay");
        for (int i = 0; i < 180; ++i)
            frame();
        session->setDrawing(true);
    }
    ~RouteScene() {
        session.reset();
        engine.reset();
        std::filesystem::remove_all(dataDir);
    }
    void frame() {
        session->pumpEvents();
        session->beforeFrame();
        engine->frame(1.0 / 60.0);
        session->afterFrame();
    }
};

RouteScene& scene() {
    static RouteScene s;
    return s;
}

void BM_RouteDraw(benchmark::State& state) {
    RouteScene& s = scene();
    for (auto _ : state) {
        s.session->draw();
        s.session->finishDrawing();
        s.session->present();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["meshes"] = s.session->renderStats().drawn;
    state.counters["culled"] = s.session->renderStats().culled;
    state.SetLabel(s.engine->world().sceneName());
}
BENCHMARK(BM_RouteDraw)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RouteFrame(benchmark::State& state) {
    RouteScene& s = scene();
    for (auto _ : state) {
        s.frame();
        s.session->finishDrawing();
        s.session->present();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(s.engine->world().sceneName());
}
BENCHMARK(BM_RouteFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

#else

// Built without the window front-end (no SDL2): nothing to draw.
static void BM_RouteDraw(benchmark::State& state) {
    for (auto _ : state) {
    }
    state.SkipWithError("this build has no window front-end");
}
BENCHMARK(BM_RouteDraw);

#endif
