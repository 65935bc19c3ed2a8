// How the world's costs grow with the number of objects (1k / 10k / 30k / 100k), each beside a bare
// baseline in the same run:
//   - creating N root objects with one script each, against allocating the same objects bare;
//   - destroying N roots in one frame, against deleting the same bare objects;
//   - loading a scene of N objects with one object reference each, against the same scene without them;
//   - the frame of N scripted objects, against a bare loop of virtual calls over the same components.
// The figure to read is the ratio of each pair at the same N: a linear world keeps it flat as N grows.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "bench/thread_clock.h"
#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_loader.h"
#include "engine/core/script.h"

namespace {

// A prop spinner: a little arithmetic on game time every frame.
class Spinner : public engine::Script {
public:
    float speed = 2;
    float angle = 0;
    void onUpdate() override { angle += speed * static_cast<float>(engine().time().delta()); }
    static void reflect(engine::TypeBuilder<Spinner>& t) { t.field("speed", &Spinner::speed); }
};

// A script that points at another object of the scene (a waypoint, a camera target).
class Pointer : public engine::Script {
public:
    engine::Ref<engine::SceneObject> target;
    static void reflect(engine::TypeBuilder<Pointer>& t) { t.field("target", &Pointer::target); }
};

struct BenchEngine {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("busline-world-bench-" + std::to_string(::getpid()));
    std::unique_ptr<engine::Engine> engine;
    BenchEngine() {
        engine::types().add<Spinner>("Spinner");
        engine::types().add<Pointer>("Pointer");
        std::filesystem::create_directories(dir / "scenes");
        engine::EngineConfig config;
        config.contentDir = dir;
        config.dataDir = dir / "data";
        config.buildList = {"empty"};
        config.echoLog = false;
        engine = std::make_unique<engine::Engine>(config);
    }
    ~BenchEngine() {
        engine.reset();
        std::filesystem::remove_all(dir);
    }
    engine::World& world() { return engine->world(); }
    void createRoots(int n) {
        for (int i = 0; i < n; ++i)
            world().createObject("O").addComponent<Spinner>();
    }
};

// The same allocations as a root object with one script, with no world around them.
struct BareComponent {
    virtual ~BareComponent() = default;
    virtual void onUpdate() {}
    char state[48] = {};
};
struct BareObject {
    explicit BareObject(std::string n) : name(std::move(n)) {}
    std::string name;
    char transform[160] = {};
    std::vector<std::unique_ptr<BareComponent>> components;
};

void growth(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);
}

// ---- creation ----

void BM_CreateRoots(benchmark::State& state) {
    BenchEngine e;
    int n = int(state.range(0));
    for (auto _ : state) {
        e.createRoots(n);
        state.PauseTiming();
        e.world().clear();
        state.ResumeTiming();
    }
    state.counters["per_object_ns"] = benchmark::Counter(
        double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CreateRoots)->Apply(growth);

void BM_CreateRootsBare(benchmark::State& state) {
    int n = int(state.range(0));
    for (auto _ : state) {
        std::vector<std::unique_ptr<BareObject>> roots;
        for (int i = 0; i < n; ++i) {
            auto o = std::make_unique<BareObject>(std::string(1, 'O'));
            o->components.push_back(std::make_unique<BareComponent>());
            roots.push_back(std::move(o));
        }
        benchmark::DoNotOptimize(roots.data());
        state.PauseTiming();
        roots.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateRootsBare)->Apply(growth);

// ---- destruction ----

void BM_DestroyRoots(benchmark::State& state) {
    BenchEngine e;
    int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        e.createRoots(n);
        std::vector<engine::SceneObject*> roots = e.world().roots();
        state.ResumeTiming();
        for (engine::SceneObject* o : roots)
            e.world().destroy(*o);
        e.world().reapDestroyed();  // the end of the frame
    }
}
BENCHMARK(BM_DestroyRoots)->Apply(growth);

void BM_DestroyRootsBare(benchmark::State& state) {
    int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::unique_ptr<BareObject>> roots;
        for (int i = 0; i < n; ++i) {
            roots.push_back(std::make_unique<BareObject>(std::string(1, 'O')));
            roots.back()->components.push_back(std::make_unique<BareComponent>());
        }
        state.ResumeTiming();
        roots.clear();
    }
}
BENCHMARK(BM_DestroyRootsBare)->Apply(growth);

