#include "app/runner/monkey.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <set>

#include "app/runner/screen_listing.h"
#include "engine/ads/ad_network.h"
#include "engine/core/scene_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/vehicle_controller.h"
#include "game/core/prefs_keys.h"
#include "game/route/gameplay.h"

namespace runner {

namespace {

using Step = std::vector<std::string>;

// Every session starts the same way: a fixed frame step (physics keeps its own), a phone with enough memory
// for adverts, a fixed local time (the daily reward depends on it) and a first launch.
const Step kOpening = {"step 0.0333333", "device memory 4096", "clock set 2026-06-01T10:00:00",
                       "launch fresh"};

constexpr double kHeldBusLimit = 30.0;  // seconds of game time

// Error lines the game writes on purpose: adverts that do not load or open, remote settings that cannot be
// fetched and a consent step that cannot ask (offline), and the start-up hand-over.
const char* const kKnownErrors[] = {
    "LoadingScene",
    "remote configuration: the fetch failed: ",
    "Retrieval hasn't finished.",
    "FetchComplete was unsuccessful",
    "Network error: the device has no internet connection.",  // the consent step, offline
    "fail to load banner: ",
    "Rewarded ad failed to load an ad with error : ",
    "rewarded interstitial ad failed to load an ad with error : ",
    "Rewarded ad failed to open full screen content with error : ",
    "Rewarded interstitial ad failed to open full screen content with error : ",
};

// A preference key that only ever goes up: an unlock flag or a bought bus.
struct KeptKey {
    game::IntKeyFamily family;
    int number;
    std::string name() const { return family.name(number); }
    int read(const engine::PreferenceStore& prefs) const { return family.read(prefs, number); }
};

// Pick and parking flags are written for levels 1 to 10, the second scene's for level indices 0 to 9.
std::vector<KeptKey> keptKeys() {
    std::vector<KeptKey> keys;
    for (int n = 1; n <= game::keys::pickLevelDone.last; ++n) {
        keys.push_back({game::keys::pickLevelDone, n});
        keys.push_back({game::keys::parkingLevelDone, n});
    }
    for (int l = game::keys::secondLevelDone.first; l <= game::keys::secondLevelDone.last; ++l)
        keys.push_back({game::keys::secondLevelDone, l});
    for (int k = game::keys::ownedBus.first; k <= game::keys::ownedBus.last; ++k)
        keys.push_back({game::keys::ownedBus, k});
    return keys;
}

// One coin change the game's rules allow: the welcome bonus, a reward object, a daily reward (250 for
// each claim so far), a toll, a bus.
bool allowedCoinChange(long long d) {
    if (d == 400 || d == 500 || d == -100) return true;
    if (d == -1000 || d == -2000 || d == -3500 || d == -5000) return true;
    return d > 0 && d % 250 == 0;
}

bool allowedInOneFrame(long long d) {
    if (allowedCoinChange(d)) return true;
    // Two things in one frame (two fingers, a reward object shown while a toll is paid).
    for (long long a : {400LL, 500LL, -100LL, 250LL, -1000LL, -2000LL, -3500LL, -5000LL})
        if (allowedCoinChange(d - a)) return true;
    return false;
}

struct Finding {
    std::string kind;         // "freeze", "error", "coins", "unlock", "held bus", "runner"
    std::string detail;       // for people
    std::string expectation;  // the scenario line that fails when the fault recurs
    bool empty() const { return kind.empty(); }
    bool same(const Finding& o) const { return kind == o.kind && expectation == o.expectation; }
};

// A text as a scenario writes it, always in quotes.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

bool shown(engine::World& world, const std::string& path) {
    engine::SceneObject* o = world.find(path);
    return o && o->activeInHierarchy();
}

bool drivingScene(const std::string& scene) {
    return scene == "gameplay" || scene == "gameplay 8";
}

// What explains a held bus in each driving scene: its pause, stop, toll and closing panels and covers.
const std::vector<std::string>& heldReasons(const std::string& scene) {
    static const std::vector<std::string> route = {"PanelsCanvas/TollPanel", "CoversCanvas/TollAdPanel",
                                                   "CoversCanvas/CrossingAdPanel"};
    static const std::vector<std::string> second = {
        "Canvas/PausePanel", "Canvas/AdCover",  "Canvas/TollPanel",     "Canvas/TollCover",
        "Canvas/StopCover",  "Canvas/HUD/Door", "Canvas/CompletePanel", "Canvas/LoadingPanel"};
    return scene == "gameplay" ? route : second;
}

// The moments a session reaches, counted as they begin.
struct Moment {
    const char* name;
    const char* scene;
    const char* path;
};
const Moment kMoments[] = {
    {"toll", "gameplay", "PanelsCanvas/TollPanel"},
    {"crossing", "gameplay", "CoversCanvas/CrossingAdPanel"},
    {"finish", "gameplay", "PanelsCanvas/PickCompletePanel"},
    {"bay", "gameplay", "PanelsCanvas/ParkingCompletePanel"},
    {"parking fail", "gameplay", "PanelsCanvas/ParkingFailPanel"},
    {"pause", "gameplay", "PanelsCanvas/PausePanel"},
    {"stop", "gameplay 8", "Canvas/StopCover"},
    {"toll", "gameplay 8", "Canvas/TollPanel"},
    {"finish", "gameplay 8", "Canvas/CompletePanel"},
    {"pause", "gameplay 8", "Canvas/PausePanel"},
    {"offline", "", "AdsManager/Canvas/InternetPanel"},
    {"no advert", "", "AdsManager/Canvas/NoAdPanel"},
};

// ---- the checks ----

class Watch {
public:
    explicit Watch(Runner& r) : r_(r), kept_(keptKeys()) {
        r.addFrameHook([this] { frame(); });
    }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    // After each step: the log, and the keys that only go up.
    void afterStep() {
        checkCoins(r_.engine());
        checkLog();
        checkKept();
        if (r_.failedCount() > failedBefore_) tapFailed_ = true;
    }
    const Finding& finding() const { return finding_; }
    bool tapFailed() const { return tapFailed_; }
    double gameSeconds() const { return gameSeconds_; }
    std::map<std::string, int>& reached() { return reached_; }

private:
    void found(std::string kind, std::string detail, std::string expectation) {
        if (finding_.empty()) finding_ = {std::move(kind), std::move(detail), std::move(expectation)};
    }

