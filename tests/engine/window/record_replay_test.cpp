#if BUSLINE_HAS_WINDOW
// A session played in the window with synthetic input (SDL events: mouse presses, typing, keys) and
// recorded: the first launch through the profile screen to the main menu, nothing bought, pick level 1
// started from the level list and driven with the gas key to its first bus stop. The recording, replayed
// by the headless runner, arrives at the same state: the scene, every stored value, the bus within a
// centimetre, the same log lines in the same order. Played twice, the session gives the same recording.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "app/runner/runner.h"
#include "engine/ads/ad_network.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/replay/session_recorder.h"
#include "engine/ui/ui.h"
#include "engine/window/ad_overlay.h"
#include "engine/window/window_app.h"
#include "engine/window/window_harness.h"

namespace test::window {
namespace {

constexpr double kStep = 1.0 / 60.0;

// What a run ends with, compared between the window and the replay.
struct Outcome {
    int status = 0;
    std::string scene;
    std::vector<engine::PreferenceStore::Stored> prefs;
    std::optional<glm::vec3> bus;
    std::vector<std::string> log;  // the game's lines; the window front-end's own ("window: ...") left out
};

Outcome outcomeOf(engine::Engine& engine) {
    Outcome o;
    o.scene = engine.world().sceneName();
    o.prefs = engine.prefs().entries();
    if (auto* v = engine.world().findComponent<engine::VehicleController>())
        o.bus = v->object().transform().position();
    for (const auto& line : engine.log().lines())
        if (line.text.rfind("window: ", 0) != 0) o.log.push_back(line.text);
    return o;
}

class RecordReplayTest : public ::testing::Test {
protected:
    void TearDown() override { close(); }

    void open(const std::string& name) {
        useOffscreenDrivers();
        registerTestTypes();
        engine::EngineConfig config;
        config.dataDir = freshDataDir("window-record-" + name);
        config.echoLog = false;
        config.headless = false;
        engine_ = std::make_unique<engine::Engine>(config);
        // Online whatever the test machine's network, at a fixed local time: two runs record the same.
        engine_->device().setReachabilityOverride(true);
        engine_->clock().setLocal({2026, 5, 1, 10, 0, 0});
        recorder_ = std::make_unique<engine::replay::SessionRecorder>(*engine_);
        recorder_->begin();
        engine_->launch();
        engine::window::Options options;
        options.recorder = recorder_.get();
        session_ = std::make_unique<engine::window::Session>(*engine_, options);
        session_->setDrawing(false);
    }
    void close() {
        session_.reset();
        recorder_.reset();
        if (!engine_) return;
        auto dir = engine_->config().dataDir;
        engine_.reset();
        std::filesystem::remove_all(dir);
    }

