// The session recorder with the runner that replays it: inputs that reach the game between frames are
// written in the runner's language where they came, runs of equal frames fold, what the game's own code
// does is not input, a real server's answers come back from the recording, the last seconds can be
// marked, and a recording that no longer fits its scene stops at the line that does not.
#include "engine/replay/session_recorder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/runner/runner.h"
#include "engine/core/test_support.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/remote/loopback_server.h"
#include "engine/remote/remote_config.h"
#include "engine/ui/ui.h"

namespace test {
namespace {

constexpr double kStep = 1.0 / 60.0;

// A desk of controls: two buttons of the same name, a field, a wheel and a pedal, on one canvas.
const char* kDesk = R"({ "objects": [
  { "name": "Probe", "components": [ { "type": "Recorder", "label": "probe" } ] },
  { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Go", "components": [ { "type": "Button",
        "onClick": [ { "target": "Probe", "script": "Recorder", "action": "bump" } ] } ] },
    { "name": "Go", "components": [ { "type": "Button",
        "onClick": [ { "target": "Probe", "script": "Recorder", "action": "hit", "arg": 5 } ] } ] },
    { "name": "Name", "components": [ { "type": "InputField" } ] },
    { "name": "Wheel", "components": [ { "type": "SteeringWheel" } ] },
    { "name": "Gas", "components": [ { "type": "PedalButton" } ] },
    { "name": "Hidden", "active": false }
  ] }
] })";

class SessionRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerTestTypes();
        content_ = freshDataDir("recorder-content");
        writeScene(kDesk);
        std::ofstream(content_ / "build.json") << "[\"desk\"]";
        std::filesystem::create_directories(content_ / "assets");
    }
    void TearDown() override {
        recorder_.reset();
        engine_.reset();
        std::filesystem::remove_all(content_);
        for (auto& dir : dataDirs_)
            std::filesystem::remove_all(dir);
    }
    void writeScene(const std::string& json) {
        std::filesystem::create_directories(content_ / "scenes");
        std::ofstream(content_ / "scenes" / "desk.json") << json;
    }
    std::filesystem::path dataDir(const std::string& name) {
        dataDirs_.push_back(freshDataDir("recorder-" + name));
        return dataDirs_.back();
    }

    // A headless engine played as the window plays one: input between frames, the recorder told of each.
    void open() {
        engine::EngineConfig config;
        config.contentDir = content_;
        config.dataDir = dataDir("played");
        config.echoLog = false;
        engine_ = std::make_unique<engine::Engine>(config);
        engine_->device().setReachabilityOverride(true);
        engine_->clock().setLocal({2026, 5, 1, 10, 0, 0});
        engine_->prefs().setInt("coins", 7);
        engine_->prefs().setString("player name", "Ro \"bin\"");
        recorder_ = std::make_unique<engine::replay::SessionRecorder>(*engine_);
        recorder_->begin();
        engine_->launch();
    }
    void frames(int n, double step = kStep) {
        for (int i = 0; i < n; ++i) {
            recorder_->frameBegins(step);
            engine_->frame(step);
        }
    }
    engine::SceneObject& at(const std::string& path) {
        engine::SceneObject* o = engine_->world().find(path);
        if (!o) throw std::runtime_error("no " + path);
        return *o;
    }
    template <class T>
    T& part(engine::Engine& e, const std::string& path) {
        return *e.world().find(path)->getComponent<T>();
    }

    // Plays the desk: every kind of input the window gives, between frames.
    void playTheDesk() {
        open();
        frames(10);
        at("Canvas").child(1)->getComponent<engine::Button>()->click();  // the second "Go"
        frames(5);
        auto& wheel = *at("Canvas/Wheel").getComponent<engine::SteeringWheel>();
        wheel.drag(90);
        at("Canvas/Gas").getComponent<engine::HoldButton>()->press();
        engine_->input().drive() = {0.5f, 0, -0.25f};
        frames(30);
        wheel.release();
        at("Canvas/Gas").getComponent<engine::HoldButton>()->release();
        auto& field = *at("Canvas/Name").getComponent<engine::InputField>();
        field.text = "Ro";
        frames(2);
        field.submit("Robin");
        engine::Touch touch;
        touch.phase = engine::Touch::Phase::Moved;
        touch.position = {100.5f, 200};
        touch.delta = {-3, 0.125f};
        engine_->input().setTouches({touch});
        frames(3);
        engine_->input().setTouches({});
        engine_->notifyFocus(false);
        engine_->notifyPause(true);
        frames(4, 1.0 / 30.0);
        engine_->notifyPause(false);
        engine_->notifyFocus(true);
        {
            // What the game's own code does is not input: a script clicking the first "Go" in its frame.
            engine::InputEvents::GameRuns running(engine_->inputEvents());
            at("Canvas/Go").getComponent<engine::Button>()->click();
        }
        frames(20);
    }

    std::unique_ptr<runner::Runner> replay(const std::string& text, int& status) {
        runner::Runner::Options options;
        options.engine.contentDir = content_;
        options.engine.dataDir = dataDir("replayed");
        options.echoLog = false;
        auto r = std::make_unique<runner::Runner>(options);
        status = r->runText(text, "recording");
        return r;
    }

    std::filesystem::path content_;
    std::vector<std::filesystem::path> dataDirs_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::replay::SessionRecorder> recorder_;
};