    // Before every frame, so after the one before.
    void frame() {
        engine::Engine& e = r_.engine();
        gameSeconds_ += e.time().delta();
        checkOwnScale(e);
        checkCoins(e);
        checkHeldBus(e);
        if (++frames_ % 3 == 0) countMoments(e);
    }

    // The engine breaks holds that nothing explains; the game's own scale must never stop the game at all.
    void checkOwnScale(engine::Engine& e) {
        ownStopped_ = e.time().ownScale() == 0 ? ownStopped_ + e.time().realDelta() : 0;
        if (ownStopped_ > engine::TimeHolds::kDeadEndSeconds)
            found("freeze", "the game's own time scale has been 0 for 30 s", "expect timescale 1");
    }

    void checkCoins(engine::Engine& e) {
        long long now = game::keys::coins.read(e.prefs());
        std::string expect = "expect pref " + std::string(game::keys::coins.name) + " ";
        if (now < 0) found("coins", "the coin balance is " + std::to_string(now), expect + ">-1");
        if (coins_ && now != *coins_ && !allowedInOneFrame(now - *coins_))
            found("coins",
                  "the coin balance changed from " + std::to_string(*coins_) + " to " + std::to_string(now),
                  expect + std::to_string(*coins_));
        coins_ = now;
    }

    void checkHeldBus(engine::Engine& e) {
        const std::string& scene = e.world().sceneName();
        engine::SceneObject* bus = drivingScene(scene) ? e.world().find("Bus") : nullptr;
        auto* body = bus ? bus->getComponent<engine::Rigidbody>() : nullptr;
        if (!body || !body->isKinematic() || explainedHold(e, scene)) {
            held_ = 0;
            return;
        }
        held_ += e.time().delta();
        if (held_ > kHeldBusLimit)
            found("held bus",
                  "the bus has been held for over 30 s of game time with no pause, stop, toll or door",
                  "expect prop Bus Rigidbody.kinematic false");
    }

