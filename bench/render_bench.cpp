// Drawing the game at 1280x720 under software rendering (Mesa's llvmpipe in an offscreen window), the
// machine a player without a graphics card has. Four places of the game, each set up through the runner's
// own commands as a player would reach it:
//   menu      the main menu over the showroom
//   showroom  the bus showroom
//   route     pick level 1, driving up the avenue with the engine running
//   second    the second scene's level 1, driving
// Each is measured twice: with one rasteriser thread (LP_NUM_THREADS=1) and with llvmpipe's default (one
// per core). llvmpipe reads that setting once per process, so the benchmark runs itself once per thread
// setting; BUSLINE_RENDER_THREADS=1 or =default runs one pass only. `render_bench --pictures DIR` instead
// writes the README's pictures (docs/screenshots) into DIR; `render_bench --profile PLACE` lists what
// each mesh of that place's picture costs. The CPU column is the time of every
// thread of the process (the rasteriser's too): on a busy machine it is the steadier figure.
//
//   BM_Picture/<place>  one picture: the 3D scene, the UI and the adverts, waited for to the last pixel.
//                       Counters: fps, and what the 3D renderer sent (draw calls, triangles, program
//                       switches, meshes drawn and culled).
//   BM_Scene/<place>    the 3D scene alone (its share of the picture)
//   BM_Ui/<place>       the UI and the adverts alone (the rest of it)
//   BM_RouteFrame       one whole frame of the route scene: scripts, physics, then the picture
//   BM_RouteSteps       the same frame without the picture (the rest of the frame)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#if BUSLINE_HAS_WINDOW

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>

#include "app/runner/runner.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/render/render.h"
#include "engine/window/session.h"

namespace {

struct Place {
    const char* name;
    const char* scenario;  // runner commands that lead there from a fresh launch
};

const char* kLaunch = R"(
remote set wantToShowLoadingAdsPanel false
remote set wantToShowTimerIntersitialAd false
device memory 4096
launch fresh
pref set firstOpen int 1
waitfor scene loading within 30
)";

const Place kPlaces[] = {
    {"menu", "load mainmanu\nwait 2\n"},
    {"showroom", "load mainmanu\nwait 1\ncall mainmanu.maintocar\nwait 1\n"},
    // Reached through the menu, the showroom and the level list as a player does, so that the route
    // shows the advert banner a player sees there (loading the scene straight from the menu kept the menu's
    // wide banner over it).
    {"route",
     "route pick 1 bus 1\nframes 2\ntap @gameplay.start_button\nwait 2.1\ntap @gameplay.seat_belt_button\n"
     "drive throttle 1\nwait 4\n"},
    {"second", "second 1 bus 1\nframes 1\ntap Canvas/HUD/EngineStart\ndrive throttle 1\nwait 4\n"},
};

// One game in an offscreen window, driven by the runner.
struct Game {
    std::filesystem::path dataDir;
    std::unique_ptr<runner::Runner> runner;
    std::unique_ptr<engine::window::Session> session;
    std::string place;

    Game() {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        dataDir =
            std::filesystem::temp_directory_path() / ("busline-render-bench-" + std::to_string(::getpid()));
        runner::Runner::Options options;
        options.engine.dataDir = dataDir;
        options.engine.headless = false;
        options.echoLog = false;
        runner = std::make_unique<runner::Runner>(options);
        run(kLaunch);
        session = std::make_unique<engine::window::Session>(runner->engine(), engine::window::Options{});
    }
    ~Game() {
        session.reset();
        runner.reset();
        std::filesystem::remove_all(dataDir);
    }
    void run(const std::string& text) {
        if (runner->runText(text, "render_bench") != 0) {
            std::fprintf(stderr, "render_bench: the set-up did not run:\n%s\n", text.c_str());
            std::exit(2);
        }
    }
    // Goes to a place of the game (once: the benchmark calls again for each repetition).
    void goTo(const Place& p) {
        if (place == p.name) return;
        session->setDrawing(false);
        run(p.scenario);
        session->setDrawing(true);
        place = p.name;
    }
    void picture() {
        session->draw();
        session->finishDrawing();
        session->present();
    }
};

Game& game() {
    static Game g;
    return g;
}

std::string threadsLabel() {
    const char* t = std::getenv("LP_NUM_THREADS");
    return t ? std::string("threads:") + t : "threads:default";
}

void reportRenderer(benchmark::State& state, Game& g) {
    const auto& s = g.session->renderStats();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = s.drawCalls;
    state.counters["triangles"] = s.triangles;
    state.counters["programs"] = s.programSwitches;
    state.counters["meshes"] = s.drawn;
    state.counters["culled"] = s.culled;
    state.counters["occluded"] = s.occluded;
    state.SetLabel(threadsLabel() + " " + g.runner->engine().world().sceneName());
}

