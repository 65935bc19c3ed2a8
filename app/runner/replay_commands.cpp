// The runner's commands for inputs as a recorded session gives them (busline --record writes them; see
// engine/replay/session_recorder.h), each what the window does to the game at that moment:
//   touch none | touch PHASE X Y DX DY [PHASE X Y DX DY ...]
//                         the touches of the following frames, exactly: PHASE is began, moved,
//                         stationary, ended or canceled; positions in screen pixels from the bottom left
//   edit TARGET "text"    the text of an input field while it is being typed (no end-of-edit bindings)
//   wheel TARGET drag DEG | wheel TARGET release
//                         the on-screen steering wheel held at DEG degrees, or let go
//   hold TARGET down|up   a held on-screen button (a pedal, a steering button) pressed or let go
//   button TARGET press|release|click
//                         a button used as the recording saw the input reach it (a press where it was
//                         drawn, a key or gamepad button tied to it): unlike `tap`, nothing is asked about
//                         what covers it; a button that is not shown or not interactable now (for press
//                         and click), or not held down (for release), is a failed check: the replay has
//                         gone another way
#include <string>
#include <vector>

#include "app/runner/runner.h"
#include "engine/core/input.h"
#include "engine/core/scene_object.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/ui/ui.h"

namespace runner {

namespace {

template <class T>
T& componentAt(Runner& r, const Line& line, const std::string& target, const char* what) {
    engine::SceneObject& o = r.object(line, target);
    auto* c = o.getComponent<T>();
    if (!c) Runner::syntax(line, o.path() + " has no " + what);
    return *c;
}

engine::Touch::Phase phaseOf(const Line& line, const std::string& word) {
    using P = engine::Touch::Phase;
    if (word == "began") return P::Began;
    if (word == "moved") return P::Moved;
    if (word == "stationary") return P::Stationary;
    if (word == "ended") return P::Ended;
    if (word == "canceled") return P::Canceled;
    Runner::syntax(line, "\"" + word + "\": a touch is began, moved, stationary, ended or canceled");
}

void touch(Runner& r, const Line& line) {
    const char* usage = "write: touch none | touch PHASE X Y DX DY [PHASE X Y DX DY ...]";
    std::vector<engine::Touch> touches;
    if (line.tokens.size() == 2 && line.tokens[1] == "none") {
        r.state<std::vector<engine::Touch>>() = touches;
        return;
    }
    if (line.tokens.size() < 6 || (line.tokens.size() - 1) % 5 != 0) Runner::syntax(line, usage);
    if ((line.tokens.size() - 1) / 5 > 10) Runner::syntax(line, "at most 10 touches");
    auto number = [&](std::size_t i) { return static_cast<float>(Runner::toNumber(line, line.tokens[i])); };
    for (std::size_t i = 1; i < line.tokens.size(); i += 5) {
        engine::Touch t;
        t.phase = phaseOf(line, line.tokens[i]);
        t.position = {number(i + 1), number(i + 2)};
        t.delta = {number(i + 3), number(i + 4)};
        touches.push_back(t);
    }
    r.state<std::vector<engine::Touch>>() = touches;
}

void edit(Runner& r, const Line& line) {
    if (line.tokens.size() != 3) Runner::syntax(line, "write: edit TARGET \"text\"");
    componentAt<engine::InputField>(r, line, line.tokens[1], "InputField").text = line.tokens[2];
}

void wheel(Runner& r, const Line& line) {
    const char* usage = "write: wheel TARGET drag DEGREES | wheel TARGET release";
    if (line.tokens.size() < 3) Runner::syntax(line, usage);
    auto& w = componentAt<engine::SteeringWheel>(r, line, line.tokens[1], "SteeringWheel");
    if (line.tokens[2] == "drag" && line.tokens.size() == 4)
        w.drag(static_cast<float>(Runner::toNumber(line, line.tokens[3])));
    else if (line.tokens[2] == "release" && line.tokens.size() == 3)
        w.release();
    else
        Runner::syntax(line, usage);
}

void hold(Runner& r, const Line& line) {
    if (line.tokens.size() != 3 || (line.tokens[2] != "down" && line.tokens[2] != "up"))
        Runner::syntax(line, "write: hold TARGET down|up");
    auto& h = componentAt<engine::HoldButton>(r, line, line.tokens[1], "held button");
    line.tokens[2] == "down" ? h.press() : h.release();
}

void button(Runner& r, const Line& line) {
    const char* usage = "write: button TARGET press|release|click";
    if (line.tokens.size() != 3) Runner::syntax(line, usage);
    const std::string& use = line.tokens[2];
    if (use != "press" && use != "release" && use != "click") Runner::syntax(line, usage);
    auto& b = componentAt<engine::Button>(r, line, line.tokens[1], "Button");
    const std::string path = b.object().path();
    if (use == "release") {
        if (!b.pressed()) return r.fail(line, "the button " + path + " is not held down");
        b.release();
        return;
    }
    if (!b.isActiveAndEnabled()) return r.fail(line, "the button " + path + " is not shown");
    if (!b.interactable) return r.fail(line, "the button " + path + " is not interactable");
    use == "press" ? b.press() : b.click();
}

}  // namespace

void installReplayCommands(Runner& runner) {
    runner.addCommand("touch", touch);
    runner.addCommand("edit", edit);
    runner.addCommand("wheel", wheel);
    runner.addCommand("hold", hold);
    runner.addCommand("button", button);
}

}  // namespace runner