    bool explainedHold(engine::Engine& e, const std::string& scene) {
        for (const auto& path : heldReasons(scene))
            if (shown(e.world(), path)) return true;
        if (scene != "gameplay") return false;
        auto* g = e.world().findComponent<game::gameplay>();
        if (!g) return false;
        auto up = [](const engine::Ref<engine::SceneObject>& o) { return o && o->activeInHierarchy(); };
        return g->door == 2 || g->ar == 1 || up(g->pausepanel) || up(g->AdvertisingPanel) ||
               up(g->NextButtonLoading) || up(g->pk_cmpltpanel) || up(g->pr_cmpltpanel) ||
               up(g->pr_failpanel);
    }

    void countMoments(engine::Engine& e) {
        const std::string& scene = e.world().sceneName();
        for (const Moment& m : kMoments) {
            bool on = (!*m.scene || scene == m.scene) && shown(e.world(), m.path);
            bool& was = momentOn_[m.path];
            if (on && !was) ++reached_[m.name];
            was = on;
        }
        if (scene == "gameplay")
            if (auto* g = e.world().findComponent<game::gameplay>()) {
                if (g->door == 2 && lastDoor_ != 2) ++reached_["stop"];
                lastDoor_ = g->door;
            }
        if (auto* network = e.service<engine::ads::AdNetwork>()) {
            auto showing = network->showing();
            bool on = showing.has_value();
            if (on && !advertOn_)
                ++reached_[std::string("advert ") + engine::ads::formatName(showing->format)];
            advertOn_ = on;
        }
        if (drivingScene(scene) && scene != lastScene_)
            ++reached_[scene == "gameplay" ? "route level" : "second level"];
        lastScene_ = scene;
    }

    void checkLog() {
        const auto& lines = r_.engine().log().lines();
        for (; logSeen_ < lines.size(); ++logSeen_) {
            const auto& line = lines[logSeen_];
            if (line.level != engine::Log::Level::Error) continue;
            if (line.text.find("game time stood still") != std::string::npos) {
                found("freeze", line.text, "expect nolog \"game time stood still\"");
                continue;
            }
            bool known = std::any_of(std::begin(kKnownErrors), std::end(kKnownErrors),
                                     [&](const char* k) { return line.text.rfind(k, 0) == 0; });
            if (!known) found("error", line.text, "expect nolog " + quoted(line.text.substr(0, 60)));
        }
    }

    void checkKept() {
        auto& prefs = r_.engine().prefs();
        for (const KeptKey& key : kept_) {
            int now = key.read(prefs);
            int& best = keptValue_[key.name()];
            if (now < best)
                found("unlock",
                      key.name() + " went from " + std::to_string(best) + " to " + std::to_string(now),
                      "expect pref " + key.name() + " " + std::to_string(best));
            best = std::max(best, now);
        }
        failedBefore_ = r_.failedCount();
    }

