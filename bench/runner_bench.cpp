// The automation runner on the route scene: pick level 1 driven for 60 s of game time, once under a
// plain `wait` and once under `waitfor` expectations that never hold (so they are checked every frame
// for the whole minute). The waitfor run is the figure; the wait run is its baseline.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/runner/runner.h"

namespace {

const char* kSetup = R"(remote set wantToShowLoadingAdsPanel false
remote set wantToShowTimerIntersitialAd false
launch fresh
waitfor scene loading within 20
static set mainmanu.forbus 1
static set mainmanu.formode 1
static set picklevellockimg.PickLevels 1
pref set picknew int 1
load gameplay
frames 2
tap @gameplay.start_button
wait 2.1
tap @gameplay.seat_belt_button
drive throttle 1
)";

int runScenario(const std::string& tail) {
    runner::Runner::Options options;
    options.engine.dataDir =
        std::filesystem::temp_directory_path() / ("busline-runner-bench-" + std::to_string(::getpid()));
    options.echoLog = false;
    int status = 0;
    {
        runner::Runner r(options);
        status = r.runText(kSetup + tail, "bench.scn");
    }
    std::filesystem::remove_all(options.engine.dataDir);
    return status;
}

void BM_RouteScenarioWait(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(runScenario("wait 60\n"));
}
BENCHMARK(BM_RouteScenarioWait)->Unit(benchmark::kMillisecond)->Iterations(3);

// A field of the one gameplay script, and a property of an object one of its fields names: both targets
// are found through the script's class, the lookup the runner does for every `@Class` target.
void BM_RouteScenarioWaitfor(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(
            runScenario("waitfor field gameplay.door 99 within 30\n"
                        "waitfor prop @gameplay.door_camera Camera.fov 1 within 30\n"));
}
BENCHMARK(BM_RouteScenarioWaitfor)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
