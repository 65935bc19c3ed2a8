// busline: the game in a window, or headless with an automation scenario or the built-in demo.
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/runner/monkey.h"
#include "app/runner/runner.h"
#include "engine/platform/content_location.h"
#include "game/game_types.h"

#if BUSLINE_HAS_WINDOW
#include "engine/replay/session_recorder.h"
#include "engine/window/window_app.h"
#endif

namespace {

// Turns the command line into one run of the game and its exit status. main parses the arguments
// into an Args, replaces the content folder in it with the one found on disk, and hands the result
// to runHeadless or runWindow, which both build their engine settings through configFor. Parsing
// settles the mode and refuses options that exclude each other, so the run functions do not check
// for that again. Bad arguments and content that cannot be located end the process with status 2
// before an engine is built, while standard exceptions from a run are turned into a status inside
// the run function.
const char* kUsage =
    "Usage: busline [options]\n"
    "\n"
    "Busline, a bus-driving game. Without options it opens the game in a window.\n"
    "\n"
    "  --headless              run without a window (needs --scenario or --demo)\n"
    "  --scenario FILE         run an automation scenario and exit with its status\n"
    "                          (0 all passed, 1 an expectation failed, 2 it could not run)\n"
    "  --demo                  play the built-in demo play-through\n"
    "  --monkey SEED           play a random session from SEED, checking the game after every step;\n"
    "                          a failing session is written as a scenario (exit status 1)\n"
    "  --steps N               ... of N steps (default 1000)\n"
    "  --monkey-out DIR        ... into DIR (default: the current folder)\n"
    "  --data-dir DIR          keep the game's data (preferences, reports) in DIR\n"
    "                          (default: $XDG_DATA_HOME/busline)\n"
    "  --content DIR           play the content (scenes, assets, sounds) in DIR\n"
    "  --offline               behave as if the device had no internet connection\n"
    "  --remote-config URL     fetch the remote settings from URL (http or https)\n"
    "  --screenshot FILE       window: write a PNG of the game to FILE ...\n"
    "  --after SECONDS         ... after SECONDS of simulated time, then exit\n"
    "  --record FILE           window: record the session as a scenario in FILE, which\n"
    "                          'busline --headless --scenario FILE' replays (F11 in the\n"
    "                          game saves the last 60 seconds beside the screenshots)\n"
    "  --help                  show this help\n"
    "  --version               show the version\n"
    "\n"
    "The game's content is looked for in this order: the folder given with --content;\n"
    "the folder in the environment variable BUSLINE_CONTENT; the source tree's content\n"
    "when the game runs from its build folder (named by the file busline-content\n"
    "there); PREFIX/share/busline when the game is installed as PREFIX/bin/busline.\n"
    "The player's data stays in the data folder; the content is only read.\n";

// Filled by parse. An empty string stands for an option that was not given, and main later
// overwrites contentDir with the folder it found, so the run functions see the resolved path there
// and not the raw option.
struct Args {
    bool headless = false;
    bool demo = false;
    std::string scenario;
    // Optional rather than a plain number because 0 is a valid seed: `--monkey 0` has to start a
    // session, so no number is free to mean "not asked for".
    std::optional<std::uint64_t> monkeySeed;
    int monkeySteps = 1000;
    std::string monkeyOut = ".";
    // When this is empty the folder depends on the mode: the demo and monkey sessions choose their
    // own in runHeadless, and the other runs keep the default of EngineConfig.
    std::string dataDir;
    std::string contentDir;
    bool offline = false;
    std::string remoteConfigUrl;
    std::string screenshot;
    double after = 0;
    std::string record;
};

// Callers rely on this not returning: the code after a failed check goes on as if the value were
// good. Status 2 is the same one a scenario that could not run gives.
[[noreturn]] void usageError(const std::string& message) {
    std::fprintf(stderr, "busline: %s\nTry 'busline --help'.\n", message.c_str());
    std::exit(2);
}

std::uint64_t wholeNumber(const std::string& option, const std::string& v) {
    char* end = nullptr;
    errno = 0;
    unsigned long long n = std::strtoull(v.c_str(), &end, 10);
    // strtoull accepts a minus sign and wraps the result, so "-1" would come out as
    // 18446744073709551615 without the check of the first character. An empty text leaves the end
    // pointer on the terminator and needs its own test, "12x" is caught because parsing stops at
    // the x, and ERANGE catches numbers beyond 64 bits, which is why errno is cleared first.
    if (v.empty() || v[0] == '-' || !end || *end || errno == ERANGE)
        usageError(option + " needs a whole number, not \"" + v + "\"");
    return n;
}

Args parse(int argc, char** argv) {
    Args a;
    std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument and moves the loop past it, so it is not read again as an
        // option. An argument that begins with two dashes counts as the next option: `--scenario
        // --offline` stops with "--scenario needs a value". The reference arg still names the
        // option after the index has moved, so messages built later quote the right word.
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) usageError(arg + " needs a value");
            return args[++i];
        };
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        } else if (arg == "--version") {
            std::printf("busline %s\n", BUSLINE_VERSION);
            std::exit(0);
        } else if (arg == "--headless") {
            a.headless = true;
        } else if (arg == "--demo") {
            a.demo = true;
        } else if (arg == "--monkey") {
            a.monkeySeed = wholeNumber(arg, value());
        } else if (arg == "--steps") {
            std::uint64_t n = wholeNumber(arg, value());
            // The range is checked on the 64-bit number, before the cast, so a huge value cannot
            // be cut down to an int that looks valid.
            if (n < 1 || n > 10000000) usageError("--steps needs a number of steps from 1 to 10000000");
            a.monkeySteps = static_cast<int>(n);
        } else if (arg == "--monkey-out") {
            a.monkeyOut = value();
        } else if (arg == "--scenario") {
            a.scenario = value();
        } else if (arg == "--data-dir") {
            a.dataDir = value();
        } else if (arg == "--content") {
            a.contentDir = value();
        } else if (arg == "--offline") {
            a.offline = true;
        } else if (arg == "--remote-config") {
            a.remoteConfigUrl = value();
            if (a.remoteConfigUrl.rfind("http://", 0) != 0 && a.remoteConfigUrl.rfind("https://", 0) != 0)
                usageError("--remote-config needs an http or https address, not \"" + a.remoteConfigUrl +
                           "\"");
        } else if (arg == "--screenshot") {
            a.screenshot = value();
        } else if (arg == "--record") {
            a.record = value();
        } else if (arg == "--after") {
            std::string v = value();
            char* end = nullptr;
            a.after = std::strtod(v.c_str(), &end);
            if (!end || *end || a.after < 0)
                usageError("--after needs a number of seconds, not \"" + v + "\"");
        } else {
            usageError("unknown option \"" + arg + "\"");
        }
    }
    // The three conditions are added as 0 or 1: `--demo --monkey 7` gives 0 + 1 + 1 = 2 and is
    // refused, while a single mode gives 1 and passes.
    if (!a.scenario.empty() + a.demo + a.monkeySeed.has_value() > 1)
        usageError("--scenario, --demo and --monkey exclude each other");
    // Naming a mode is enough to run without a window, so `--demo` alone works. This has to come
    // before the checks below, which then also refuse `--demo --screenshot FILE`, although
    // `--headless` was never written.
    if ((!a.scenario.empty() || a.demo || a.monkeySeed) && !a.headless) a.headless = true;
    if (a.headless && a.scenario.empty() && !a.demo && !a.monkeySeed)
        usageError("--headless needs --scenario FILE, --demo or --monkey SEED");
    if (a.headless && !a.screenshot.empty()) usageError("--screenshot needs the window (drop --headless)");
    if (a.headless && !a.record.empty()) usageError("--record needs the window (drop --headless)");
    return a;
}

