/*
 * Turns scenario text into token lists and plays them against a running engine. runText tokenizes
 * a whole text before its first line runs, then execute sends each line to an expectation, to the
 * waitfor loop or to a registered command. Scene targets are resolved by thing, which leans on
 * instance for names that begin with @. A failed check is counted and the run goes on, while a
 * line that cannot run leaves as a ScenarioError. Commands must be registered before text is read,
 * because an unknown first word already stops it at that stage.
 */
#include "app/runner/runner.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>

#include "app/runner/commands.h"
#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "game/game_types.h"

namespace runner {

// Quotes matter only where a token begins: tap "Play Now" gives tap and Play Now, but ab"c d"
// splits into two bare tokens. The tokens and quoted lists grow together, so an index is valid in
// both.
Line tokenize(const std::string& text, int number) {
    Line line;
    line.number = number;
    line.text = text;
    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        // A carriage return counts as a blank, so a file with Windows line ends does not carry one
        // into its last token.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // This is reached only between tokens, so # starts a comment there, while the child step
        // in @Door/#2 stays part of its token.
        if (c == '#') break;
        std::string token;
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < text.size()) {
                char d = text[i++];
                // The character after a backslash is taken as it stands, so an escaped quote does
                // not close the text.
                if (d == '\\' && i < text.size()) {
                    token += text[i++];
                } else if (d == '"') {
                    closed = true;
                    break;
                } else {
                    token += d;
                }
            }
            if (!closed) Runner::syntax(line, "a quoted text is not closed");
            // An empty pair of quotes still adds a token, which lets a scenario pass an empty
            // text.
            line.tokens.push_back(token);
            line.quoted.push_back(true);
            continue;
        }
        while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\r')
            token += text[i++];
        line.tokens.push_back(token);
        line.quoted.push_back(false);
    }
    return line;
}

Runner::Runner(Options options) : options_(std::move(options)) {
    game::registerGameTypes();
    engine::EngineConfig config = options_.engine;
    config.echoLog = false;
    // These overrides work one way: offline can be switched on here but not off, and an empty URL
    // leaves the one in the engine config.
    if (options_.offline) config.offline = true;
    if (!options_.remoteConfigUrl.empty()) config.remoteConfigUrl = options_.remoteConfigUrl;
    engine_ = std::make_unique<engine::Engine>(config);
    // Every log line of the game is printed as it happens, starting with what start-up wrote (a damaged
    // preference store moved aside, for one).
    if (options_.echoLog)
        engine_->log().addSink(
            [](const engine::Log::Line& line) {
                std::fputs((engine::Log::format(line) + "\n").c_str(), stdout);
                // Without the flush, stdout sent to a pipe or file would hold lines back in its
                // buffer.
                std::fflush(stdout);
            },
            true);
    setLogMark(0);
    // This comes last because the installers receive the runner itself and may already use its
    // engine.
    installCommands(*this);
}

void Runner::setLogMark(std::uint64_t mark) {
    logMark_ = mark;
    engine_->log().holdFrom(mark);
}

// Members are destroyed in reverse order of declaration, so hooks, per-run state and registered
// functions go while engine_ still exists.
Runner::~Runner() = default;

void Runner::addCommand(const std::string& name, Command command) {
    // A second registration under the same name replaces the first. A command named expect or
    // waitfor would not be reached, since execute tests those words before it looks here.
    commands_[name] = std::move(command);
}
void Runner::addExpectation(const std::string& name, Expectation expectation) {
    expectations_[name] = std::move(expectation);
}

// It does not return, so callers can go on after a failed test without an else branch or a dummy
// result.
void Runner::syntax(const Line& line, const std::string& reason) {
    throw ScenarioError("line " + std::to_string(line.number) + ": " + reason + "\n    " + line.text);
}