    Runner& r_;
    std::vector<KeptKey> kept_;
    std::map<std::string, int> keptValue_;
    std::optional<long long> coins_;
    double held_ = 0;
    double ownStopped_ = 0;
    double gameSeconds_ = 0;
    std::size_t logSeen_ = 0;
    std::uint64_t frames_ = 0;
    std::map<std::string, bool> momentOn_;
    int lastDoor_ = 0;
    bool advertOn_ = false;
    std::string lastScene_;
    std::map<std::string, int> reached_;
    int failedBefore_ = 0;
    bool tapFailed_ = false;
    Finding finding_;
};

// ---- the player ----

// A player tries what leads on (into a level, the engine, the door, the toll, the next level) more often
// than what leads out of the game (links, quitting) or away from play.
double tapWeight(const ScreenListing::Button& b) {
    static const std::map<std::string, double> weights = {
        {"StartLoading.Back", 4},
        {"Player_Profile.Next", 4},
        {"mainmanu.maintocar", 4},
        {"mainmanu.cartomode", 4},
        {"mainmanu.modetopick", 3},
        {"mainmanu.modetoparking", 3},
        {"mainmanu.pick2", 3},
        {"picklevellockimg.Selectlevel", 3},
        {"parkinglevelockimg.Selectlevel", 3},
        {"LevelSelection.Selectlevel", 3},
        {"gameplay.startbus", 4},
        {"gameplay.seat", 4},
        {"gameplay.upp", 2},
        {"gameplay.dooranimation", 4},
        {"toool.coin", 4},
        {"GamePlay2.enginestart", 4},
        {"player.door", 4},
        {"player.toolcash", 4},
        {"gameplay.pk_nxtlevel", 3},
        {"gameplay.pr_nxtlevel", 3},
        {"GamePlay2.Next", 3},
        {"gameplay.resume", 2},
        {"GamePlay2.Resume", 2},
        {"AdmobAdManager.AdReset", 2},
        {"AdmobAdManager.gotReward", 2},
        {"mainmanu.quitgame", 0.1},
        {"mainmanu.maintoexit", 0.3},
        {"mainmanu.Rate_Us", 0.2},
        {"mainmanu.moregames", 0.2},
        {"mainmanu.PrivacyPolicy", 0.2},
        {"StartLoading.PrivacyPolicy", 0.2},
        {"gameplay.GameAdButton", 0.2},
        {"gameplay.GameAdButton2", 0.2},
        {"GamePlay2.GameAdButton", 0.2},
        {"picklevellockimg.GameAdButton", 0.2},
        {"gameplay.pause", 0.6},
        {"GamePlay2.Pause", 0.6},
        {"gameplay.gametomain", 0.4},
        {"GamePlay2.Home", 0.4},
        {"gameplay.restart", 0.4},
        {"GamePlay2.Restart", 0.4},
    };
    double w = 1;
    for (const auto& action : b.actions) {
        auto it = weights.find(action.substr(0, action.find(' ')));
        if (it != weights.end()) w = std::max(w == 1 ? 0.0 : w, it->second);
    }
    return w;
}

class Player {
public:
    explicit Player(std::uint64_t seed) : rng_(seed) {}

    Step next(Runner& r) {
        engine::Engine& e = r.engine();
        if (e.device().quitRequested()) return {"launch"};  // the player opens the game again
        ScreenListing screen = listScreen(r);
        const bool driving = drivingScene(screen.scene) && e.world().find("Bus");
        std::vector<std::pair<double, std::function<Step()>>> choices;
        auto offer = [&](double weight, std::function<Step()> make) {
            if (weight > 0) choices.emplace_back(weight, std::move(make));
        };

        std::vector<const ScreenListing::Button*> taps;
        for (const auto& b : screen.buttons)
            if (!b.held) taps.push_back(&b);
        if (!taps.empty()) {
            offer(driving ? 2.5 : 6.0, [&] { return Step{"tap " + targetToken(weighted(taps)->path)}; });
            offer(0.1, [&] {
                return Step{"tap " + targetToken(pick(taps)->path) + " " + targetToken(pick(taps)->path)};
            });
        }
        if (!screen.advert.empty()) offer(1.5, [] { return Step{"ads close"}; });
        if (driving) offerDriving(e, offer);
        offer(3.0, [&] { return Step{"wait " + number(uniform(0.2, 3.0))}; });
        offer(driving ? 2.0 : 0.4, [&] { return Step{"wait " + number(uniform(5.0, 20.0))}; });
        offer(0.15, [&] {
            return Step{"app background", "wait " + number(uniform(0.1, 3.0)), "app foreground"};
        });
        offer(0.15, [&] {
            return Step{"app focus off", "wait " + number(uniform(0.1, 2.0)), "app focus on"};
        });
        if (offline_)
            offer(1.0, [&] {
                offline_ = false;
                return Step{"net online"};
            });
        else
            offer(0.08, [&] {
                offline_ = true;
                return Step{"net offline"};
            });
        offer(0.05, [&] {
            fill_ = !fill_;
            return Step{fill_ ? "ads fill on" : "ads fill off"};
        });
        offer(0.05, [&] {
            showOk_ = !showOk_;
            return Step{showOk_ ? "ads show ok" : "ads show fail"};
        });
        offer(0.01, [] { return Step{"launch"}; });

        double total = 0;
        for (auto& c : choices)
            total += c.first;
        double x = uniform(0, total);
        for (auto& c : choices) {
            if (x < c.first) return c.second();
            x -= c.first;
        }
        return choices.back().second();
    }

private:
    template <class Offer>
    void offerDriving(engine::Engine& e, Offer& offer) {
        engine::SceneObject* bus = e.world().find("Bus");
        std::string route = levelRoute(e);
        bool steering = steeredBus_.get() == bus && bus;
        offer(throttle_ ? 0.2 : 1.2, [this] {
            throttle_ = true;
            return Step{"drive throttle 1"};
        });
        offer(0.3, [this] {
            throttle_ = false;
            return Step{"drive off"};
        });
        offer(0.15, [this] {
            throttle_ = false;
            return Step{"drive brake 1"};
        });
        offer(steering ? 0.05 : 0.3, [this] { return Step{"drive steer " + number(uniform(-1, 1))}; });
        if (!route.empty() && !steering)
            offer(1.5, [this, bus, route] {
                steeredBus_ = bus;
                return Step{"autosteer Bus along " + targetToken(route) + " speed 40"};
            });
        if (steering)
            offer(0.1, [this] {
                steeredBus_ = nullptr;
                return Step{"autosteer off"};
            });
    }