// Folders are copied only when they are set, so that an empty option does not wipe out a default
// that EngineConfig brings with it.
engine::EngineConfig configFor(const Args& a) {
    engine::EngineConfig config;
    if (!a.dataDir.empty()) config.dataDir = a.dataDir;
    if (!a.contentDir.empty()) config.contentDir = a.contentDir;
    config.offline = a.offline;
    config.remoteConfigUrl = a.remoteConfigUrl;
    return config;
}

// The status is the one runFile returns for a scenario or the demo, 0 or 1 for a monkey session,
// and 2 when a standard exception ends the run.
int runHeadless(const Args& a) {
    runner::Runner::Options options;
    options.engine = configFor(a);
    // The demo plays a first launch from an empty store: it keeps a store of its own, so the player's
    // coins and unlocked levels are never touched by it.
    if (a.demo && a.dataDir.empty()) options.engine.dataDir = engine::Engine::defaultDataDir() / "demo";
    options.offline = a.offline;
    options.remoteConfigUrl = a.remoteConfigUrl;
    try {
        // Without `--data-dir` the session's folder name carries both the seed and the process id,
        // for example busline-monkey-7-4321 for seed 7 in process 4321, so two runs of the same
        // seed at the same time do not share a store.
        if (a.monkeySeed) {
            // A session of its own in a data folder of its own, so the player's store is never touched.
            if (a.dataDir.empty())
                options.engine.dataDir =
                    std::filesystem::temp_directory_path() /
                    ("busline-monkey-" + std::to_string(*a.monkeySeed) + "-" + std::to_string(::getpid()));
            runner::MonkeyOptions m;
            m.seed = *a.monkeySeed;
            m.steps = a.monkeySteps;
            m.outDir = a.monkeyOut;
            runner::MonkeyReport report = runner::runMonkey(options, m);
            // The test matches the one that chose the temporary folder above: a folder the user
            // named with `--data-dir` is kept, and only the one made up here is deleted.
            if (a.dataDir.empty()) std::filesystem::remove_all(options.engine.dataDir);
            return report.finding.empty() ? 0 : 1;
        }
        runner::Runner r(options);
        // The demo is an ordinary scenario file inside the content folder, so `--content` also
        // decides which demo is played. The path is complete here because main has already
        // resolved contentDir.
        if (a.demo) return r.runFile((options.engine.contentDir / "demo" / "demo.scn").string());
        return r.runFile(a.scenario);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "busline: %s\n", e.what());
        return 2;
    }
}

