// The runner's commands for the second scene and for whole play-throughs:
//   second LEVEL [bus N]   start second-scene level index LEVEL (0 to 9) as the level list would: the level
//                          index, "Sound" 0 with the volume 0, the bus (N, or the one chosen in this run,
//                          or bus 1), then load "gameplay 8" now
//   say "TEXT"             print a line of narration between the game's log lines (demos)
//   summary                print the player's progress: coins, buses owned and the levels unlocked
//   autosteer TARGET along PATH [speed KMH] | autosteer off
//                          keeps the vehicle TARGET on the path whose waypoints are the children of PATH
//                          (in order), as a driver would: it steers towards a point a little ahead on
//                          the path and takes the foot off the gas (braking if need be) above KMH (35 by
//                          default) and before sharp corners. The gas itself is the `drive` command's.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "app/runner/runner.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/physics/vehicle_controller.h"
#include "game/core/bus_table.h"
#include "game/core/coins.h"
#include "game/core/prefs_keys.h"
#include "game/menus/LevelSelection.h"
#include "game/menus/mainmanu.h"

namespace runner {

namespace {

void startSecondLevel(Runner& r, const Line& line) {
    const char* usage = "write: second LEVEL [bus N]";
    if (line.tokens.size() != 2 && line.tokens.size() != 4) Runner::syntax(line, usage);
    int level = Runner::toInt(line, line.tokens[1]);
    if (level < 0 || level > 9)
        Runner::syntax(line, "a second-scene level index is 0 to 9, not " + line.tokens[1]);
    int bus = game::mainmanu::forbus >= 1 && game::mainmanu::forbus <= 5 ? game::mainmanu::forbus : 1;
    if (line.tokens.size() == 4) {
        if (line.tokens[2] != "bus") Runner::syntax(line, usage);
        bus = Runner::toInt(line, line.tokens[3]);
        if (bus < 1 || bus > 5) Runner::syntax(line, "a bus number is 1 to 5, not " + line.tokens[3]);
    }
    game::mainmanu::forbus = bus;
    game::LevelSelection::Levelno = level;
    // The level list mutes the game while it loads the scene; the scene's own start turns it up again.
    game::keys::secondSceneSound.write(r.engine().prefs(), 0);
    r.engine().audio().setVolume(0);
    r.engine().loadSceneNow("gameplay 8");
}

void say(Runner&, const Line& line) {
    if (line.tokens.size() != 2) Runner::syntax(line, "write: say \"TEXT\"");
    std::printf("== %s\n", line.tokens[1].c_str());
    std::fflush(stdout);
}

// A list of level numbers ("1, 2, 5"), or "none".
std::string listOf(const std::vector<int>& numbers) {
    if (numbers.empty()) return "none";
    std::string out;
    for (int n : numbers)
        out += (out.empty() ? "" : ", ") + std::to_string(n);
    return out;
}

// What the player has earned so far, read from the preference store as the menus read it: a pick or
// parking level is open when it is the first or its predecessor has been completed; second-scene levels
// are listed by number (index + 1) once completed.
void summary(Runner& r, const Line& line) {
    if (line.tokens.size() != 1) Runner::syntax(line, "write: summary");
    auto& prefs = r.engine().prefs();
    auto open = [&](const game::IntKeyFamily& flags) {
        std::vector<int> levels{1};
        for (int n = 1; n < 10; ++n)
            if (flags.read(prefs, n) == 1) levels.push_back(n + 1);
        return levels;
    };
    std::vector<int> buses;
    for (const game::Bus& bus : game::buses())
        if (game::owned(prefs, bus)) buses.push_back(bus.number);
    std::vector<int> second;
    for (int l = 0; l < 10; ++l)
        if (game::keys::secondLevelDone.read(prefs, l) == 1) second.push_back(l + 1);
    std::string name = game::keys::playerName.read(prefs);
    std::printf("== summary: player \"%s\", %d coins\n", name.c_str(), game::coins(prefs));
    std::printf("== summary: buses owned: %s\n", listOf(buses).c_str());
    std::printf("== summary: pick levels unlocked: %s\n", listOf(open(game::keys::pickLevelDone)).c_str());
    std::printf("== summary: parking levels unlocked: %s\n",
                listOf(open(game::keys::parkingLevelDone)).c_str());
    std::printf("== summary: second-scene levels completed: %s\n", listOf(second).c_str());
    std::fflush(stdout);
}

// ---- autosteer ----

struct Autosteer {
    engine::Ref<engine::SceneObject> vehicle;
    std::vector<engine::Ref<engine::SceneObject>> path;
    std::size_t segment = 0;  // the path segment the vehicle is on
    float cruiseKmh = 35;
    bool on = false;
    bool hooked = false;
};

constexpr float kCornerKmh = 18;       // speed for a sharp corner
constexpr float kCornerAngle = 0.5f;   // radians: a turn sharper than this is a corner
constexpr float kSlowDownMetres = 45;  // start slowing this far before a corner
constexpr float kMinLookahead = 7;     // metres ahead on the path that the driver aims at
constexpr float kLookaheadSeconds = 0.9f;

glm::vec2 ground(const engine::SceneObject& o) {
    glm::vec3 p = o.transform().position();
    return {p.x, p.z};
}

// The point `distance` metres along the path from `from` on segment `segment`, carried on past the end.
glm::vec2 ahead(const std::vector<glm::vec2>& pts, std::size_t segment, glm::vec2 from, float distance) {
    for (std::size_t i = segment; i + 1 < pts.size(); ++i) {
        float left = glm::length(pts[i + 1] - from);
        if (distance <= left || i + 2 == pts.size())
            return from + glm::normalize(pts[i + 1] - pts[i]) * distance;
        distance -= left;
        from = pts[i + 1];
    }
    return from;
}

// Runs at the start of a frame, after the runner's own inputs for the frame have been set.
void steerStep(Runner& r) {
    auto& s = r.state<Autosteer>();
    engine::SceneObject* vehicle = s.vehicle.get();
    if (!s.on || !vehicle) return;
    auto* controller = vehicle->getComponent<engine::VehicleController>();
    std::vector<glm::vec2> pts;
    for (auto& w : s.path)
        if (auto* o = w.get()) pts.push_back(ground(*o));
    if (!controller || pts.size() < 2) return;

    glm::vec2 p = ground(*vehicle);
    // Move on to the next segment once the vehicle has passed the end of this one.
    auto along = [&](std::size_t i) {
        glm::vec2 d = pts[i + 1] - pts[i];
        return glm::dot(p - pts[i], d) / glm::dot(d, d);
    };
    s.segment = std::min(s.segment, pts.size() - 2);
    while (s.segment + 2 < pts.size() && along(s.segment) >= 1.0f)
        ++s.segment;
    glm::vec2 a = pts[s.segment], b = pts[s.segment + 1];
    float t = std::clamp(along(s.segment), 0.0f, 1.0f);
    glm::vec2 closest = a + (b - a) * t;

    float kmh = controller->forwardSpeedKmh();
    float lookahead = std::max(kMinLookahead, kLookaheadSeconds * kmh / 3.6f);
    glm::vec2 target = ahead(pts, s.segment, closest, lookahead);
    glm::vec3 f3 = vehicle->transform().forward();
    glm::vec2 forward = glm::normalize(glm::vec2(f3.x, f3.z));
    glm::vec2 right(-forward.y, forward.x);
    glm::vec2 to = target - p;
    float angle = std::atan2(glm::dot(to, right), glm::dot(to, forward));
    float maxSteer = controller->maxSteerAngle * 3.14159265f / 180.0f;
    auto& drive = r.engine().input().drive();
    drive.steer = std::clamp(angle / std::max(maxSteer, 0.1f), -1.0f, 1.0f);

    // Slow down before a sharp corner, and never go faster than the cruising speed.
    float limit = s.cruiseKmh;
    if (s.segment + 2 < pts.size()) {
        glm::vec2 next = pts[s.segment + 2] - b;
        float turn =
            std::acos(std::clamp(glm::dot(glm::normalize(b - a), glm::normalize(next)), -1.0f, 1.0f));
        if (turn > kCornerAngle && glm::length(b - p) < kSlowDownMetres) limit = std::min(limit, kCornerKmh);
    }
    if (kmh > limit) {
        drive.throttle = 0;
        if (kmh > limit + 4) drive.brake = std::max(drive.brake, 0.4f);
    }
}

void autosteer(Runner& r, const Line& line) {
    const char* usage = "write: autosteer TARGET along PATH [speed KMH] | autosteer off";
    auto& s = r.state<Autosteer>();
    if (line.tokens.size() == 2 && line.tokens[1] == "off") {
        s.on = false;
        r.engine().input().drive().steer = 0;
        return;
    }
    if ((line.tokens.size() != 4 && line.tokens.size() != 6) || line.tokens[2] != "along")
        Runner::syntax(line, usage);
    engine::SceneObject& vehicle = r.object(line, line.tokens[1]);
    if (!vehicle.getComponent<engine::VehicleController>())
        Runner::syntax(line, vehicle.path() + " has no VehicleController to steer");
    engine::SceneObject& path = r.object(line, line.tokens[3]);
    if (path.children().size() < 2)
        Runner::syntax(line, path.path() + " needs at least two waypoints (children)");
    s.cruiseKmh = 35;
    if (line.tokens.size() == 6) {
        if (line.tokens[4] != "speed") Runner::syntax(line, usage);
        s.cruiseKmh = static_cast<float>(Runner::toNumber(line, line.tokens[5]));
        if (s.cruiseKmh <= 0) Runner::syntax(line, "a cruising speed is more than 0 km/h");
    }
    s.vehicle = &vehicle;
    s.path.clear();
    for (auto& w : path.children())
        s.path.emplace_back(w.get());
    s.segment = 0;
    s.on = true;
    if (!s.hooked) {
        s.hooked = true;
        // Posted work runs at the first step of the frame, after every hook has set the frame's inputs.
        r.addFrameHook([&r] {
            if (r.state<Autosteer>().on) r.engine().post([&r] { steerStep(r); });
        });
    }
}

}  // namespace

void installGameCommands(Runner& runner) {
    runner.addCommand("second", startSecondLevel);
    runner.addCommand("say", say);
    runner.addCommand("summary", summary);
    runner.addCommand("autosteer", autosteer);
}

}  // namespace runner