int Runner::toInt(const Line& line, const std::string& token) {
    long long n = 0;
    try {
        std::size_t used = 0;
        n = std::stoll(token, &used);
        // stoll stops at the first character it cannot use: 12abc yields 12 with used at 3 - 1 =
        // 2, which differs from the token's 5 characters and is refused.
        if (used != token.size()) throw std::invalid_argument(token);
    } catch (const std::out_of_range&) {
        // Overflow in either direction is replaced by a value that fails the range test below, so
        // it is reported as out of range and not as malformed. This handler must stand before the
        // general one, which would catch the same exception.
        n = std::numeric_limits<long long>::max();
    } catch (const std::exception&) {
        syntax(line, "\"" + token + "\" is not a whole number");
    }
    // A value the game's integers cannot hold would be stored wrapped round (4294967297 as 1).
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        syntax(line, "\"" + token + "\" is out of range: a whole number here is from " +
                         std::to_string(std::numeric_limits<int>::min()) + " to " +
                         std::to_string(std::numeric_limits<int>::max()));
    return static_cast<int>(n);
}

double Runner::toNumber(const Line& line, const std::string& token) {
    try {
        std::size_t used = 0;
        double n = std::stod(token, &used);
        // stod also accepts the words inf and nan, which isfinite turns away; trailing characters
        // are refused as in toInt.
        if (used != token.size() || !std::isfinite(n)) throw std::invalid_argument(token);
        return n;
    } catch (const std::exception&) {
        syntax(line, "\"" + token + "\" is not a number");
    }
}