// Start-up follows a fixed order: types are registered before the engine is built, and the log
// file and the recorder are attached before launch, so that both catch what the launch does. The
// recorder is declared after the engine it refers to and is therefore destroyed before it.
int runWindow(const Args& a) {
#if BUSLINE_HAS_WINDOW
    if (!engine::window::displayAvailable()) {
        std::fprintf(stderr, "busline: no display to open a window on; try 'busline --headless --demo'\n");
        return 2;
    }
    try {
        game::registerGameTypes();
        engine::EngineConfig config = configFor(a);
        config.headless = false;
        engine::Engine engine(config);
        engine.device().setLaunchBrowser(true);
        // A player has no terminal to read: the log also goes to a file in the data folder, beginning with
        // what start-up wrote before the file could be opened (a damaged preference store moved aside).
        auto logFile = std::make_shared<std::ofstream>(engine.prefs().file().parent_path() / "busline.log",
                                                       std::ios::app);
        // The sink holds the file through a shared pointer, so the stream stays open for as long
        // as the sink exists. The file is opened for appending, and each new session adds to the
        // lines of earlier ones.
        engine.log().addSink(
            [logFile](const engine::Log::Line& line) {
                *logFile << engine::Log::format(line) << '\n';
                // Each line is pushed out at once, so that the file still holds the last messages
                // if the process ends abruptly.
                logFile->flush();
            },
            true);
        // Every window session is recorded in memory from its launch (F11 saves it); --record also writes
        // it to a file as it goes.
        engine::replay::SessionRecorder recorder(engine);
        recorder.begin();
        // streamTo is called only when `--record` was given. If it fails, the program stops before
        // the launch instead of letting the player go through a session that is not being written.
        if (std::string error; !a.record.empty() && !recorder.streamTo(a.record, error)) {
            std::fprintf(stderr, "busline: %s\n", error.c_str());
            return 2;
        }
        engine.launch();
        engine::window::Options options;
        options.screenshotFile = a.screenshot;
        options.screenshotAfter = a.after;
        options.recorder = &recorder;
        int status = engine::window::run(engine, options);
        recorder.finish();
        return status;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "busline: %s\n", e.what());
        return 1;
    }
#else
    (void)a;
    std::fprintf(stderr,
                 "busline: this build has no window support (SDL2 was not found); use --headless --demo\n");
    return 2;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    Args args = parse(argc, argv);
    try {
        // Runs for both modes, after parse, so `--help` and `--version` work even where no content
        // can be found. An empty contentDir means that no folder was named on the command line.
        args.contentDir = engine::locateContent(engine::currentContentPlaces(args.contentDir)).string();
    } catch (const engine::ContentError& e) {
        std::fprintf(stderr, "busline: %s\n", e.what());
        return 2;
    }
    return args.headless ? runHeadless(args) : runWindow(args);
}
