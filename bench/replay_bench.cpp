// Ten minutes of driving, recorded and replayed. The session is played once, as a player at the keyboard
// plays it: the first launch through the profile screen and the menus to pick level 1, then ten minutes of
// driving, with the gas held, a turn of the wheel keys every second and a half, a touch of the brake every
// twenty seconds and the door opened at the bus stops. Measured: the size of its recording, the cost of
// recording a frame of the route scene, and how fast the runner replays it (the speed-up over the ten
// minutes the session took to play).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/runner/runner.h"
#include "engine/ads/ad_network.h"
#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/replay/session_recorder.h"
#include "engine/ui/ui.h"
#include "game/game_types.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kDrivingSeconds = 600;

std::filesystem::path scratch(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() /
               ("busline-replay-bench-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    return dir;
}

// The player: presses buttons by what they do, between frames, as the window delivers presses.
class Player {
public:
    explicit Player(bool recorded) {
        game::registerGameTypes();
        engine::EngineConfig config;
        config.dataDir = scratch(recorded ? "played" : "plain");
        config.echoLog = false;
        engine_ = std::make_unique<engine::Engine>(config);
        engine_->device().setReachabilityOverride(true);
        if (recorded) {
            recorder_ = std::make_unique<engine::replay::SessionRecorder>(*engine_);
            recorder_->begin();
        }
        engine_->launch();
    }
    ~Player() {
        auto dir = engine_->config().dataDir;
        recorder_.reset();
        engine_.reset();
        std::filesystem::remove_all(dir);
    }
    engine::Engine& engine() { return *engine_; }
    engine::replay::SessionRecorder* recorder() { return recorder_.get(); }

    void frame() {
        if (recorder_) recorder_->frameBegins(kFrame);
        engine_->frame(kFrame);
    }
    bool advertShowing() {
        auto* n = engine_->service<engine::ads::AdNetwork>();
        return n && n->showing().has_value();
    }
    engine::Button* button(const std::string& action, std::optional<int> arg = {}) {
        if (advertShowing()) return nullptr;
        for (engine::Button* b : engine_->world().findComponents<engine::Button>()) {
            if (!b->interactable) continue;
            for (const auto& binding : b->onClick)
                if (binding.action == action && (!arg || static_cast<int>(binding.arg.asNumber()) == *arg))
                    return b;
        }
        return nullptr;
    }
    // Waits (30 s at most) for the button, then presses and lets go of it.
    bool click(const std::string& action, std::optional<int> arg = {}) {
        for (int i = 0; i < 30 * 60 && !button(action, arg); ++i)
            frame();
        engine::Button* b = button(action, arg);
        if (!b) return false;
        b->press();
        frame();
        b->release();
        b->click();
        frame();
        return true;
    }
    bool until(const std::string& scene) {
        for (int i = 0; i < 60 * 60 && engine_->world().sceneName() != scene; ++i)
            frame();
        return engine_->world().sceneName() == scene;
    }

    // From the first launch to pick level 1, its engine running.
    bool toTheRoute() {
        if (!until("loading") || !click("Back") || !until("UserProfile")) return false;
        auto* field = engine_->world().findComponent<engine::InputField>();
        if (field) field->submit("Robin");
        if (!click("Next") || !until("mainmanu")) return false;
        if (!click("maintocar") || !click("cartomode") || !click("modetopick") || !click("Selectlevel", 1))
            return false;
        if (!until("gameplay")) return false;
        for (int i = 0; i < 120; ++i)
            frame();
        if (!click("startbus")) return false;
        for (int i = 0; i < 130; ++i)
            frame();
        return click("seat");
    }
    // Ten minutes at the keyboard.
    void drive(double seconds) {
        const float steering[] = {0, 1, 0, -1, 0, 0, 1, 0};
        int frames = static_cast<int>(seconds / kFrame);
        for (int i = 0; i < frames; ++i) {
            double t = i * kFrame;
            engine::DriveInput& in = engine_->input().drive();
            bool braking = static_cast<int>(t) % 20 == 19;
            in.throttle = braking || advertShowing() ? 0.0f : 1.0f;
            in.brake = braking ? 1.0f : 0.0f;
            in.steer = advertShowing() ? 0.0f : steering[static_cast<int>(t / 1.5) % 8];
            if (i % 60 == 0)
                if (engine::Button* door = button("dooranimation")) door->click();
            frame();
        }
    }

private:
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::replay::SessionRecorder> recorder_;
};

// The recording of the ten minutes, made once.
const std::string& tenMinutes() {
    static const std::string text = [] {
        Player p(true);
        if (!p.toTheRoute()) return std::string();
        p.drive(kDrivingSeconds);
        return p.recorder()->text();
    }();
    return text;
}

void BM_ReplayTenMinutesOfDriving(benchmark::State& state) {
    const std::string& text = tenMinutes();
    if (text.empty()) return state.SkipWithError("the session did not reach pick level 1");
    double played = 0;
    int status = 0;
    for (auto _ : state) {
        runner::Runner::Options options;
        options.engine.dataDir = scratch("replayed");
        options.echoLog = false;
        runner::Runner r(options);
        status = r.runText(text, "ten minutes");
        played = r.engine().time().realTime();
        std::filesystem::remove_all(options.engine.dataDir);
    }
    if (status != 0) state.SkipWithError("the replay did not arrive where the session ended");
    state.counters["recording_bytes"] = static_cast<double>(text.size());
    state.counters["recording_lines"] = static_cast<double>(std::count(text.begin(), text.end(), '\n'));
    state.counters["session_seconds"] = played;
    // Seconds of play replayed per second of replaying.
    state.counters["speed_up"] =
        benchmark::Counter(played * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReplayTenMinutesOfDriving)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

// One frame of the route scene while driving, with and without the recorder (which compares the input
// state of the scene before every frame and after it).
void routeFrame(benchmark::State& state, bool recorded) {
    Player p(recorded);
    if (!p.toTheRoute()) return state.SkipWithError("the session did not reach pick level 1");
    p.engine().input().drive().throttle = 1;
    for (auto _ : state)
        p.frame();
}
void BM_RouteFrame(benchmark::State& state) {
    routeFrame(state, false);
}
void BM_RouteFrameRecorded(benchmark::State& state) {
    routeFrame(state, true);
}
BENCHMARK(BM_RouteFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);
BENCHMARK(BM_RouteFrameRecorded)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