namespace {

std::string numberText(double v) {
    char buf[32];
    // The %g form keeps limits short in messages: 3600 prints as 3600, where std::to_string would
    // give 3600.000000.
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

}  // namespace

double Runner::toNumberIn(const Line& line, const std::string& token, double lo, double hi,
                          const std::string& what, const std::string& unit) {
    // strtod gives infinity for a number too large for a double (1e999) and about 0 for one too small,
    // so those land outside the range below instead of being called "not a number".
    char* end = nullptr;
    // For an empty token end stays null, and the emptiness test that follows is placed first so
    // that end is not looked at.
    double v = token.empty() ? NAN : std::strtod(token.c_str(), &end);
    if (token.empty() || end != token.c_str() + token.size() || std::isnan(v))
        syntax(line, "\"" + token + "\" is not a number");
    // Both ends are allowed. With a range of 0 to 3600, 3600 passes and -1 fails, as does 1e999,
    // which arrives here as infinity.
    if (!(v >= lo && v <= hi))
        syntax(line, "\"" + token + "\" is out of range: " + what + " is from " + numberText(lo) + " to " +
                         numberText(hi) + " " + unit);
    return v;
}

double Runner::toWait(const Line& line, const std::string& token, const std::string& what) {
    return toNumberIn(line, token, 0, kMaxWaitSeconds, what);
}

void Runner::fail(const Line& line, const std::string& actual) {
    // The count comes before the echo test, so a quiet runner still reports the failure in its
    // totals.
    ++failed_;
    if (!options_.echoChecks) return;
    std::printf("FAILED line %d: %s\n    actual: %s\n", line.number, line.text.c_str(), actual.c_str());
}

// ---- frames ----

void Runner::advanceFrame() {
    // Hooks run ahead of the engine so that what they set holds for this frame. A hook must not
    // add another hook, because growing the vector would invalidate this loop.
    for (auto& hook : frameHooks_)
        hook();
    engine_->frame(step_);
}

void Runner::advanceFrames(int frames) {
    for (int i = 0; i < frames; ++i)
        advanceFrame();
}

void Runner::advanceSeconds(double seconds) {
    // Whole frames of the fixed step; a remainder shorter than a step runs as one shorter frame.
    double left = seconds;
    // With a step of 0.25, 0.6 seconds run as frames of 0.25, 0.25 and 0.1. Zero or negative
    // seconds run nothing. The step must be positive, or left would never shrink.
    while (left > 1e-9) {
        double dt = std::min(step_, left);
        // If less than a nanosecond would remain, this frame takes it too, so rounding left over
        // from the subtractions does not become an extra, almost empty frame.
        if (left - dt < 1e-9) dt = left;
        for (auto& hook : frameHooks_)
            hook();
        engine_->frame(dt);
        left -= dt;
    }
}

// ---- targets ----

engine::Component& Runner::instance(const Line& line, const std::string& className) {
    // The registry holds types of other categories as well, so a known name is still refused
    // unless it is a component.
    const engine::TypeInfo* info = engine::types().find(className);
    if (!info || info->category != engine::TypeInfo::Category::Component)
        syntax(line, "unknown class \"" + className + "\"");
    if (cacheInstances_) {
        if (cachedScene_ != engine_->world().sceneCount()) {
            cachedInstances_.clear();
            cachedScene_ = engine_->world().sceneCount();
        }
        // An inactive cached instance is passed over because the search below may now find an
        // active one, which takes precedence.
        auto it = cachedInstances_.find(className);
        if (it != cachedInstances_.end())
            if (engine::Component* c = it->second.get(); c && c->object().activeInHierarchy()) return *c;
    }
    // The first match is kept unless it is inactive and a later one is active. Of three matches
    // that are inactive, active and active, the second is returned; an inactive one is returned
    // only if no match is active.
    engine::Component* found = nullptr;
    engine_->world().forEachObject([&](engine::SceneObject& o) {
        for (auto& c : o.components()) {
            if (!c->alive() || !info->isInstance(c.get())) continue;
            // Prefer an instance that is active in the scene.
            if (!found || (!found->object().activeInHierarchy() && o.activeInHierarchy())) found = c.get();
        }
    });
    if (!found) syntax(line, "no instance of " + className + " in the loaded scenes");
    if (cacheInstances_) cachedInstances_[className] = engine::Ref<engine::Component>(found);
    return *found;
}

namespace {

// A step "#N" picks a child by its position. No object has more children than an int can count, so a
// longer index is named as what it is instead of failing somewhere below with a bare library message.
void checkChildIndices(const Line& line, const std::string& target, const std::string& path) {
    std::size_t start = 0;
    while (start < path.size()) {
        // For the last step find returns npos, which min turns into the path's length; start then
        // moves past the end and the loop stops.
        std::size_t end = std::min(path.find('/', start), path.size());
        std::string step = path.substr(start, end - start);
        // A step such as #2a, or a lone #, is not an index and is left for findPath to judge.
        if (step.size() > 1 && step[0] == '#' &&
            step.find_first_not_of("0123456789", 1) == std::string::npos) {
            std::string digits = step.substr(1);
            // Leading zeros would spoil the length test below. 0007 becomes 7, and for 000 the
            // search gives npos, so min keeps one digit and leaves 0.
            digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
            // Nine digits fit in an int and eleven do not. Two texts of ten digits compare in the
            // same order as their numbers, so 2147483648 is refused without being converted.
            if (digits.size() > 9 && (digits.size() > 10 || digits > "2147483647"))
                Runner::syntax(line, "\"" + target + "\": the child index " + step +
                                         " is out of range (at most #2147483647)");
        }
        start = end + 1;
    }
}

}  // namespace

// The first part of the target picks a starting object, and whatever follows the first slash is
// then walked down from there. For @Hud.rows[2]/Icon, head is Hud.rows[2], the class Hud, the
// field rows, the index 2 and rest Icon.
engine::Object& Runner::thing(const Line& line, const std::string& target) {
    if (target.empty()) syntax(line, "a target is missing");
    std::string rest;
    engine::Object* at = nullptr;
    if (target[0] == '@') {
        std::size_t end = target.find('/');
        std::string head = target.substr(1, end == std::string::npos ? std::string::npos : end - 1);
        rest = end == std::string::npos ? "" : target.substr(end + 1);
        std::string className = head.substr(0, head.find('.'));
        engine::Component& c = instance(line, className);
        if (head.find('.') == std::string::npos) {
            at = &c.object();
        } else {
            std::string field = head.substr(head.find('.') + 1);
            // -1 stands for no index, so the field's own value is used.
            int index = -1;
            if (auto open = field.find('['); open != std::string::npos) {
                auto close = field.find(']', open);
                if (close == std::string::npos) syntax(line, "\"" + target + "\": a [ is not closed");
                index = toInt(line, field.substr(open + 1, close - open - 1));
                field = field.substr(0, open);
            }
            engine::Value v;
            const engine::TypeInfo* info = engine::types().typeOf(c);
            if (!info || !info->getField(c, field, v))
                syntax(line, className + " has no field \"" + field + "\"");
            if (index >= 0) {
                if (!v.isList()) syntax(line, className + "." + field + " is not a list");
                if (index >= static_cast<int>(v.asList().size()))
                    syntax(line, className + "." + field + " has no entry " + std::to_string(index));
                // The entry is copied out first because it lives inside the list that v holds and
                // is about to give up.
                engine::Value entry = v.asList()[index];
                v = entry;
            }
            at = v.target();
            if (!at)
                syntax(line,
                       "\"" + target + "\" refers to nothing (the field is empty or its target is gone)");
        }
    } else {
        std::string first = target.substr(0, target.find('/'));
        rest = target.size() > first.size() ? target.substr(first.size() + 1) : "";
        // Scene objects come before assets. For sounds/click, an object named sounds is tried
        // first, and only without one is the full text, slash included, looked up as an asset
        // name.
        at = engine_->world().find(first);
        if (!at) {
            if (auto* asset = engine_->assets().find(target)) return *asset;
            syntax(line, "no object or asset named \"" + first + "\"");
        }
    }
    if (!rest.empty()) {
        // Paths lead down from scene objects, so a component stands in for the object that carries
        // it.
        engine::SceneObject* obj = dynamic_cast<engine::SceneObject*>(at);
        if (!obj)
            if (auto* c = dynamic_cast<engine::Component*>(at)) obj = &c->object();
        if (!obj) syntax(line, "\"" + target + "\": an asset has no children");
        checkChildIndices(line, target, rest);
        engine::SceneObject* child = obj->findPath(rest);
        if (!child) syntax(line, "\"" + target + "\": no object at \"" + rest + "\" below " + obj->path());
        at = child;
    }
    return *at;
}

engine::SceneObject& Runner::object(const Line& line, const std::string& target) {
    engine::Object& t = thing(line, target);
    if (auto* o = dynamic_cast<engine::SceneObject*>(&t)) return *o;
    if (auto* c = dynamic_cast<engine::Component*>(&t)) return c->object();
    syntax(line, "\"" + target + "\" is an asset, not a scene object");
}

// ---- values ----

engine::Value Runner::parseValue(const Line& line, std::size_t first, std::size_t last) {
    // The range is half open: last is one past the final token. Several tokens must all be
    // numbers, so 1 0.5 0 becomes a list of three.
    if (first >= last) syntax(line, "a value is missing");
    if (last - first > 1) {
        engine::ValueList list;
        for (std::size_t i = first; i < last; ++i)
            list.emplace_back(toNumber(line, line.tokens[i]));
        return engine::Value(std::move(list));
    }
    const std::string& t = line.tokens[first];
    // Quoting decides the type here: "5" or "true" in quotes stays text, while the bare words
    // become a number and a boolean.
    if (line.quoted[first]) return engine::Value(t);
    if (t == "true") return engine::Value(true);
    if (t == "false") return engine::Value(false);
    try {
        std::size_t used = 0;
        double n = std::stod(t, &used);
        // A number must use up the whole token, so 3rd falls through and is returned as text, as
        // is a token for which stod throws.
        if (used == t.size()) return engine::Value(n);
    } catch (const std::exception&) {
    }
    return engine::Value(t);
}

namespace {

bool numberMatches(double actual, const std::string& expected, const Line& line) {
    // Both comparisons are strict: >5 does not accept 5.
    if (!expected.empty() && (expected[0] == '>' || expected[0] == '<')) {
        double v = Runner::toNumber(line, expected.substr(1));
        return expected[0] == '>' ? actual > v : actual < v;
    }
    if (!expected.empty() && expected[0] == '~') {
        auto slash = expected.find('/');
        if (slash == std::string::npos) Runner::syntax(line, "\"" + expected + "\": write ~VALUE/TOLERANCE");
        // For ~10/0.5 the slash is at index 3, so the value is the two characters 10 and the
        // tolerance 0.5. Results from 9.5 to 10.5 pass.
        double v = Runner::toNumber(line, expected.substr(1, slash - 1));
        double tol = Runner::toNumber(line, expected.substr(slash + 1));
        return std::fabs(actual - v) <= tol;
    }
    return std::fabs(actual - Runner::toNumber(line, expected)) <= 1e-4;
}

}  // namespace

bool Runner::matches(const Line& line, const engine::Value& actual, std::size_t first) {
    // The subtraction is unsigned, so first must not exceed the number of tokens; evaluate passes
    // at most that number.
    std::size_t count = line.tokens.size() - first;
    if (count == 0) syntax(line, "the expected value is missing");
    const std::string& e = line.tokens[first];
    if (actual.isBool()) {
        // A misspelt boolean stops the scenario instead of counting as a failed check.
        if (e != "true" && e != "false") syntax(line, "expected true or false, not \"" + e + "\"");
        return actual.asBool() == (e == "true");
    }
    if (actual.isNumber()) {
        if (count != 1) return false;
        return numberMatches(actual.asNumber(), e, line);
    }
    if (actual.isString()) return count == 1 && actual.asString() == e;
    if (actual.isList()) {
        const auto& list = actual.asList();
        if (list.size() != count) return false;
        for (std::size_t i = 0; i < count; ++i) {
            if (!list[i].isNumber()) return false;
            // Each entry is compared like a single number, so 1 >1 ~3/0.1 matches a list of 1, 2
            // and 3.
            if (!numberMatches(list[i].asNumber(), line.tokens[first + i], line)) return false;
        }
        return true;
    }
    if (actual.isNull() || actual.isReference()) {
        engine::Object* a = actual.target();
        // The null words are handled before thing is called, since it would look for an object of
        // that name and throw.
        if (e == "null" || e == "none") return a == nullptr;
        if (!a) return false;
        engine::Object& expected = thing(line, e);
        if (&expected == a) return true;
        // An object and a component on it name the same thing.
        auto objectOf = [](engine::Object* o) -> engine::Object* {
            if (auto* c = dynamic_cast<engine::Component*>(o)) return &c->object();
            return o;
        };
        return objectOf(&expected) == objectOf(a);
    }
    return false;
}

// ---- running ----

Check Runner::evaluate(const Line& line, std::size_t first) {
    if (first >= line.tokens.size()) syntax(line, "an expectation is missing");
    std::size_t at = first;
    // The word expect is optional here, so waitfor accepts an expectation with or without it.
    if (line.tokens[at] == "expect") ++at;
    if (at >= line.tokens.size()) syntax(line, "an expectation is missing");
    auto it = expectations_.find(line.tokens[at]);
    if (it == expectations_.end()) syntax(line, "unknown expectation \"" + line.tokens[at] + "\"");
    // The index handed on may equal the token count, when an expectation is written without
    // arguments.
    return it->second(*this, line, at + 1);
}

void Runner::execute(const Line& line) {
    // The line must have at least one token; runLine and runText skip blank and comment lines
    // before they call this.
    const std::string& name = line.tokens[0];
    if (name == "expect") {
        Check check = evaluate(line, 0);
        if (check.ok)
            ++passed_;
        else
            fail(line, check.actual);
        return;
    }
    if (name == "waitfor") {
        // waitfor EXPECTATION within S
        if (line.tokens.size() < 4 || line.tokens[line.tokens.size() - 2] != "within")
            syntax(line, "write: waitfor EXPECTATION within SECONDS");
        double limit = toWait(line, line.tokens.back(), "a waitfor limit");
        // The copy loses within and the seconds, so the expectation sees only its own arguments.
        // Its text and number stay whole for messages.
        Line inner = line;
        inner.tokens.resize(line.tokens.size() - 2);
        inner.quoted.resize(inner.tokens.size());
        double waited = 0;
        // The destructor ends caching on every way out, including an exception from evaluate, so
        // later commands search the scene afresh.
        struct InstanceCache {
            Runner& r;
            explicit InstanceCache(Runner& runner) : r(runner) { r.cacheInstances_ = true; }
            ~InstanceCache() {
                r.cacheInstances_ = false;
                r.cachedInstances_.clear();
            }
        } cache(*this);
        // The check runs once before any frame, so a limit of 0 still tests the present state.
        Check check = evaluate(inner, 1);
        // Frames here are whole steps: with a step of 0.02 and a limit of 0.05, three frames run
        // and the last check falls at 0.06. The small margin keeps rounding in waited from adding
        // a frame.
        while (!check.ok && waited < limit - 1e-9) {
            advanceFrame();
            waited += step_;
            check = evaluate(inner, 1);
        }
        if (check.ok) {
            ++passed_;
        } else {
            ++failed_;
            if (options_.echoChecks)
                std::printf("FAILED line %d: %s\n    still not true after %g s; actual: %s\n", line.number,
                            line.text.c_str(), limit, check.actual.c_str());
        }
        return;
    }
    auto it = commands_.find(name);
    if (it == commands_.end()) syntax(line, "unknown command \"" + name + "\"");
    it->second(*this, line);
}

int Runner::runFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "busline: cannot read scenario %s\n", path.c_str());
        std::printf("0 passed, 0 failed\n");
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    return runText(text.str(), path);
}

