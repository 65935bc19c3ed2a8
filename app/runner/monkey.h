// Random play: a legal random session from a seed, played through the runner as a player could play it.
// Each step picks among what the player has on the current screen (a reachable button, the pedals and the
// steering, following the level's route part of the time, leaving the app and coming back, the network,
// the advertising network's fill and show failures, waiting) and is written as ordinary scenario lines.
// After every step and frame the session is checked: no stop of game time that nothing on screen explains,
// no bus held for over 30 s of game time in a driving scene without a pause, stop, toll, door or closing
// sequence, coins never negative and changed only by the game's rules, no unlocked level or bought bus
// lost, no error line outside the known ones, no runner error. A failing session is shrunk to the steps
// that still show the fault and written out as a scenario that replays it. With BUSLINE_MONKEY_TRACE set
// in the environment every line is printed as it runs, with the scene it ran in.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/runner/runner.h"

namespace runner {

struct MonkeyOptions {
    std::uint64_t seed = 1;
    int steps = 1000;
    std::filesystem::path outDir = ".";  // where a failing session's scenario goes
    int shrinkRuns = 40;                 // replays spent on shrinking a failing session
};

struct MonkeyReport {
    int steps = 0;
    double gameSeconds = 0;
    double realSeconds = 0;
    std::map<std::string, int> reached;  // sequences and moments reached: "stop", "toll", "finish" ...
    std::string finding;                 // empty: the session held
    std::filesystem::path scenario;      // the written scenario of a failing session
};

// Plays one session; `options.engine.dataDir` is the session's data folder (replays use folders beside
// it). Prints one summary line, "== monkey: ...", and returns the report.
MonkeyReport runMonkey(const Runner::Options& runnerOptions, const MonkeyOptions& options);

// The same checks, shrinking and writing for a session given as steps (each a few scenario lines), as
// when a session found by a player is looked at again.
MonkeyReport checkSession(const Runner::Options& runnerOptions, const MonkeyOptions& options,
                          const std::vector<std::vector<std::string>>& steps);

}  // namespace runner