bool has(const std::string& text, const std::string& lines) {
    return text.find(lines) != std::string::npos;
}

TEST_F(SessionRecorderTest, InputBetweenFramesIsWrittenWhereItCameAndReplaysToTheSameState) {
    playTheDesk();
    std::string text = recorder_->text();
    SCOPED_TRACE(text);
    EXPECT_TRUE(
        has(text, "pref clear\npref set coins int 7\npref set \"player name\" str \"Ro \\\"bin\\\"\"\n"));
    EXPECT_TRUE(has(text,
                    "clock set 2026-05-01T10:00:00\nlaunch\nstep 0.016666666666666666\nframes 1\n"
                    "expect scene desk\nframes 9\nbutton Canvas/#1 click\nframes 5\n"));
    EXPECT_TRUE(
        has(text,
            "drive throttle 0.5 brake 0 steer -0.25\nwheel Canvas/Wheel drag 90\nhold Canvas/Gas down\n"
            "frames 30\n"));
    // The field's text as typed, then as submitted (the submitted text stands in the field afterwards).
    EXPECT_TRUE(has(text,
                    "edit Canvas/Name \"Ro\"\nwheel Canvas/Wheel release\nhold Canvas/Gas up\nframes 2\n"
                    "type Canvas/Name \"Robin\"\ntouch moved 100.5 200 -3 0.125\nedit Canvas/Name \"Robin\"\n"
                    "frames 3\ntouch none\napp focus off\napp pause\nstep 0.03333333333333333\nframes 4\n"
                    "app resume\napp focus on\nstep 0.016666666666666666\nframes 20\n"));
    EXPECT_FALSE(has(text, "button Canvas/Go click\n")) << "the game's own click is not input";
    EXPECT_TRUE(has(text, "expect pref coins 7\n"));
    EXPECT_TRUE(has(text, "expect shown Canvas/Hidden false\n"));

    int status = -1;
    auto r = replay(text, status);
    EXPECT_EQ(status, 0);
    engine::Engine& played = *engine_;
    engine::Engine& replayed = r->engine();
    // The game's click happened only in the played session; everything else is the same.
    EXPECT_EQ(part<Recorder>(replayed, "Probe").hits, part<Recorder>(played, "Probe").hits - 1);
    EXPECT_EQ(part<Recorder>(replayed, "Probe").hits, 5);
    EXPECT_EQ(part<engine::InputField>(replayed, "Canvas/Name").text, "Robin");
    EXPECT_EQ(part<engine::SteeringWheel>(replayed, "Canvas/Wheel").angle,
              part<engine::SteeringWheel>(played, "Canvas/Wheel").angle);
    EXPECT_FALSE(part<engine::HoldButton>(replayed, "Canvas/Gas").pressed);
    EXPECT_EQ(replayed.time().frameCount(), played.time().frameCount());
    EXPECT_DOUBLE_EQ(replayed.time().realTime(), played.time().realTime());
    EXPECT_EQ(replayed.clock().nowLocal(), played.clock().nowLocal());
    EXPECT_EQ(replayed.prefs().getString("player name"), "Ro \"bin\"");
}

TEST_F(SessionRecorderTest, TheLastSecondsAreMarkedWhereTheyBegin) {
    open();
    frames(90);
    at("Canvas/Go").getComponent<engine::Button>()->click();
    frames(30);
    // Two seconds of frames: the last second begins at the 61st frame, inside the run before the tap.
    std::string text = recorder_->textMarkingLast(1.0);
    EXPECT_TRUE(has(text,
                    "frames 1\nexpect scene desk\nframes 59\n# ---- the last 1 seconds begin here ----\n"
                    "log mark\nframes 30\nbutton Canvas/Go click\nframes 30\n"))
        << text;
    // More than the whole session: the mark stands right after the launch.
    EXPECT_TRUE(has(recorder_->textMarkingLast(60),
                    "launch\n# ---- the last 60 seconds begin here ----\nlog mark\n"));
    int status = -1;
    replay(text, status);
    EXPECT_EQ(status, 0);
}

