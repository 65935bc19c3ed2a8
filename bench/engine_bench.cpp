// The engine core's costs: one frame of 1,000 scripted objects, a routine wake-up, and loading a
// scene file of 1,000 objects.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_loader.h"
#include "engine/core/script.h"
#include "game/game_types.h"

namespace {

// A small script such as a prop spinner: a little arithmetic every frame.
class Spinner : public engine::Script {
public:
    float speed = 2;
    float angle = 0;
    // Scaling by the frame's delta keeps the turn rate independent of frame length: at speed 2, a
    // frame of 1/60 s adds about 0.033.
    void onUpdate() override { angle += speed * static_cast<float>(engine().time().delta()); }
    // Never finishes: each resumption adds one to the caller's counter, so the counter must stay
    // valid for as long as the routine can be resumed.
    engine::Routine tick(int* count) {
        for (;;) {
            co_await nextFrame();
            ++*count;
        }
    }
    static void reflect(engine::TypeBuilder<Spinner>& t) { t.field("speed", &Spinner::speed); }
};

// The process id keeps concurrent runs apart, but every World in one process gets the same folder,
// so one must be gone before the next is built.
std::filesystem::path benchDir() {
    auto dir = std::filesystem::temp_directory_path() / ("busline-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::create_directories(dir / "assets");
    std::ofstream(dir / "assets" / "a.json") << R"({ "assets": [ { "type": "Material", "name": "m" } ] })";
    std::ofstream scene(dir / "scenes" / "big.json");
    scene << "{ \"objects\": [";
    for (int i = 0; i < 1000; ++i) {
        // The comma goes before every object but the first, since JSON allows no trailing one.
        // Speeds cycle from 0 to 6: O6 gets 6, O7 gets 0.
        scene << (i ? "," : "") << "{ \"name\": \"O" << i << "\", \"position\": [" << i << ", 0, 0], "
              << "\"components\": [ { \"type\": \"Spinner\", \"speed\": " << (i % 7) << " }, "
              << "{ \"type\": \"MeshRenderer\", \"material\": \"m\" } ] }";
    }
    scene << "] }";
    return dir;
}

struct World {
    std::filesystem::path dir = benchDir();
    std::unique_ptr<engine::Engine> engine;
    World() {
        game::registerGameTypes();
        // The scene file names Spinner as a component type, so it is registered before the launch.
        engine::types().add<Spinner>("Spinner");
        engine::EngineConfig config;
        config.contentDir = dir;
        config.dataDir = dir / "data";
        config.buildList = {"big"};
        config.echoLog = false;
        engine = std::make_unique<engine::Engine>(config);
        engine->launch();
        engine->frame(1.0 / 60.0);
    }
    ~World() {
        // The engine goes first because its data folder lies inside the directory removed next.
        engine.reset();
        std::filesystem::remove_all(dir);
    }
};

void BM_FrameOf1000ScriptedObjects(benchmark::State& state) {
    World w;
    for (auto _ : state) w.engine->frame(1.0 / 60.0);
}
BENCHMARK(BM_FrameOf1000ScriptedObjects)->Unit(benchmark::kMicrosecond);

void BM_RoutineWakeUp(benchmark::State& state) {
    World w;
    int count = 0;
    auto spinners = w.engine->world().findComponents<Spinner>();
    for (auto* s : spinners) s->startRoutine(s->tick(&count));
    w.engine->frame(1.0 / 60.0);
    // Drives the scheduler and clock directly, leaving the rest of a frame out of the timing.
    for (auto _ : state) w.engine->scheduler().resumeDue(), w.engine->time().advance(1.0 / 60.0);
    state.SetItemsProcessed(static_cast<int64_t>(count));
    // The rate is wake-ups per second, and inverting it gives seconds per wake-up: 1,000,000 in
    // 0.05 s comes to 5e-8, or 50 ns.
    state.counters["per_wakeup_ns"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineWakeUp)->Unit(benchmark::kMicrosecond);

void BM_Load1000ObjectSceneFile(benchmark::State& state) {
    // Writing the files and launching the engine happen here, outside the timed loop.
    World w;
    for (auto _ : state) w.engine->loadSceneNow("big");
}
BENCHMARK(BM_Load1000ObjectSceneFile)->Unit(benchmark::kMillisecond);

}  // namespace