// BUSLINE_RENDER_SHOTS=DIR keeps the picture of each place as DIR/<place>.png, to look at what was measured.
void keepPicture(Game& g, const Place& place) {
    const char* dir = std::getenv("BUSLINE_RENDER_SHOTS");
    if (!dir) return;
    std::string error;
    if (!g.session->saveScreenshot(std::filesystem::path(dir) / (std::string(place.name) + ".png"), error))
        std::fprintf(stderr, "render_bench: %s\n", error.c_str());
}

void BM_Picture(benchmark::State& state, const Place* place) {
    Game& g = game();
    g.goTo(*place);
    g.session->draw();  // the first picture uploads what it meets; not measured
    g.session->finishDrawing();
    keepPicture(g, *place);
    g.session->present();
    for (auto _ : state)
        g.picture();
    reportRenderer(state, g);
}

// The 3D scene's share of a picture.
void BM_Scene(benchmark::State& state, const Place* place) {
    Game& g = game();
    g.goTo(*place);
    g.picture();
    for (auto _ : state) {
        g.session->drawScene();
        g.session->finishDrawing();
        g.session->present();
    }
    reportRenderer(state, g);
}

// The UI and the adverts alone (laid out, painted and drawn): the rest of the picture.
void BM_Ui(benchmark::State& state, const Place* place) {
    Game& g = game();
    g.goTo(*place);
    g.picture();
    for (auto _ : state) {
        g.session->drawUi();
        g.session->finishDrawing();
        g.session->present();
    }
    reportRenderer(state, g);
}

void BM_RouteFrame(benchmark::State& state) {
    Game& g = game();
    g.goTo(kPlaces[2]);
    for (auto _ : state) {
        g.runner->advanceFrame();
        g.session->finishDrawing();
        g.session->present();
    }
    reportRenderer(state, g);
}

// The route frame without its picture: the scripts, the physics and the UI's layout, what a frame costs
// besides the drawing. Last of all, as it drives on for many frames.
void BM_RouteSteps(benchmark::State& state) {
    Game& g = game();
    g.goTo(kPlaces[2]);
    g.session->setDrawing(false);
    for (auto _ : state)
        g.runner->advanceFrame();
    g.session->setDrawing(true);
    reportRenderer(state, g);
}

