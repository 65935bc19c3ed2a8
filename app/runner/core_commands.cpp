// The runner's commands and expectations for the engine core: runs, scenes, frames, buttons, script
// operations, preferences, statics, the log, time, audio, render settings and device effects.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/runner/commands.h"
#include "app/runner/runner.h"
#include "engine/audio/audio.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui.h"

namespace runner {

namespace {

// Gives scenarios their basic vocabulary for driving the engine and checking its state.
// installCoreCommands registers two tables of small handlers with the runner: commands act on the
// engine at once, and expectations return a Check with the verdict and the actual value. Classes,
// fields, statics and operations are found by name through the engine's type registry, so a new
// game class needs no code here. Badly written lines and unknown names go to Runner::syntax, which
// does not return, while a state that differs from the expected one is only a failed check.
// Touches and the log mark are kept in the runner between lines.
void needTokens(const Line& line, std::size_t count, const char* usage) {
    if (line.tokens.size() < count) Runner::syntax(line, std::string("write: ") + usage);
}

// "Class.name" split in two.
std::pair<std::string, std::string> classMember(const Line& line, const std::string& token) {
    // The split is at the first dot, so "A.b.c" gives "A" and "b.c". A dot at the very start or
    // end is refused, and both parts are therefore non-empty for the callers.
    auto dot = token.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == token.size())
        Runner::syntax(line, "\"" + token + "\": write Class.name");
    return {token.substr(0, dot), token.substr(dot + 1)};
}

// Both an unknown class and an unknown static stop the line, with separate messages, so the
// reference returned always refers to an existing entry.
const engine::StaticInfo& staticOf(const Line& line, const std::string& token) {
    auto [cls, name] = classMember(line, token);
    const engine::TypeInfo* info = engine::types().find(cls);
    if (!info) Runner::syntax(line, "unknown class \"" + cls + "\"");
    const engine::StaticInfo* s = info->staticValue(name);
    if (!s) Runner::syntax(line, cls + " has no static \"" + name + "\"");
    return *s;
}

// The index first is where the expected value begins on the line, and Runner::matches reads from
// there. The type is optional and serves only to turn enumeration numbers into names.
Check checkValue(Runner& r, const Line& line, const engine::Value& actual, std::size_t first,
                 const engine::FieldType* type = nullptr) {
    engine::Value shown = actual;
    // Enumerations compare by name when the field has names.
    if (type && type->kind == engine::FieldType::Kind::Enum && !type->enumNames.empty() &&
        actual.isNumber()) {
        // With the names Idle and Run, a field holding 1 is compared and shown as "Run". A number
        // outside the list, such as 5, stays a number, so the check can still report it.
        int n = static_cast<int>(actual.asNumber());
        if (n >= 0 && n < static_cast<int>(type->enumNames.size())) shown = engine::Value(type->enumNames[n]);
    }
    return {r.matches(line, shown, first), shown.describe()};
}

engine::Button& buttonAt(Runner& r, const Line& line, const std::string& target) {
    engine::SceneObject& o = r.object(line, target);
    auto* b = o.getComponent<engine::Button>();
    if (!b) Runner::syntax(line, o.path() + " has no Button");
    return *b;
}

// Why a player could not press the button now, if they could not: it is hidden, locked, or something
// drawn above it (a panel, a banner, an advert) covers every part of it. That is a failed check, not a
// broken scenario.
std::optional<std::string> unreachable(const engine::Screen& screen, const engine::Button& b) {
    // The tests go from the plainest cause to the least obvious, and the first that applies is the
    // one reported. An empty result means that the button can be pressed.
    const std::string path = b.object().path();
    if (!b.isActiveAndEnabled()) return "the button " + path + " is not shown";
    if (!b.interactable) return "the button " + path + " is not interactable";
    // A button without a place in the layout is ruled out before the covering test, which would
    // otherwise blame some other object for it.
    if (screen.layout().find(b.object()) < 0) return "the button " + path + " is not drawn on any canvas";
    if (!screen.pointReaching(b.object()))
        return "the button " + path + " is covered by " + screen.coverOf(b.object());
    return std::nullopt;
}

// A property of an object (Transform), of a component on it, or of a component or asset itself.
Check checkProp(Runner& r, const Line& line) {
    needTokens(line, 5, "expect prop TARGET Component.property VALUE");
    engine::Object& t = r.thing(line, line.tokens[2]);
    auto [cls, prop] = classMember(line, line.tokens[3]);
    // After these lines obj is the target itself, or the object that owns the target component, or
    // null when the target is an asset. The null case must be handled wherever obj is used below.
    engine::SceneObject* obj = dynamic_cast<engine::SceneObject*>(&t);
    if (!obj)
        if (auto* c = dynamic_cast<engine::Component*>(&t)) obj = &c->object();

    // Transform is read here directly and not through the type registry. The index 4 passed below
    // is the first token of the expected value in `expect prop TARGET Component.property VALUE`.
    if (cls == "Transform") {
        if (!obj) Runner::syntax(line, "an asset has no Transform");
        if (prop == "position")
            return checkValue(r, line, engine::FieldTraits<glm::vec3>::get(obj->transform().position()), 4);
        if (prop == "localPosition")
            return checkValue(r, line, engine::FieldTraits<glm::vec3>::get(obj->transform().localPosition()),
                              4);
        if (prop == "rotation") {
            // Euler angles compare as orientations: 0 and 360, or equivalent triples, are the same turn.
            glm::vec3 actual = obj->transform().eulerAngles();
            engine::Value expected = Runner::parseValue(line, 4, line.tokens.size());
            if (!expected.isList() || expected.asList().size() != 3)
                Runner::syntax(line, "Transform.rotation expects three angles");
            glm::vec3 e;
            engine::readVector(expected, &e.x, 3);
            // Two quaternions of opposite sign are the same turn, hence the absolute value: 0 and
            // 360 degrees give a dot product of -1 and still match. The dot product is the cosine
            // of half the angle between the turns, so the limit 0.99999 allows a difference of
            // about half a degree.
            float dot = std::fabs(glm::dot(engine::Transform::quatFromEuler(e), obj->transform().rotation()));
            return {dot > 0.99999f, engine::FieldTraits<glm::vec3>::get(actual).describe()};
        }
        Runner::syntax(line, "Transform has no property \"" + prop + "\"");
    }
    const engine::TypeInfo* wanted = engine::types().find(cls);
    if (!wanted) Runner::syntax(line, "unknown component or asset type \"" + cls + "\"");
    engine::Object* holder = nullptr;
    // The target itself is tried before the components beside it, so naming a component directly
    // checks that one even when its object carries several of the same type. Given an object, the
    // first living match in component order is used.
    if (wanted->isInstance && wanted->isInstance(&t)) {
        holder = &t;
    } else if (obj) {
        for (auto& c : obj->components())
            if (c->alive() && wanted->isInstance(c.get())) {
                holder = c.get();
                break;
            }
    }
    // A component that is absent is a failed check and not a syntax error, because it may come and
    // go while the game runs.
    if (!holder) return {false, "no " + cls + " on " + (obj ? obj->path() : std::string("that asset"))};
    // The property is looked up in the holder's actual type, not in the class written on the line,
    // so a line may name a base class and still reach a property of the derived one.
    const engine::TypeInfo* info = engine::types().typeOf(*holder);
    const engine::FieldInfo* f = info ? info->field(prop) : nullptr;
    engine::Value v;
    if (!f || !info->getField(*holder, prop, v))
        Runner::syntax(line, cls + " has no property \"" + prop + "\"");
    return checkValue(r, line, v, 4, &f->type);
}

std::size_t countLog(Runner& r, const std::string& text) {
    const engine::Log& log = r.engine().log();
    const auto& lines = log.lines();
    std::size_t n = 0;
    // The mark counts lines since the log began, while the list holds only the lines still kept,
    // so the two have to be aligned. With the mark at 120 and the first kept line at 100, counting
    // starts at index 20. With the mark at 80 it starts at 0, because the subtraction would wrap
    // below zero, and the lines dropped in between are not counted.
    std::uint64_t first = r.logMark() > log.firstKept() ? r.logMark() - log.firstKept() : 0;
    for (std::size_t i = static_cast<std::size_t>(first); i < lines.size(); ++i)
        if (lines[i].text.find(text) != std::string::npos) ++n;
    return n;
}

void addCommands(Runner& r) {
    r.addCommand("launch", [](Runner& r, const Line& line) {
        // A second word other than `fresh` is refused, so a misspelling cannot silently become an
        // ordinary launch.
        bool fresh = line.tokens.size() > 1 && line.tokens[1] == "fresh";
        if (line.tokens.size() > 1 && !fresh) Runner::syntax(line, "write: launch [fresh]");
        r.engine().launch(fresh);
    });
    r.addCommand("load", [](Runner& r, const Line& line) {
        needTokens(line, 2, "load NAME");
        r.engine().loadSceneNow(line.tokens[1]);
    });
    r.addCommand("wait", [](Runner& r, const Line& line) {
        needTokens(line, 2, "wait SECONDS");
        r.advanceSeconds(Runner::toWait(line, line.tokens[1], "a wait"));
    });
    r.addCommand("frames", [](Runner& r, const Line& line) {
        needTokens(line, 2, "frames N");
        // Zero is allowed and asks for no frames. The upper bound turns a mistyped count into an
        // error on this line rather than a run that seems to hang.
        int n = Runner::toInt(line, line.tokens[1]);
        if (n < 0) Runner::syntax(line, "a frame count cannot be negative");
        if (n > Runner::kMaxFrames)
            Runner::syntax(line, "\"" + line.tokens[1] + "\" is out of range: a frame count is at most " +
                                     std::to_string(Runner::kMaxFrames));
        r.advanceFrames(n);
    });
    r.addCommand("step", [](Runner& r, const Line& line) {
        needTokens(line, 2, "step SECONDS");
        // The lower bound kMinStep keeps the step away from zero, and a single frame can cover at
        // most one second.
        r.setStep(Runner::toNumberIn(line, line.tokens[1], Runner::kMinStep, 1, "a frame step"));
    });
    // Several targets are several fingers in one frame: each is checked against the screen as it was
    // before any of them pressed, then all press in order.
    r.addCommand("tap", [](Runner& r, const Line& line) {
        needTokens(line, 2, "tap TARGET [TARGET...]");
        engine::Screen screen;
        screen.build(r.engine());
        // All targets are checked before the first click, so if one cannot be reached the line
        // fails and none is pressed. The buttons are held as Refs and tested again before each
        // click, because an earlier click may have removed a later button. A target written twice
        // is clicked twice.
        std::vector<engine::Ref<engine::Button>> fingers;
        for (std::size_t i = 1; i < line.tokens.size(); ++i) {
            engine::Button& b = buttonAt(r, line, line.tokens[i]);
            if (auto refusal = unreachable(screen, b)) return r.fail(line, *refusal);
            fingers.emplace_back(b);
        }
        for (auto& b : fingers)
            if (b) b->click();
    });
    r.addCommand("press", [](Runner& r, const Line& line) {
        needTokens(line, 2, "press TARGET");
        engine::Button& b = buttonAt(r, line, line.tokens[1]);
        engine::Screen screen;
        screen.build(r.engine());
        // The same test as for a tap, made when the finger goes down.
        if (auto refusal = unreachable(screen, b)) return r.fail(line, *refusal);
        b.press();
    });
    r.addCommand("release", [](Runner& r, const Line& line) {
        needTokens(line, 2, "release TARGET");
        // No reach test is made here: a finger can be lifted from a button that was covered or
        // disabled after the press, and the button must still get its release.
        buttonAt(r, line, line.tokens[1]).release();
    });
    r.addCommand("call", [](Runner& r, const Line& line) {
        needTokens(line, 2, "call Class.action [ARG]");
        // Named, not structured, bindings: the guarded call below captures them.
        const auto member = classMember(line, line.tokens[1]);
        const std::string& cls = member.first;
        const std::string& action = member.second;
        engine::Component& c = r.instance(line, cls);
        const engine::TypeInfo* info = engine::types().typeOf(c);
        const engine::ActionInfo* a = info->action(action);
        if (!a) Runner::syntax(line, cls + " has no operation \"" + action + "\"");
        engine::Value arg;
        // The operation's declared argument decides how the third token is read. `call Shop.buy 3`
        // passes an integer if buy takes one, and is refused if buy takes nothing, so a surplus
        // argument is not quietly ignored.
        if (a->arg == engine::ActionInfo::Arg::Int) {
            needTokens(line, 3, "call Class.action N");
            arg = engine::Value(Runner::toInt(line, line.tokens[2]));
        } else if (a->arg == engine::ActionInfo::Arg::String) {
            needTokens(line, 3, "call Class.action \"TEXT\"");
            arg = engine::Value(line.tokens[2]);
        } else if (line.tokens.size() > 2) {
            Runner::syntax(line, cls + "." + action + " takes no argument");
        }
        r.engine().guarded(c, action.c_str(), [&] { info->callAction(c, action, arg); });
    });
    r.addCommand("type", [](Runner& r, const Line& line) {
        needTokens(line, 3, "type TARGET \"text\"");
        engine::SceneObject& o = r.object(line, line.tokens[1]);
        auto* field = o.getComponent<engine::InputField>();
        if (!field) Runner::syntax(line, o.path() + " has no InputField");
        // The whole text is submitted in one go; no separate keystrokes are simulated.
        field->submit(line.tokens[2]);
    });
    r.addCommand("touches", [](Runner& r, const Line& line) {
        needTokens(line, 2, "touches N [moving DX | resting]");
        int n = Runner::toInt(line, line.tokens[1]);
        if (n < 0 || n > 10) Runner::syntax(line, "between 0 and 10 touches");
        engine::Touch touch;
        // Every touch gets this same position, since the line gives only their number and
        // movement.
        touch.position = {640, 360};
        if (line.tokens.size() >= 4 && line.tokens[2] == "moving") {
            touch.phase = engine::Touch::Phase::Moved;
            touch.delta = {static_cast<float>(Runner::toNumberIn(line, line.tokens[3], -1e5, 1e5,
                                                                 "a touch movement", "pixels")),
                           0};
        } else if (line.tokens.size() == 2 || (line.tokens.size() == 3 && line.tokens[2] == "resting")) {
            touch.phase = engine::Touch::Phase::Stationary;
        } else {
            Runner::syntax(line, "write: touches N [moving DX | resting]");
        }
        // Replaces the earlier touches as a whole, so `touches 0` lifts all fingers. `touches 2
        // moving 15` stores two equal touches with a movement of (15, 0), and the frame hook at
        // the end of this function hands them to the input again for each frame: the movement is
        // per frame, not in total.
        r.state<std::vector<engine::Touch>>() = std::vector<engine::Touch>(n, touch);
    });
    r.addCommand("pref", [](Runner& r, const Line& line) {
        // `pref clear` empties the store without a launch: a recording sets the store it began with.
        if (line.tokens.size() == 2 && line.tokens[1] == "clear") return r.engine().prefs().clearAll();
        // Tested only after `pref clear`, which has just two tokens and would be refused here.
        needTokens(line, 5, "pref set KEY int N | pref set KEY str \"TEXT\" | pref clear");
        if (line.tokens[1] != "set")
            Runner::syntax(line, "write: pref set KEY int N | pref set KEY str \"TEXT\"");
        if (line.tokens[3] == "int")
            r.engine().prefs().setInt(line.tokens[2], Runner::toInt(line, line.tokens[4]));
        else if (line.tokens[3] == "str")
            r.engine().prefs().setString(line.tokens[2], line.tokens[4]);
        else
            Runner::syntax(line, "a preference is int or str");
    });
    r.addCommand("static", [](Runner&, const Line& line) {
        needTokens(line, 4, "static set Class.name VALUE");
        if (line.tokens[1] != "set") Runner::syntax(line, "write: static set Class.name VALUE");
        const engine::StaticInfo& s = staticOf(line, line.tokens[2]);
        engine::Value v = Runner::parseValue(line, 3, line.tokens.size());
        using K = engine::FieldType::Kind;
        // The kind of value is checked before it is stored, so a text given to a numeric static
        // stops the line with a clear message. Kinds other than numbers and booleans go to the
        // setter without a check here.
        if ((s.type.kind == K::Int || s.type.kind == K::Float) && !v.isNumber())
            Runner::syntax(line, line.tokens[2] + " holds a number");
        if (s.type.kind == K::Bool && !v.isBool())
            Runner::syntax(line, line.tokens[2] + " holds true or false");
        s.set(v);
    });
    r.addCommand("log", [](Runner& r, const Line& line) {
        if (line.tokens.size() != 2 || line.tokens[1] != "mark") Runner::syntax(line, "write: log mark");
        // Stores the number of lines written so far, so the log expectations count only what comes
        // after this line.
        r.setLogMark(r.engine().log().written());
    });
    r.addCommand("timescale", [](Runner& r, const Line& line) {
        needTokens(line, 2, "timescale V");
        // Zero is within the range, so a scenario can freeze scaled time.
        r.engine().time().setTimeScale(
            static_cast<float>(Runner::toNumberIn(line, line.tokens[1], 0, 100, "a time scale", "")));
    });
    r.addCommand("clock", [](Runner& r, const Line& line) {
        needTokens(line, 3, "clock set YYYY-MM-DDTHH:MM:SS | clock advance S");
        if (line.tokens[1] == "set") {
            engine::LocalDateTime t;
            if (!engine::LocalClock::parse(line.tokens[2], t))
                Runner::syntax(line, "\"" + line.tokens[2] + "\" is not a local time YYYY-MM-DDTHH:MM:SS");
            r.engine().clock().setLocal(t);
        } else if (line.tokens[1] == "advance") {
            // The range is symmetric, so a negative number turns the clock back.
            r.engine().clock().advance(Runner::toNumberIn(line, line.tokens[2], -Runner::kMaxClockAdvance,
                                                          Runner::kMaxClockAdvance, "a clock advance"));
        } else {
            Runner::syntax(line, "write: clock set YYYY-MM-DDTHH:MM:SS | clock advance S");
        }
    });
    // Touches given with `touches` hold for every following frame.
    r.addFrameHook([&r] { r.engine().input().setTouches(r.state<std::vector<engine::Touch>>()); });
}

// In these handlers at is the index of the first token after the expectation's name, 2 in a line
// such as `expect active TARGET true`. Expectations with a target or key read their value from at
// + 1, the others from at.
void addExpectations(Runner& r) {
    r.addExpectation("active", [](Runner& r, const Line& line, std::size_t at) {
        needTokens(line, at + 2, "expect active TARGET true|false");
        engine::SceneObject& o = r.object(line, line.tokens[at]);
        // Reads the object's own switch and ignores its parents. For an object switched on inside
        // a panel that is switched off, `active` is true while `shown` is false.
        return checkValue(r, line, engine::Value(o.activeSelf()), at + 1);
    });
    r.addExpectation("shown", [](Runner& r, const Line& line, std::size_t at) {
        needTokens(line, at + 2, "expect shown TARGET true|false");
        engine::SceneObject& o = r.object(line, line.tokens[at]);
        return checkValue(r, line, engine::Value(o.activeInHierarchy()), at + 1);
    });
    r.addExpectation("prop", [](Runner& r, const Line& line, std::size_t at) {
        // checkProp reads its tokens at fixed positions, so it can serve only a line in which the
        // target is token 2.
        if (at != 2) Runner::syntax(line, "write: expect prop TARGET Component.property VALUE");
        return checkProp(r, line);
    });
    r.addExpectation("field", [](Runner& r, const Line& line, std::size_t at) {
        needTokens(line, at + 2, "expect field Class.name VALUE");
        auto [cls, name] = classMember(line, line.tokens[at]);
        // Unlike `prop`, this names no target: the component is the one the runner finds for the
        // class. The field's type is passed on so that enumerations compare by name here too.
        engine::Component& c = r.instance(line, cls);
        const engine::TypeInfo* info = engine::types().typeOf(c);
        const engine::FieldInfo* f = info->field(name);
        engine::Value v;
        if (!f || !info->getField(c, name, v)) Runner::syntax(line, cls + " has no field \"" + name + "\"");
        return checkValue(r, line, v, at + 1, &f->type);
    });
    r.addExpectation("static", [](Runner& r, const Line& line, std::size_t at) {
        needTokens(line, at + 2, "expect static Class.name VALUE");
        const engine::StaticInfo& s = staticOf(line, line.tokens[at]);
        return checkValue(r, line, s.get(), at + 1, &s.type);
    });
    r.addExpectation("pref", [](Runner& r, const Line& line, std::size_t at) {
        needTokens(line, at + 2, "expect pref KEY VALUE");
        auto& prefs = r.engine().prefs();
        const std::string& key = line.tokens[at];
        // An absent key fails before any reading, so a missing preference is not mistaken for a
        // stored 0 or an empty text.
        if (!prefs.hasKey(key)) return Check{false, "absent"};
        // A quoted expectation reads the text; a number reads the integer.
        if (line.quoted[at + 1]) return checkValue(r, line, engine::Value(prefs.getString(key)), at + 1);
        return checkValue(r, line, engine::Value(prefs.getInt(key)), at + 1);
    });
    r.addExpectation("nopref", [](Runner& r, const Line& line, std::size_t at) {
        needTokens(line, at + 1, "expect nopref KEY");
        bool present = r.engine().prefs().hasKey(line.tokens[at]);
        return Check{!present, present ? "present" : "absent"};
    });
    r.addExpectation("scene", [](Runner& r, const Line& line, std::size_t at) {
        needTokens(line, at + 1, "expect scene NAME");
        const std::string& actual = r.engine().world().sceneName();
        // Compared as exact text, without going through the value matching that most numeric
        // expectations use. The actual name is quoted so that an empty one is visible in the
        // report.
        return Check{actual == line.tokens[at], "\"" + actual + "\""};
    });
    r.addExpectation("timescale", [](Runner& r, const Line& line, std::size_t at) {
        needTokens(line, at + 1, "expect timescale V");
        return checkValue(r, line, engine::Value(r.engine().time().timeScale()), at);
    });
    r.addExpectation("volume", [](Runner& r, const Line& line, std::size_t at) {
        needTokens(line, at + 1, "expect volume V");
        return checkValue(r, line, engine::Value(r.engine().audio().volume()), at);
    });
    r.addExpectation("ambient", [](Runner& r, const Line& line, std::size_t at) {
        needTokens(line, at + 1, "expect ambient V");
        return checkValue(r, line, engine::Value(r.engine().world().render().ambient), at);
    });
    r.addExpectation("sky", [](Runner& r, const Line& line, std::size_t at) {
        needTokens(line, at + 1, "expect sky NAME");
        // A world without a sky gives a null reference, so the expectation can also be checked
        // when no sky is set.
        auto* sky = r.engine().world().render().sky.get();
        return checkValue(r, line, engine::Value::reference(sky ? sky->handle() : nullptr), at);
    });
    r.addExpectation("log", [](Runner& r, const Line& line, std::size_t at) {
        needTokens(line, at + 1, "expect log \"TEXT\"");
        // The text may stand anywhere within a line. `log` needs at least one such line since the
        // mark, `nolog` needs none, and `logcount` compares the exact number.
        std::size_t n = countLog(r, line.tokens[at]);
        return Check{n > 0, n ? "found" : "no such line since the mark"};
    });
    r.addExpectation("nolog", [](Runner& r, const Line& line, std::size_t at) {
        needTokens(line, at + 1, "expect nolog \"TEXT\"");
        std::size_t n = countLog(r, line.tokens[at]);
        return Check{n == 0, std::to_string(n) + " such lines since the mark"};
    });
    r.addExpectation("logcount", [](Runner& r, const Line& line, std::size_t at) {
        needTokens(line, at + 2, "expect logcount \"TEXT\" N");
        std::size_t n = countLog(r, line.tokens[at]);
        return Check{n == static_cast<std::size_t>(Runner::toInt(line, line.tokens[at + 1])),
                     std::to_string(n)};
    });
    r.addExpectation("url", [](Runner& r, const Line& line, std::size_t at) {
        needTokens(line, at + 1, "expect url \"TEXT\"");
        const auto& urls = r.engine().device().openedUrls();
        // One opened address containing the text is enough, whether or not it was the last. On
        // failure the last one is reported, and the empty list is tested first because it has no
        // last element.
        for (auto& u : urls)
            if (u.find(line.tokens[at]) != std::string::npos) return Check{true, u};
        return Check{false, urls.empty() ? "no address opened" : "last opened: " + urls.back()};
    });
    r.addExpectation("quit", [](Runner& r, const Line&, std::size_t) {
        bool q = r.engine().device().quitRequested();
        // Passes only once the game has asked to quit. The request is merely noted by the device,
        // so the scenario keeps running and can check it.
        return Check{q, q ? "quit" : "running"};
    });
    r.addExpectation("vibrations", [](Runner& r, const Line& line, std::size_t at) {
        needTokens(line, at + 1, "expect vibrations N");
        return checkValue(r, line, engine::Value(r.engine().device().vibrationCount()), at);
    });
}

}  // namespace

// Registration only stores the handlers; they run later, when the runner reaches a line that names
// them.
void installCoreCommands(Runner& runner) {
    addCommands(runner);
    addExpectations(runner);
}

}  // namespace runner
