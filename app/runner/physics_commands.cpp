// The runner's physics commands: placing objects, driving the bus, and contacts delivered straight to a
// script (for scene-script tests that need no real collision).
//   place TARGET at TARGET2                     move an object (a body is teleported and stopped)
//   drive throttle X | brake X | steer X | off   held for the following frames; several may share a line
//   contact enter|exit TARGET TAG               a trigger entered or left, delivered at once
//   collide TARGET TAG                          a collision begun, delivered at once
#include <string>

#include "app/runner/runner.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace runner {

namespace {

struct DriveState {
    engine::DriveInput input;
    bool hooked = false;
};

void place(Runner& r, const Line& line) {
    if (line.tokens.size() != 4 || line.tokens[2] != "at")
        Runner::syntax(line, "write: place TARGET at TARGET2");
    engine::SceneObject& what = r.object(line, line.tokens[1]);
    engine::SceneObject& where = r.object(line, line.tokens[3]);
    glm::vec3 position = where.transform().position();
    glm::quat rotation = where.transform().rotation();
    if (auto* body = what.getComponent<engine::Rigidbody>()) {
        // A placed bus starts at rest, wherever it was going before.
        body->teleport(position, rotation, true);
    } else {
        what.transform().setPosition(position);
        what.transform().setRotation(rotation);
    }
}

void drive(Runner& r, const Line& line) {
    if (line.tokens.size() < 2) Runner::syntax(line, "write: drive throttle X | brake X | steer X | off");
    auto& state = r.state<DriveState>();
    engine::DriveInput next = state.input;
    for (std::size_t i = 1; i < line.tokens.size(); ++i) {
        const std::string& what = line.tokens[i];
        if (what == "off") {
            next = engine::DriveInput();
            continue;
        }
        if (i + 1 >= line.tokens.size()) Runner::syntax(line, "\"" + what + "\" needs a value");
        double v = Runner::toNumber(line, line.tokens[++i]);
        if (what == "throttle" || what == "brake") {
            if (v < 0 || v > 1) Runner::syntax(line, what + " is between 0 and 1");
            (what == "throttle" ? next.throttle : next.brake) = float(v);
        } else if (what == "steer") {
            if (v < -1 || v > 1) Runner::syntax(line, "steer is between -1 (left) and 1 (right)");
            next.steer = float(v);
        } else {
            Runner::syntax(line, "\"" + what + "\": write throttle, brake, steer or off");
        }
    }
    state.input = next;
    r.engine().input().drive() = next;
    if (!state.hooked) {
        state.hooked = true;
        // A launch clears the engine's input; the runner's inputs hold until changed.
        r.addFrameHook([&r] { r.engine().input().drive() = r.state<DriveState>().input; });
    }
}

// The other object of a direct contact: an active object with the tag, or a temporary stand-in.
template <class F>
void withOther(Runner& r, const std::string& tag, F&& deliver) {
    engine::World& world = r.engine().world();
    if (engine::SceneObject* existing = world.findWithTag(tag)) {
        deliver(*existing);
        return;
    }
    engine::SceneObject& temporary = world.createObject("contact:" + tag);
    temporary.setTag(tag);
    deliver(temporary);
    if (!temporary.destroyed()) world.destroy(temporary);
}

void contact(Runner& r, const Line& line) {
    if (line.tokens.size() != 4 || (line.tokens[1] != "enter" && line.tokens[1] != "exit"))
        Runner::syntax(line, "write: contact enter|exit TARGET TAG");
    engine::SceneObject& target = r.object(line, line.tokens[2]);
    auto kind =
        line.tokens[1] == "enter" ? engine::ContactKind::TriggerEnter : engine::ContactKind::TriggerExit;
    withOther(r, line.tokens[3],
              [&](engine::SceneObject& other) { engine::deliverContact(r.engine(), target, other, kind); });
}

void collide(Runner& r, const Line& line) {
    if (line.tokens.size() != 3) Runner::syntax(line, "write: collide TARGET TAG");
    engine::SceneObject& target = r.object(line, line.tokens[1]);
    withOther(r, line.tokens[2], [&](engine::SceneObject& other) {
        engine::deliverContact(r.engine(), target, other, engine::ContactKind::CollisionEnter);
    });
}

}  // namespace

void installPhysicsCommands(Runner& runner) {
    runner.addCommand("place", place);
    runner.addCommand("drive", drive);
    runner.addCommand("contact", contact);
    runner.addCommand("collide", collide);
}

}  // namespace runner