// A fixed number of pictures per benchmark (BUSLINE_RENDER_ITERATIONS): with `perf stat`, counts of work
// per picture that a busy machine does not change.
// With --benchmark_repetitions, the fastest repetition too: on a busy machine the least disturbed one.
void fixIterations(benchmark::internal::Benchmark* b) {
    if (const char* n = std::getenv("BUSLINE_RENDER_ITERATIONS")) b->Iterations(std::atoi(n));
    b->ComputeStatistics("min",
                         [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

void registerAll() {
    for (const Place& p : kPlaces) {
        benchmark::RegisterBenchmark((std::string("BM_Picture/") + p.name).c_str(), BM_Picture, &p)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime()
            ->UseRealTime()
            ->Apply(fixIterations);
        benchmark::RegisterBenchmark((std::string("BM_Scene/") + p.name).c_str(), BM_Scene, &p)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime()
            ->UseRealTime()
            ->Apply(fixIterations);
        benchmark::RegisterBenchmark((std::string("BM_Ui/") + p.name).c_str(), BM_Ui, &p)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime()
            ->UseRealTime()
            ->Apply(fixIterations);
    }
    benchmark::RegisterBenchmark("BM_RouteFrame", BM_RouteFrame)
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime()
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_RouteSteps", BM_RouteSteps)
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime()
        ->UseRealTime();
}

// Runs this program again with the given thread setting; its output goes where ours goes.
int runPass(char** argv, const char* threads) {
    std::fflush(stdout);
    pid_t child = ::fork();
    if (child == 0) {
        ::setenv("BUSLINE_RENDER_THREADS", threads, 1);
        ::execv("/proc/self/exe", argv);
        std::perror("render_bench: exec");
        std::_Exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

// The README's pictures: `render_bench --pictures DIR` plays to each place and keeps its picture there.
struct Picture {
    const char* file;
    const char* scenario;
    const char* camera;  // an object to look through instead (its camera switched on), or null
};

const char* kDrive = "tap @gameplay.start_button\nwait 2.1\ntap @gameplay.seat_belt_button\n";

const Picture kPictures[] = {
    {"menu_showroom.png", "load mainmanu\nwait 1\ncall mainmanu.maintocar\ncall mainmanu.rght1\nwait 1\n",
     nullptr},
    {"city_day.png", "route pick 1 bus 2\nframes 2\n%DRIVE%drive throttle 1\nwait 5\n", nullptr},
    {"city_night.png", "second 4 bus 4\nframes 2\ntap Canvas/HUD/EngineStart\ndrive throttle 1\nwait 5\n",
     nullptr},
    {"cabin_view.png", "route pick 1 bus 1\nframes 2\n%DRIVE%drive throttle 1\nwait 4\n",
     "Bus/Cameras/InteriorCamera"},
    {"bus_stop_door_open.png",
     "route pick 1 bus 5\nframes 2\n%DRIVE%drive throttle 1\nwaitfor field gameplay.door 2 within 40\ndrive "
     "off\n"
     "wait 2.1\nads close\nframes 2\ntap @gameplay.door_button\nwait 3\n",
     nullptr},
    {"parking_bay.png",
     "route parking 1 bus 3\nframes 2\n%DRIVE%drive throttle 0.6\nwait 6\ndrive off\nwait 1\n", nullptr},
};

int pictures(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    for (const Picture& p : kPictures) {
        Game g;
        std::string text = p.scenario;
        if (auto at = text.find("%DRIVE%"); at != std::string::npos) text.replace(at, 7, kDrive);
        g.session->setDrawing(false);
        g.run(text);
        if (p.camera) {
            engine::World& world = g.runner->engine().world();
            for (auto* c : world.findComponents<engine::Camera>())
                if (c->object().tag() == "MainCamera") c->object().setActive(false);
            if (auto* o = world.find(p.camera)) o->setActive(true);
        }
        // A few pictures, as a player sees them: the renderer leaves out what the last one found hidden.
        g.session->setDrawing(true);
        for (int i = 0; i < 3; ++i)
            g.runner->advanceFrame();
        std::string error;
        if (!g.session->saveScreenshot(dir / p.file, error)) {
            std::fprintf(stderr, "render_bench: %s\n", error.c_str());
            return 1;
        }
        std::printf("%s\n", (dir / p.file).c_str());
    }
    return 0;
}

// `render_bench --profile PLACE`: where the time of that place's 3D picture goes, mesh by mesh, with the
// rasteriser waited for around each (the sum is above the picture's time, as nothing overlaps). Pixels
// are the fragments that passed the depth test, so their sum over the screen's size is the overdraw.
int profile(const std::string& placeName) {
    const Place* place = nullptr;
    for (const Place& p : kPlaces)
        if (placeName == p.name) place = &p;
    if (!place) {
        std::fprintf(stderr, "render_bench: --profile: no place \"%s\" (menu, showroom, route, second)\n",
                     placeName.c_str());
        return 2;
    }
    Game& g = game();
    g.goTo(*place);
    for (int i = 0; i < 3; ++i)
        g.picture();
    struct Sum {
        std::string variant;
        int triangles = 0;
        long long pixels = 0;
        double ms = 1e9;  // the least of the pictures: the one least disturbed by the machine's load
    };
    std::map<std::string, Sum> meshes;
    constexpr int kPictures = 7;
    g.session->setProfiling(true);
    for (int i = 0; i < kPictures; ++i) {
        g.picture();
        for (const auto& c : g.session->renderProfile()) {
            Sum& s = meshes[c.what];
            s.variant = c.variant;
            s.triangles = c.triangles;
            s.pixels += c.pixels;
            s.ms = std::min(s.ms, c.ms);
        }
    }
    g.session->setProfiling(false);
    std::vector<std::pair<std::string, Sum>> rows(meshes.begin(), meshes.end());
    std::sort(rows.begin(), rows.end(),
              [](const auto& a, const auto& b) { return a.second.ms > b.second.ms; });
    glm::ivec2 size = g.session->drawableSize();
    double screen = static_cast<double>(size.x) * size.y;
    double total = 0.0;
    long long pixels = 0;
    std::printf("%8s %9s %8s  %-40s %s\n", "ms", "pixels", "tris", "variant", "mesh");
    for (const auto& [what, s] : rows) {
        total += s.ms;
        pixels += s.pixels > 0 ? s.pixels / kPictures : 0;
        std::printf("%8.3f %9lld %8d  %-40s %s\n", s.ms, s.pixels / kPictures, s.triangles, s.variant.c_str(),
                    what.c_str());
    }
    std::printf("total %.2f ms, %.2f pixels shaded per screen pixel\n", total, pixels / screen);
    return 0;
}

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--pictures") return pictures(argv[2]);
    if (argc == 3 && std::string(argv[1]) == "--profile") {
        if (!std::getenv("LP_NUM_THREADS")) ::setenv("LP_NUM_THREADS", "1", 1);
        return profile(argv[2]);
    }
    const char* pass = std::getenv("BUSLINE_RENDER_THREADS");
    if (!pass) {
        int a = runPass(argv, "1");
        int b = runPass(argv, "default");
        return a != 0 ? a : b;
    }
    if (std::string(pass) == "default") {
        ::unsetenv("LP_NUM_THREADS");
    } else {
        ::setenv("LP_NUM_THREADS", pass, 1);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#else

// Built without the window front-end (no SDL2): nothing to draw.
int main() {
    std::fprintf(stderr, "render_bench: this build has no window front-end\n");
    return 0;
}

#endif
