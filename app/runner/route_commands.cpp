// The runner's commands for the route scene:
//   route pick N [bus B]      start pick level N as the pick level list would: mode 1, the level number,
//   route parking N [bus B]   "picknew", the bus (B, or the one chosen in this run, or bus 1), then load
//                             "gameplay" now
//   expect placed TARGET at TARGET2 [tolerance M]
//                             TARGET stands where TARGET2 stands (within M metres, 0.25 by default) and
//                             faces the same way (within 5 degrees): start points, relocation, respawn
#include <cmath>
#include <cstdio>
#include <string>

#include <glm/geometric.hpp>

#include "app/runner/runner.h"
#include "engine/core/scene_object.h"
#include "game/core/prefs_keys.h"
#include "game/core/route_mode.h"
#include "game/menus/mainmanu.h"
#include "game/menus/parkinglevelockimg.h"
#include "game/menus/picklevellockimg.h"

namespace runner {

namespace {

constexpr double kDefaultTolerance = 0.25;  // metres: a released bus settles a little on its wheels
constexpr double kHeadingTolerance = 5.0;   // degrees

void startLevel(Runner& r, const Line& line) {
    const char* usage = "write: route pick|parking LEVEL [bus N]";
    if (line.tokens.size() != 3 && line.tokens.size() != 5) Runner::syntax(line, usage);
    const std::string& mode = line.tokens[1];
    if (mode != "pick" && mode != "parking") Runner::syntax(line, usage);
    int level = Runner::toInt(line, line.tokens[2]);
    if (level < 1 || level > 10) Runner::syntax(line, "a level number is 1 to 10, not " + line.tokens[2]);
    int bus = game::mainmanu::forbus >= 1 && game::mainmanu::forbus <= 5 ? game::mainmanu::forbus : 1;
    if (line.tokens.size() == 5) {
        if (line.tokens[3] != "bus") Runner::syntax(line, usage);
        bus = Runner::toInt(line, line.tokens[4]);
        if (bus < 1 || bus > 5) Runner::syntax(line, "a bus number is 1 to 5, not " + line.tokens[4]);
    }
    bool pick = mode == "pick";
    game::mainmanu::forbus = bus;
    game::RouteMode chosen = pick ? game::RouteMode::pick : game::RouteMode::parking;
    game::mainmanu::formode = game::number(chosen);
    (pick ? game::picklevellockimg::PickLevels : game::parkinglevelockimg::parkinglevel) = level;
    game::keys::pickNew.write(r.engine().prefs(), game::number(chosen));
    r.engine().loadSceneNow("gameplay");
}

std::string describe(const glm::vec3& v) {
    char text[96];
    std::snprintf(text, sizeof text, "[%g, %g, %g]", v.x, v.y, v.z);
    return text;
}

Check placed(Runner& r, const Line& line, std::size_t at) {
    const char* usage = "write: expect placed TARGET at TARGET2 [tolerance METRES]";
    std::size_t count = line.tokens.size() - at;
    if ((count != 3 && count != 5) || line.tokens[at + 1] != "at") Runner::syntax(line, usage);
    double tolerance = kDefaultTolerance;
    if (count == 5) {
        if (line.tokens[at + 3] != "tolerance") Runner::syntax(line, usage);
        tolerance = Runner::toNumber(line, line.tokens[at + 4]);
        if (tolerance < 0) Runner::syntax(line, "a tolerance cannot be negative");
    }
    engine::SceneObject& mover = r.object(line, line.tokens[at]);
    engine::SceneObject& point = r.object(line, line.tokens[at + 2]);
    glm::vec3 here = mover.transform().position();
    glm::vec3 there = point.transform().position();
    double distance = glm::length(here - there);
    // Headings compare on the ground plane, so a bus that has settled nose-down still faces the same way.
    auto heading = [](const engine::SceneObject& o) {
        glm::vec3 f = o.transform().forward();
        return std::atan2(static_cast<double>(f.x), static_cast<double>(-f.z)) * 180.0 / M_PI;
    };
    double turn = std::fabs(std::remainder(heading(mover) - heading(point), 360.0));
    bool ok = distance <= tolerance + 1e-6 && turn <= kHeadingTolerance;
    char detail[64];
    std::snprintf(detail, sizeof detail, " (%.3f m and %.1f degrees from ", distance, turn);
    return {ok, describe(here) + detail + point.path() + ")"};
}

}  // namespace

void installRouteCommands(Runner& runner) {
    runner.addCommand("route", [](Runner& r, const Line& line) { startLevel(r, line); });
    runner.addExpectation("placed", placed);
}

}  // namespace runner