// ---- reference resolution in the scene loader ----

std::string sceneText(int n, bool references) {
    std::ostringstream out;
    out << "{ \"objects\": [";
    for (int i = 0; i < n; ++i) {
        out << (i ? "," : "") << "{ \"name\": \"O" << i << "\", \"components\": [ { \"type\": \"Pointer\"";
        // Each object points at one spread over the whole scene, so no lookup is lucky.
        if (references) out << ", \"target\": \"O" << (std::int64_t(i) * 7919) % n << "\"";
        out << " } ] }";
    }
    out << "] }";
    return out.str();
}

void loadScene(benchmark::State& state, bool references) {
    BenchEngine e;
    int n = int(state.range(0));
    std::string text = sceneText(n, references);
    for (auto _ : state) {
        engine::BuiltScene scene = engine::SceneLoader(*e.engine).loadText(text, "bench.json", "bench");
        state.PauseTiming();
        scene.roots.clear();
        state.ResumeTiming();
    }
}

void BM_LoadSceneWithReferences(benchmark::State& state) {
    loadScene(state, true);
}
BENCHMARK(BM_LoadSceneWithReferences)->Apply(growth);

void BM_LoadSceneWithoutReferences(benchmark::State& state) {
    loadScene(state, false);
}
BENCHMARK(BM_LoadSceneWithoutReferences)->Apply(growth);

// The two loads in turn, each timed on the thread's own CPU clock: load on a shared machine that comes
// and goes between the two benchmarks above falls on both alike here. The difference is what the
// references cost, spread over N of them.
void BM_LoadSceneReferencesSideBySide(benchmark::State& state) {
    BenchEngine e;
    int n = int(state.range(0));
    std::string with = sceneText(n, true), without = sceneText(n, false);
    double withTime = 0, withoutTime = 0;
    for (auto _ : state) {
        double t0 = bench::threadSeconds();
        engine::BuiltScene a = engine::SceneLoader(*e.engine).loadText(with, "bench.json", "bench");
        double t1 = bench::threadSeconds();
        a.roots.clear();
        double t2 = bench::threadSeconds();
        engine::BuiltScene b = engine::SceneLoader(*e.engine).loadText(without, "bench.json", "bench");
        double t3 = bench::threadSeconds();
        b.roots.clear();
        withTime += t1 - t0;
        withoutTime += t3 - t2;
    }
    double runs = double(state.iterations());
    state.counters["with_ms"] = withTime / runs * 1e3;
    state.counters["without_ms"] = withoutTime / runs * 1e3;
    state.counters["per_reference_ns"] = (withTime - withoutTime) / runs / n * 1e9;
}
BENCHMARK(BM_LoadSceneReferencesSideBySide)->Apply(growth);

// ---- the frame ----

void BM_FrameOfScriptedObjects(benchmark::State& state) {
    BenchEngine e;
    e.createRoots(int(state.range(0)));
    e.engine->frame(1.0 / 60.0);  // started
    for (auto _ : state)
        e.engine->frame(1.0 / 60.0);
    state.counters["per_object_ns"] = benchmark::Counter(
        double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOfScriptedObjects)->Apply(growth)->Unit(benchmark::kMicrosecond);

void BM_FrameBareVirtualLoop(benchmark::State& state) {
    BenchEngine e;
    e.createRoots(int(state.range(0)));
    e.engine->frame(1.0 / 60.0);
    std::vector<engine::Component*> components;
    for (engine::SceneObject* o : e.world().roots())
        components.push_back(o->components()[0].get());
    for (auto _ : state) {
        for (engine::Component* c : components)
            c->onUpdate();
        benchmark::ClobberMemory();
    }
    state.counters["per_object_ns"] = benchmark::Counter(
        double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameBareVirtualLoop)->Apply(growth)->Unit(benchmark::kMicrosecond);

}  // namespace
