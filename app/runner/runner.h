// The automation runner: reads a scenario (one command per line) and drives the real game through its
// real scenes, advancing the clock frame by frame as fast as the CPU allows. Commands and expectations
// are looked up by name; each subsystem adds its own in a file of its own (see commands.h).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/core/value.h"

namespace runner {

// A line that cannot run (syntax, unknown target, scene error): the runner exits with status 2.
class ScenarioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Line {
    int number = 0;
    std::string text;                 // the whole line, for messages
    std::vector<std::string> tokens;  // quotes removed, escapes applied
    std::vector<bool> quoted;         // whether each token was written in quotes
};

// What an expectation found.
struct Check {
    bool ok = false;
    std::string actual;  // printed when it fails
};

class Runner {
public:
    using Command = std::function<void(Runner&, const Line&)>;
    // Receives the tokens after the expectation's name.
    using Expectation = std::function<Check(Runner&, const Line&, std::size_t firstArg)>;

    struct Options {
        engine::EngineConfig engine;
        bool offline = false;
        std::string remoteConfigUrl;
        bool echoLog = true;
        bool echoChecks = true;  // print every failed check (the random play mode's replays stay quiet)
    };

    explicit Runner(Options options);
    ~Runner();

    void addCommand(const std::string& name, Command command);
    void addExpectation(const std::string& name, Expectation expectation);

    // Runs a scenario; returns the exit status (0 all passed, 1 an expectation failed, 2 could not run).
    int runFile(const std::string& path);
    int runText(const std::string& text, const std::string& sourceName);
    // Runs one more line of a session that goes on (the random play mode writes its session line by
    // line). Throws ScenarioError when the line cannot run.
    void runLine(const std::string& text, int number);
    int passedCount() const { return passed_; }
    int failedCount() const { return failed_; }

    engine::Engine& engine() { return *engine_; }
    const Options& options() const { return options_; }

    // ---- helpers for commands ----
    // Advances frames of the fixed real delta (step) until `seconds` of real time have passed.
    void advanceSeconds(double seconds);
    void advanceFrames(int frames);
    void advanceFrame();
    double step() const { return step_; }
    void setStep(double s) { step_ = s; }

    // Targets: @Class.field, @Class.field[3], @Class, with /name and /#2 steps, or a bare object path.
    // Throws ScenarioError naming the line when it cannot be resolved.
    engine::SceneObject& object(const Line& line, const std::string& target);
    // The object, component or asset a target names (a field may hold any of them).
    engine::Object& thing(const Line& line, const std::string& target);
    // The one instance of a script or component class in the loaded scenes.
    engine::Component& instance(const Line& line, const std::string& className);

    // Parses number/bool/text tokens into a value; lists of numbers for vectors and colours.
    static engine::Value parseValue(const Line& line, std::size_t first, std::size_t last);
    // Compares an actual value with expected tokens: numbers within 1e-4 (or ~V/TOL, >V, <V), texts
    // exactly, references by target.
    bool matches(const Line& line, const engine::Value& actual, std::size_t firstToken);

    const Line* currentLine() const { return current_; }
    // Log expectations look at lines numbered from the mark on (numbers as Log::written counts them); the
    // log keeps those lines in memory until the mark moves on.
    std::uint64_t logMark() const { return logMark_; }
    void setLogMark(std::uint64_t mark);
    // Per-run state that subsystems keep between commands (for example the drive inputs).
    template <class T>
    T& state() {
        auto& slot = states_[typeid(T).name()];
        if (!slot) slot = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
        return *static_cast<T*>(slot.get());
    }
    // Hooks run before every frame the runner advances (inputs that hold across frames).
    void addFrameHook(std::function<void()> hook) { frameHooks_.push_back(std::move(hook)); }

    // Counts a failed check of a command (a button that could not be tapped) and prints it.
    void fail(const Line& line, const std::string& actual);

    // Limits no real scenario comes near. Beyond them a command could never finish (a wait of 1e308
    // seconds, a frame step of 1e-300 seconds) and would only look like a hung game.
    static constexpr double kMaxWaitSeconds = 3600;  // wait, waitfor ... within, advertising delays
    static constexpr double kMinStep = 0.001;        // the shortest frame: a thousand frames a second
    static constexpr int kMaxFrames = 1000000;       // frames N
    static constexpr double kMaxClockAdvance = 10 * 366 * 86400.0;  // clock advance: ten years either way

    // A whole number that fits the game's integers (32 bits); anything else is a syntax error.
    static int toInt(const Line& line, const std::string& token);
    static double toNumber(const Line& line, const std::string& token);
    // A number from lo to hi; `what` names it in the error ("a wait", "a frame step").
    static double toNumberIn(const Line& line, const std::string& token, double lo, double hi,
                             const std::string& what, const std::string& unit = "seconds");
    // Seconds of a wait: from 0 to kMaxWaitSeconds.
    static double toWait(const Line& line, const std::string& token, const std::string& what);
    [[noreturn]] static void syntax(const Line& line, const std::string& reason);

private:
    void execute(const Line& line);
    Check evaluate(const Line& line, std::size_t first);

    Options options_;
    std::unique_ptr<engine::Engine> engine_;
    std::map<std::string, Command> commands_;
    std::map<std::string, Expectation> expectations_;
    std::vector<std::function<void()>> frameHooks_;
    std::map<std::string, std::shared_ptr<void>> states_;
    double step_ = 1.0 / 60.0;
    std::uint64_t logMark_ = 0;
    int runs_ = 0;
    int passed_ = 0;
    int failed_ = 0;
    const Line* current_ = nullptr;
    // While a waitfor checks its expectation frame after frame, the instances its targets go through are
    // looked up once, and again only after a scene load, or when the one found is gone or inactive.
    bool cacheInstances_ = false;
    std::uint64_t cachedScene_ = 0;
    std::map<std::string, engine::Ref<engine::Component>> cachedInstances_;
};

// Splits a scenario line into tokens; quoted tokens keep spaces, with \" and \\ inside.
Line tokenize(const std::string& text, int number);

}  // namespace runner