void Runner::runLine(const std::string& text, int number) {
    Line line = tokenize(text, number);
    if (line.tokens.empty()) return;
    if (!commands_.count(line.tokens[0]) && line.tokens[0] != "expect" && line.tokens[0] != "waitfor")
        syntax(line, "unknown command \"" + line.tokens[0] + "\"");
    // current_ points at a local variable, so each exit below clears it before the line goes out
    // of scope.
    current_ = &line;
    try {
        execute(line);
    } catch (const engine::ContentError& e) {
        current_ = nullptr;
        throw ScenarioError("line " + std::to_string(line.number) + ": " + e.what());
    } catch (...) {
        current_ = nullptr;
        throw;
    }
    current_ = nullptr;
}

int Runner::runText(const std::string& text, const std::string& sourceName) {
    // A scenario's log expectations look at the lines since it began (the first one's also at what
    // start-up wrote), so a runner that plays many scenarios does not keep every earlier line.
    if (runs_++ > 0) setLogMark(engine_->log().written());
    // The whole file is read and tokenized first, so a syntax error anywhere stops it before it runs.
    std::vector<Line> lines;
    int status = 0;
    try {
        std::istringstream in(text);
        std::string raw;
        int number = 0;
        while (std::getline(in, raw)) {
            // Blank and comment lines are counted too, so numbers in messages agree with the
            // source text.
            ++number;
            Line line = tokenize(raw, number);
            if (line.tokens.empty()) continue;
            if (!commands_.count(line.tokens[0]) && line.tokens[0] != "expect" && line.tokens[0] != "waitfor")
                syntax(line, "unknown command \"" + line.tokens[0] + "\"");
            lines.push_back(std::move(line));
        }
        for (auto& line : lines) {
            current_ = &line;
            try {
                execute(line);
            } catch (const engine::ContentError& e) {
                // The new exception leaves the inner try and is caught by the handler below, which
                // ends the scenario with status 2.
                throw ScenarioError("line " + std::to_string(line.number) + ": " + e.what());
            }
        }
        current_ = nullptr;
        status = failed_ > 0 ? 1 : 0;
    } catch (const ScenarioError& e) {
        // Flushing stdout first keeps the error after the output that led to it when both streams
        // go to the same place.
        std::fflush(stdout);
        std::fprintf(stderr, "%s: %s\n", sourceName.c_str(), e.what());
        std::fflush(stderr);
        status = 2;
    }
    std::printf("%d passed, %d failed\n", passed_, failed_);
    std::fflush(stdout);
    return status;
}

}  // namespace runner