    void frame() { ASSERT_TRUE(engine::window::playFrame(*session_, *engine_, kStep, recorder_.get())); }
    void play(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5); ++i)
            frame();
    }
    // Plays frames until `done` holds, closing test adverts as a player does; false after `seconds`.
    bool playUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) {
            if (done()) return true;
            closeAdvertLikeAPlayer();
            frame();
        }
        return done();
    }
    bool inScene(const std::string& name) { return engine_->world().sceneName() == name; }

    // ---- synthetic input, through SDL's event queue as the window receives it ----
    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    void mouse(Uint32 type, glm::vec2 at) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = static_cast<Sint32>(at.x);
        e.button.y = static_cast<Sint32>(at.y);
        push(e);
    }
    void clickAt(glm::vec2 at) {
        mouse(SDL_MOUSEBUTTONDOWN, at);
        frame();
        mouse(SDL_MOUSEBUTTONUP, at);
        frame();
    }
    void key(SDL_Keycode k, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = k;
        push(e);
    }
    void tapKey(SDL_Keycode k) {
        key(k, true);
        frame();
        key(k, false);
        frame();
    }
    void typeText(const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::strncpy(e.text.text, text, sizeof e.text.text - 1);
        push(e);
        frame();
    }

    // The window pixel at the centre of an on-screen element that a press there reaches.
    std::optional<glm::vec2> reachable(const std::function<bool(const engine::window::UiElement&)>& wanted) {
        if (engine::window::AdOverlay(*engine_).fullScreenShowing()) return std::nullopt;
        const auto& layout = session_->layout();
        for (const auto& e : layout.elements()) {
            if (!wanted(e) || e.insideDisabledButton) continue;
            int handler = layout.handlerFor(layout.hit(e.centre()));
            if (handler >= 0 && layout.elements()[handler].object == e.object)
                return session_->canvas().toWindow(e.centre());
        }
        return std::nullopt;
    }
    std::optional<glm::vec2> buttonFor(const std::string& action, std::optional<int> arg) {
        return reachable([&](const engine::window::UiElement& e) {
            if (!e.button || !e.button->interactable) return false;
            return std::any_of(
                e.button->onClick.begin(), e.button->onClick.end(), [&](const engine::Binding& b) {
                    return b.action == action && (!arg || static_cast<int>(b.arg.asNumber()) == *arg);
                });
        });
    }
    void clickWhenShown(const std::string& action, std::optional<int> arg = {}) {
        ASSERT_TRUE(playUntil([&] { return buttonFor(action, arg).has_value(); }, 30))
            << "no button for \"" << action << "\" on screen in scene " << engine_->world().sceneName();
        clickAt(*buttonFor(action, arg));
    }
    void clickObject(const std::string& path) {
        auto at = [&] {
            return reachable([&](const engine::window::UiElement& e) { return e.object->path() == path; });
        };
        ASSERT_TRUE(playUntil([&] { return at().has_value(); }, 30)) << path << " is not on screen";
        clickAt(*at());
    }
    // A full-screen test advert is closed with its close button once its countdown is over.
    void closeAdvertLikeAPlayer() {
        engine::window::AdOverlay overlay(*engine_);
        if (!overlay.fullScreenShowing() || overlay.countdown() > 0) return;
        auto r = engine::window::AdOverlay::closeButton(session_->canvas().size);
        clickAt(session_->canvas().toWindow((r.min + r.max) * 0.5f));
    }

    double gameplayField(const std::string& name) {
        engine::Value v;
        engine_->world().forEachObject([&](engine::SceneObject& o) {
            for (auto& c : o.components())
                if (c->alive() && c->className() == "gameplay")
                    engine::types().typeOf(*c)->getField(*c, name, v);
        });
        return v.isNumber() ? v.asNumber() : -1;
    }

    // The session of the issue: first launch to the main menu, pick level 1 to its first bus stop.
    Outcome playFirstLaunchToTheFirstStop(const std::string& name, std::string& recording) {
        open(name);
        Outcome failed;
        failed.status = -1;
        auto check = [&](bool ok, const char* what) {
            EXPECT_TRUE(ok) << what;
            return ok;
        };
        if (!check(playUntil([&] { return inScene("loading"); }, 30), "the start scene hands over"))
            return failed;
        clickWhenShown("Back");
        if (!check(playUntil([&] { return inScene("UserProfile"); }, 40), "the profile screen"))
            return failed;
        clickObject("Canvas/NameField");
        typeText("Robin");
        tapKey(SDLK_RETURN);
        clickWhenShown("selectAvatar", 2);
        clickWhenShown("saveAvatar");
        clickWhenShown("Next");
        if (!check(playUntil([&] { return inScene("mainmanu"); }, 30), "the main menu")) return failed;
        clickWhenShown("maintocar");
        clickWhenShown("cartomode");
        clickWhenShown("modetopick");
        clickWhenShown("Selectlevel", 1);
        if (!check(playUntil([&] { return inScene("gameplay"); }, 40), "pick level 1")) return failed;
        play(2);
        tapKey(SDLK_e);  // the engine
        play(2.2);
        tapKey(SDLK_b);  // the seat belt
        key(SDLK_w, true);
        bool stopped = playUntil([&] { return gameplayField("door") == 2; }, 40);
        key(SDLK_w, false);
        play(1);
        if (!check(stopped, "the bus reaches the first stop")) return failed;
        // F11 saves the session so far beside the screenshots, its last minute marked.
        tapKey(SDLK_F11);
        std::ifstream saved(engine_->config().dataDir / "recording-1.scn");
        std::stringstream savedText;
        savedText << saved.rdbuf();
        lastMinute_ = savedText.str();
        recording = recorder_->text();
        Outcome o = outcomeOf(*engine_);
        close();
        return o;
    }

    Outcome replay(const std::string& recording, const std::string& name) {
        runner::Runner::Options options;
        options.engine.dataDir = freshDataDir("window-replay-" + name);
        options.echoLog = false;
        runner::Runner r(options);
        Outcome o;
        o.status = r.runText(recording, name);
        Outcome state = outcomeOf(r.engine());
        state.status = o.status;
        std::filesystem::remove_all(options.engine.dataDir);
        return state;
    }

    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::replay::SessionRecorder> recorder_;
    std::unique_ptr<engine::window::Session> session_;
    std::string lastMinute_;  // what F11 saved
};