    // The waypoints of the level being played: the Route of the active level root.
    static std::string levelRoute(engine::Engine& e) {
        engine::SceneObject* levels = e.world().find("Levels");
        if (!levels) return {};
        for (auto& level : levels->children())
            if (level->activeInHierarchy())
                if (engine::SceneObject* route = level->findChild("Route");
                    route && route->children().size() >= 2)
                    return route->path();
        return {};
    }

    const ScreenListing::Button* weighted(const std::vector<const ScreenListing::Button*>& taps) {
        double total = 0;
        for (auto* b : taps)
            total += tapWeight(*b);
        double x = uniform(0, total);
        for (auto* b : taps) {
            if (x < tapWeight(*b)) return b;
            x -= tapWeight(*b);
        }
        return taps.back();
    }
    template <class T>
    const T& pick(const std::vector<T>& items) {
        return items[std::uniform_int_distribution<std::size_t>(0, items.size() - 1)(rng_)];
    }
    double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
    static std::string number(double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f", v);
        return buf;
    }

    std::mt19937_64 rng_;
    bool offline_ = false;
    bool fill_ = true;
    bool showOk_ = true;
    bool throttle_ = false;
    engine::Ref<engine::SceneObject> steeredBus_;
};

// ---- a session and its replays ----

struct Played {
    std::vector<Step> steps;  // the opening is not counted
    Finding finding;
    bool tapFailed = false;
    double gameSeconds = 0;
    std::map<std::string, int> reached;
};

Runner::Options quietOptions(Runner::Options o, const std::filesystem::path& dataDir) {
    o.echoLog = false;
    o.echoChecks = false;
    o.engine.dataDir = dataDir;
    return o;
}

void runStep(Runner& r, Watch& watch, const Step& step, int& lineNumber) {
    static const bool trace = std::getenv("BUSLINE_MONKEY_TRACE") != nullptr;
    for (const auto& line : step) {
        if (trace) std::printf("%s   [%s]\n", line.c_str(), r.engine().world().sceneName().c_str());
        r.runLine(line, ++lineNumber);
    }
    watch.afterStep();
}

// Plays `steps` (or, with a player, new steps up to `count`) until a finding.
Played play(const Runner::Options& options, const std::vector<Step>* given, Player* player, int count) {
    Played out;
    std::error_code ec;
    std::filesystem::remove_all(options.engine.dataDir, ec);
    Runner r(options);
    Watch watch(r);
    int lineNumber = 0;
    try {
        runStep(r, watch, kOpening, lineNumber);
        int total = given ? static_cast<int>(given->size()) : count;
        for (int i = 0; i < total && watch.finding().empty(); ++i) {
            Step step = given ? (*given)[i] : player->next(r);
            out.steps.push_back(step);
            runStep(r, watch, step, lineNumber);
        }
    } catch (const std::exception& e) {
        out.finding = {"runner", e.what(), ""};
    }
    if (out.finding.empty()) out.finding = watch.finding();
    out.tapFailed = watch.tapFailed();
    out.gameSeconds = watch.gameSeconds();
    out.reached = watch.reached();
    return out;
}

// Delta debugging over the steps: drop chunks that the fault does not need, while replays show it.
std::vector<Step> shrink(const Runner::Options& options, std::vector<Step> steps, const Finding& fault,
                         int budget) {
    auto reproduces = [&](const std::vector<Step>& candidate) {
        if (budget-- <= 0) return false;
        Played p = play(options, &candidate, nullptr, 0);
        return !p.tapFailed && p.finding.same(fault);
    };
    std::size_t chunks = 2;
    while (steps.size() >= 2 && budget > 0) {
        std::size_t size = (steps.size() + chunks - 1) / chunks;
        bool removed = false;
        for (std::size_t start = 0; start < steps.size() && budget > 0; start += size) {
            std::vector<Step> candidate(steps.begin(), steps.begin() + start);
            candidate.insert(candidate.end(), steps.begin() + std::min(steps.size(), start + size),
                             steps.end());
            if (!candidate.empty() && reproduces(candidate)) {
                steps = std::move(candidate);
                chunks = std::max<std::size_t>(chunks - 1, 2);
                removed = true;
                break;
            }
        }
        if (!removed) {
            if (size <= 1) break;
            chunks = std::min(steps.size(), chunks * 2);
        }
    }
    return steps;
}

std::filesystem::path writeScenario(const MonkeyOptions& o, const std::vector<Step>& steps,
                                    std::size_t playedSteps, const Finding& fault) {
    std::filesystem::create_directories(o.outDir);
    auto path = o.outDir / ("monkey-" + std::to_string(o.seed) + ".scn");
    std::ofstream out(path);
    out << "# Random play, seed " << o.seed << ": " << fault.kind << ": " << fault.detail << "\n";
    out << "# Shrunk from " << playedSteps << " steps to " << steps.size()
        << "; the last line fails while the fault is there.\n";
    for (const auto& line : kOpening)
        out << line << "\n";
    for (const auto& step : steps)
        for (const auto& line : step)
            out << line << "\n";
    if (!fault.expectation.empty()) out << fault.expectation << "\n";
    return path;
}

std::string reachedText(const std::map<std::string, int>& reached) {
    std::string out;
    for (const auto& [name, n] : reached)
        out += (out.empty() ? "" : ", ") + name + " " + std::to_string(n);
    return out.empty() ? "nothing" : out;
}

}  // namespace

namespace {

MonkeyReport report(const Runner::Options& runnerOptions, const MonkeyOptions& options, const Played& session,
                    std::chrono::steady_clock::time_point started) {
    MonkeyReport out;
    out.steps = static_cast<int>(session.steps.size());
    out.gameSeconds = session.gameSeconds;
    out.reached = session.reached;
    if (!session.finding.empty()) {
        out.finding = session.finding.kind + ": " + session.finding.detail;
        auto replayDir = runnerOptions.engine.dataDir;
        replayDir += "-replay";
        std::vector<Step> shrunk = shrink(quietOptions(runnerOptions, replayDir), session.steps,
                                          session.finding, options.shrinkRuns);
        out.scenario = writeScenario(options, shrunk, session.steps.size(), session.finding);
        std::error_code ec;
        std::filesystem::remove_all(replayDir, ec);
    }
    out.realSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf(
        "== monkey: seed %llu, %d steps, game time %.0f s, real time %.1f s, reached: %s; finding: %s%s\n",
        static_cast<unsigned long long>(options.seed), out.steps, out.gameSeconds, out.realSeconds,
        reachedText(out.reached).c_str(), out.finding.empty() ? "none" : out.finding.c_str(),
        out.scenario.empty() ? "" : (" (replay: " + out.scenario.string() + ")").c_str());
    std::fflush(stdout);
    return out;
}

}  // namespace

MonkeyReport runMonkey(const Runner::Options& runnerOptions, const MonkeyOptions& options) {
    auto started = std::chrono::steady_clock::now();
    Player player(options.seed);
    Played session =
        play(quietOptions(runnerOptions, runnerOptions.engine.dataDir), nullptr, &player, options.steps);
    return report(runnerOptions, options, session, started);
}

MonkeyReport checkSession(const Runner::Options& runnerOptions, const MonkeyOptions& options,
                          const std::vector<std::vector<std::string>>& steps) {
    auto started = std::chrono::steady_clock::now();
    Played session = play(quietOptions(runnerOptions, runnerOptions.engine.dataDir), &steps, nullptr, 0);
    return report(runnerOptions, options, session, started);
}

}  // namespace runner
