// The runner's commands for the route scene:
//   route pick N [bus B]      start pick level N as a player does: on the main menu (loaded when another
//   route parking N [bus B]   scene shows), the bus B (or the one chosen in this run, or bus 1) taken in
//                             the showroom, the mode chosen, a tap on level N's button in its list, and
//                             the wait through the list's advertising moment until "gameplay" has loaded.
//                             A locked level's button cannot be tapped: the line fails, naming the flag
//                             that opens it
//   expect placed TARGET at TARGET2 [tolerance M]
//                             TARGET stands where TARGET2 stands (within M metres, 0.25 by default) and
//                             faces the same way (within 5 degrees): start points, relocation, respawn
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include <glm/geometric.hpp>

#include "app/runner/runner.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui.h"
#include "game/core/bus_table.h"
#include "game/core/prefs_keys.h"
#include "game/menus/mainmanu.h"
#include "game/menus/parkinglevelockimg.h"
#include "game/menus/picklevellockimg.h"

namespace runner {

namespace {

constexpr double kDefaultTolerance = 0.25;  // metres: a released bus settles a little on its wheels
constexpr double kHeadingTolerance = 5.0;   // degrees

// The list's advertising moment takes 7 s of game time; an advert that shows meanwhile holds game time
// until it closes. A player who waits this long has seen the level fail to load.
constexpr double kLevelLoadLimit = 60.0;  // seconds of real time

struct LevelChoice {
    bool pick = true;
    int level = 1;
    int bus = 1;
};

LevelChoice parseChoice(const Line& line) {
    const char* usage = "write: route pick|parking LEVEL [bus N]";
    if (line.tokens.size() != 3 && line.tokens.size() != 5) Runner::syntax(line, usage);
    const std::string& mode = line.tokens[1];
    if (mode != "pick" && mode != "parking") Runner::syntax(line, usage);
    LevelChoice choice;
    choice.pick = mode == "pick";
    choice.level = Runner::toInt(line, line.tokens[2]);
    if (choice.level < 1 || choice.level > 10)
        Runner::syntax(line, "a level number is 1 to 10, not " + line.tokens[2]);
    // The bus chosen earlier in the run stays the choice; the menu itself starts on bus 1.
    choice.bus = game::busNumbered(game::mainmanu::forbus) ? game::mainmanu::forbus : 1;
    if (line.tokens.size() == 5) {
        if (line.tokens[3] != "bus") Runner::syntax(line, usage);
        choice.bus = Runner::toInt(line, line.tokens[4]);
        if (!game::busNumbered(choice.bus))
            Runner::syntax(line, "a bus number is 1 to 5, not " + line.tokens[4]);
    }
    return choice;
}

template <class T>
T& instanceOf(Runner& r, const Line& line, const std::string& className) {
    auto* script = dynamic_cast<T*>(&r.instance(line, className));
    if (!script) Runner::syntax(line, "the " + className + " in the scene is not the game's " + className);
    return *script;
}

// The main menu as the player has it in front of them, with the bus and the mode chosen.
game::mainmanu& chooseOnTheMenu(Runner& r, const Line& line, const LevelChoice& choice) {
    if (r.engine().world().sceneName() != "mainmanu") r.engine().loadSceneNow("mainmanu");
    r.advanceFrame();  // the player looks at the menu: a menu just loaded starts and shows bus 1
    auto& menu = instanceOf<game::mainmanu>(r, line, "mainmanu");
    if (!game::busNumbered(game::mainmanu::forbus))
        Runner::syntax(line, "the main menu shows no bus (mainmanu.forbus " +
                                 std::to_string(game::mainmanu::forbus) + ")");
    using Move = void (game::mainmanu::*)();
    const std::array<Move, 4> showroomRight = {&game::mainmanu::rght1, &game::mainmanu::rght2,
                                               &game::mainmanu::rght3, &game::mainmanu::rght4};
    const std::array<Move, 4> showroomLeft = {&game::mainmanu::lft1, &game::mainmanu::lft2,
                                              &game::mainmanu::lft3, &game::mainmanu::lft4};
    while (game::mainmanu::forbus < choice.bus)
        (menu.*showroomRight[static_cast<std::size_t>(game::mainmanu::forbus - 1)])();
    while (game::mainmanu::forbus > choice.bus)
        (menu.*showroomLeft[static_cast<std::size_t>(game::mainmanu::forbus - 2)])();
    if (choice.pick)
        menu.modetopick();
    else
        menu.modetoparking();
    return menu;
}

void startLevel(Runner& r, const Line& line) {
    LevelChoice choice = parseChoice(line);
    chooseOnTheMenu(r, line, choice);
    const char* list = choice.pick ? "picklevellockimg" : "parkinglevelockimg";
    const auto& buttons = choice.pick ? instanceOf<game::picklevellockimg>(r, line, list).levels
                                      : instanceOf<game::parkinglevelockimg>(r, line, list).levels;
    const std::string what =
        std::string(choice.pick ? "pick" : "parking") + " level " + std::to_string(choice.level);
    auto index = static_cast<std::size_t>(choice.level - 1);
    engine::Button* button =
        index < buttons.size() && buttons[index] ? buttons[index]->getComponent<engine::Button>() : nullptr;
    if (!button) Runner::syntax(line, std::string(list) + " has no button for " + what);
    if (!button->isActiveAndEnabled())
        return r.fail(line, "the button of " + what + " (" + button->object().path() + ") is not shown");
    if (!button->interactable) {
        const auto& flags = choice.pick ? game::keys::pickLevelDone : game::keys::parkingLevelDone;
        return r.fail(line, what + " is locked: its button " + button->object().path() + " opens once " +
                                flags.name(choice.level - 1) + " holds 1");
    }
    button->click();
    for (double waited = 0; r.engine().world().sceneName() != "gameplay"; waited += r.step()) {
        if (waited >= kLevelLoadLimit)
            return r.fail(line, "the route scene had not loaded " + std::to_string(int(kLevelLoadLimit)) +
                                    " s after the tap on " + what);
        r.advanceFrame();
    }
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