TEST_F(SessionRecorderTest, ARecordingThatNoLongerFitsItsSceneStopsAtTheLineThatDoesNot) {
    playTheDesk();
    std::string text = recorder_->text();
    // A level designer has moved the wheel into a panel of its own: the recorded drag cannot find it.
    std::string moved = kDesk;
    const std::string wheel = R"({ "name": "Wheel", "components": [ { "type": "SteeringWheel" } ] })";
    moved.replace(moved.find(wheel), wheel.size(), R"({ "name": "Panel", "children": [ )" + wheel + " ] }");
    writeScene(moved);
    int line = 0;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        ++line;
        if (l == "wheel Canvas/Wheel drag 90") break;
    }
    testing::internal::CaptureStderr();
    int status = -1;
    replay(text, status);
    std::string error = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 2);
    EXPECT_TRUE(has(error, "line " + std::to_string(line) + ":")) << error;
    EXPECT_TRUE(has(error, "no object at \"Wheel\" below Canvas")) << error;
    EXPECT_TRUE(has(error, "wheel Canvas/Wheel drag 90")) << error;

    // A server's answer that the game, gone another way, never asked for.
    testing::internal::CaptureStderr();
    replay("remote recorded\nlaunch\nframes 2\nremote answer ok StopShowingAds false\n", status);
    error = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 2);
    EXPECT_TRUE(
        has(error,
            "line 4: the recording gives the remote settings' server an answer here, but the game has "
            "asked for none"))
        << error;
}

TEST_F(SessionRecorderTest, ARealServersAnswersAreWrittenDownAndGivenBackOnReplay) {
    // The real start scene fetches its remote settings from a server on this machine.
    LoopbackServer server;
    ASSERT_TRUE(server.running());
    std::ifstream defaults(std::filesystem::path(BUSLINE_CONTENT_DIR) / "remote_config.json");
    std::stringstream body;
    body << defaults.rdbuf();
    server.setConfig(body.str());
    engine::EngineConfig config;
    config.dataDir = dataDir("http");
    config.echoLog = false;
    config.remoteConfigUrl = server.url("/config");
    engine_ = std::make_unique<engine::Engine>(config);
    engine_->device().setReachabilityOverride(true);
    recorder_ = std::make_unique<engine::replay::SessionRecorder>(*engine_);
    recorder_->begin();
    engine_->launch();
    for (int i = 0; i < 20 * 60 && engine_->world().sceneName() != "loading"; ++i)
        frames(1);
    ASSERT_EQ(engine_->world().sceneName(), "loading");
    std::string text = recorder_->text();
    SCOPED_TRACE(text);
    EXPECT_TRUE(has(text, "remote recorded\n"));
    EXPECT_TRUE(has(text, "\nremote answer ok ")) << "the server's answer, before the frame it arrived in";

    // The server is gone; the replay does not need it.
    std::vector<std::string> playedLog;
    for (auto& l : engine_->log().lines())
        playedLog.push_back(l.text);
    recorder_.reset();
    engine_.reset();
    runner::Runner::Options options;
    options.engine.dataDir = dataDir("http-replayed");
    options.remoteConfigUrl = LoopbackServer::unreachableUrl();
    options.echoLog = false;
    runner::Runner r(options);
    EXPECT_EQ(r.runText(text, "recording"), 0);
    EXPECT_EQ(r.engine().world().sceneName(), "loading");
    std::vector<std::string> replayedLog;
    for (auto& l : r.engine().log().lines())
        replayedLog.push_back(l.text);
    EXPECT_EQ(replayedLog, playedLog);
}

TEST(RecordingTokens, NumbersAndTextsReadBackExactly) {
    for (double d : {0.0, 1.0 / 60.0, 0.1, 640.0, -3.0, 1e-7, 123456.789, 2.5e20})
        EXPECT_EQ(std::strtod(engine::replay::exact(d).c_str(), nullptr), d) << engine::replay::exact(d);
    for (float f : {0.0f, 0.3f, -0.25f, 640.0f, 1.4384227f, 1e-9f, 3.0e9f})
        EXPECT_EQ(std::strtof(engine::replay::exact(f).c_str(), nullptr), f) << engine::replay::exact(f);
    EXPECT_EQ(engine::replay::exact(640.0f), "640");
    struct Case {
        const char* text;
        const char* written;
    };
    for (Case c : {Case{"Canvas/Back", "Canvas/Back"}, Case{"gameplay 8", "\"gameplay 8\""}, Case{"", "\"\""},
                   Case{"#2", "\"#2\""}, Case{"say \"hi\" \\o/", "\"say \\\"hi\\\" \\\\o/\""}}) {
        EXPECT_EQ(engine::replay::token(c.text), c.written);
        runner::Line line = runner::tokenize("x " + engine::replay::token(c.text), 1);
        ASSERT_EQ(line.tokens.size(), 2u) << c.text;
        EXPECT_EQ(line.tokens[1], c.text);
    }
}

}  // namespace
}  // namespace test