void expectSameOutcome(const Outcome& played, const Outcome& replayed) {
    EXPECT_EQ(replayed.status, 0) << "the replay's own checks pass";
    EXPECT_EQ(replayed.scene, played.scene);
    ASSERT_EQ(replayed.prefs.size(), played.prefs.size());
    for (std::size_t i = 0; i < played.prefs.size(); ++i) {
        const auto &a = played.prefs[i], &b = replayed.prefs[i];
        EXPECT_EQ(b.key, a.key);
        EXPECT_EQ(b.isString, a.isString) << a.key;
        EXPECT_EQ(b.number, a.number) << a.key;
        EXPECT_EQ(b.text, a.text) << a.key;
    }
    ASSERT_TRUE(played.bus && replayed.bus);
    EXPECT_LT(glm::distance(*played.bus, *replayed.bus), 0.01f) << "the bus within a centimetre";
    EXPECT_EQ(replayed.log, played.log) << "the same log lines in the same order";
}

TEST_F(RecordReplayTest, ThePlayedSessionReplaysHeadlessToTheSameState) {
    std::string recording;
    Outcome played = playFirstLaunchToTheFirstStop("first", recording);
    ASSERT_EQ(played.status, 0);
    EXPECT_EQ(played.scene, "gameplay");
    // Kept beside the test's screenshots for a look after a failure.
    std::filesystem::create_directories(shotsDir());
    std::ofstream(shotsDir() / "first_stop_recording.scn") << recording;

    // The recording speaks the runner's language and holds what reached the game.
    for (const char* line : {"pref clear\n", "launch\n", "frames ", "button Canvas/Back click\n",
                             "type Canvas/NameField \"Robin\"\n", "expect scene gameplay\n",
                             "drive throttle 1 brake 0 steer 0\n", "touch began "})
        EXPECT_NE(recording.find(line), std::string::npos) << line;

    expectSameOutcome(played, replay(recording, "first"));

    // What F11 saved replays too, up to the moment of the key; its last minute is marked.
    EXPECT_NE(lastMinute_.find("# ---- the last 60 seconds begin here ----\nlog mark\n"), std::string::npos);
    EXPECT_EQ(replay(lastMinute_, "last-minute").status, 0);

    // The same session played again gives the same recording, which replays as well.
    std::string again;
    Outcome second = playFirstLaunchToTheFirstStop("second", again);
    EXPECT_EQ(again, recording) << "the recording is stable";
    expectSameOutcome(second, replay(again, "second"));
}

// The game itself with --record: the file it leaves replays with --headless --scenario.
TEST(RecordFlag, TheGameWritesItsSessionAndTheRunnerReplaysIt) {
    auto dir = freshDataDir("window-record-flag");
    auto file = dir / "session.scn";
    auto run = [](const std::string& arguments) {
        std::string command = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \"" +
                              std::string(BUSLINE_EXE) + "\" " + arguments + " >/dev/null 2>&1";
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(run("--data-dir \"" + (dir / "played").string() + "\" --record \"" + file.string() +
                  "\" --screenshot \"" + (dir / "shot.png").string() + "\" --after 6"),
              0);
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("launch\n"), std::string::npos);
    EXPECT_NE(text.str().find("expect scene loading\n"), std::string::npos) << "the final state";
    EXPECT_EQ(run("--headless --data-dir \"" + (dir / "replayed").string() + "\" --scenario \"" +
                  file.string() + "\""),
              0);
    EXPECT_EQ(run("--headless --record \"" + file.string() + "\" --demo"), 2) << "recording needs the window";
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace test::window
#endif
