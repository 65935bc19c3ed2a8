// The runner's commands for the simulated advertising network, the remote configuration server, the
// network, the app's foreground state and the device; and the advert expectations. Every setting made
// here belongs to the runner's machine, so it stays across `launch`.
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/runner/runner.h"
#include "engine/ads/ad_network.h"
#include "engine/remote/remote_config.h"
#include "game/ads/AdmobAdManager.h"

namespace runner {

namespace {

// Lets a scenario line drive the simulated outside world and check which adverts are on screen.
// installAdsCommands ties each first word to a handler, which receives the line split into tokens,
// with the command word at index 0, and changes the service or device straight away. A line that
// is written wrongly goes to Runner::syntax, and an engine without the needed service raises a
// ScenarioError. The remote settings move between two kinds of source: `set` and `clear` switch to
// simulated values, while `answer` is accepted only after `recorded`. Expectations report a
// mismatch as a Check holding the actual state.
void needTokens(const Line& line, std::size_t count, const char* usage) {
    if (line.tokens.size() < count) Runner::syntax(line, std::string("write: ") + usage);
}

// Only the two exact words are accepted, so a typing error cannot pass for "off". The function has
// no return after the last line and depends on Runner::syntax not coming back.
bool onOff(const Line& line, const std::string& token, const char* on, const char* off) {
    if (token == on) return true;
    if (token == off) return false;
    Runner::syntax(line, "\"" + token + "\": write " + on + " or " + off);
}

// Uses the same reader as the `wait` command, so advertising times are held to the same rules as
// waits; the last argument is the name given to that reader.
double seconds(const Line& line, const std::string& token) {
    return Runner::toWait(line, token, "an advertising time");
}

// The service is looked up afresh on each call, and a missing one becomes an error that stops the
// scenario, so callers can use the reference without a null test.
engine::ads::AdNetwork& network(Runner& r) {
    auto* n = r.engine().service<engine::ads::AdNetwork>();
    if (!n) throw ScenarioError("this engine has no advertising network");
    return *n;
}

engine::remote::RemoteConfigService& remote(Runner& r) {
    auto* s = r.engine().service<engine::remote::RemoteConfigService>();
    if (!s) throw ScenarioError("this engine has no remote configuration service");
    return *s;
}

void adsCommand(Runner& r, const Line& line) {
    const char* usage =
        "ads init-delay S | latency S | fill on|off | show ok|fail | reward on|off | autoclose S | close";
    // Two tokens are enough for `ads close`, which takes no argument. The other settings need a
    // third, and that is checked only after `close` has been dealt with.
    needTokens(line, 2, usage);
    auto& settings = network(r).settings();
    const std::string& what = line.tokens[1];
    if (what == "close") {
        // Closing needs an advert on screen. When there is none the line is refused, so a scenario
        // that expected an advert does not run on unnoticed.
        if (!network(r).closeShowing()) Runner::syntax(line, "no full-screen advert is on screen");
        return;
    }
    needTokens(line, 3, usage);
    const std::string& arg = line.tokens[2];
    if (what == "init-delay")
        settings.initDelay = seconds(line, arg);
    else if (what == "latency")
        settings.latency = seconds(line, arg);
    else if (what == "fill")
        settings.fill = onOff(line, arg, "on", "off");
    else if (what == "show")
        settings.showSucceeds = onOff(line, arg, "ok", "fail");
    else if (what == "reward")
        settings.grantReward = onOff(line, arg, "on", "off");
    else if (what == "autoclose")
        settings.autoClose = seconds(line, arg);
    else
        Runner::syntax(line, std::string("write: ") + usage);
}

// A remote value written as true, false, a number or a quoted text.
engine::remote::ConfigValue configValue(const Line& line, std::size_t at) {
    // Reads exactly one token, the range from at up to but not including at + 1. A bare word that
    // is neither true, false nor a number is refused: `remote set title hello` stops, while
    // `remote set title "hello"` stores a text.
    engine::Value v = Runner::parseValue(line, at, at + 1);
    if (v.isBool()) return engine::remote::ConfigValue(v.asBool());
    if (v.isNumber()) return engine::remote::ConfigValue(v.asNumber());
    if (line.quoted[at]) return engine::remote::ConfigValue(v.asString());
    Runner::syntax(line, "\"" + line.tokens[at] + "\": write true, false, a number or a quoted text");
}

// The simulated server starts from the game's embedded settings (none when the content has no such
// file); settings that cannot be read stop the scenario with the reason rather than start it from nothing.
engine::remote::ConfigDocument embeddedValues(const Line& line, Runner& r) {
    auto file = r.engine().config().contentDir / "remote_config.json";
    if (!std::filesystem::exists(file)) return {};
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = engine::remote::parseDocument(text.str(), {});
    if (!parsed.ok()) Runner::syntax(line, file.string() + ": " + parsed.error);
    return parsed.values;
}

// The embedded settings are loaded only on the switch to simulated values, so a second `remote
// set` adds to the first. Coming back after `remote recorded` loads them again and drops the
// earlier edits. The kind is changed last: if the embedded file cannot be read, the source stays
// as it was.
engine::remote::RemoteConfigService::Source& simulatedServer(const Line& line, Runner& r) {
    auto& source = remote(r).source();
    if (source.kind != engine::remote::RemoteConfigService::Source::Kind::Values) {
        source.values = embeddedValues(line, r);
        source.kind = engine::remote::RemoteConfigService::Source::Kind::Values;
    }
    return source;
}

// A recorded session's server: `remote answer ok KEY VALUE ...` or `remote answer fail "REASON"` gives
// the oldest fetch in flight its answer, which reaches the game at the next frame.
void recordedAnswer(Runner& r, const Line& line) {
    const char* usage = "write: remote answer ok [KEY VALUE ...] | remote answer fail \"REASON\"";
    if (line.tokens.size() < 3) Runner::syntax(line, usage);
    engine::remote::ParseResult answer;
    if (line.tokens[2] == "fail") {
        // The reason must be a single token, so a reason of several words has to be quoted.
        if (line.tokens.size() != 4) Runner::syntax(line, usage);
        answer.error = line.tokens[3];
    } else if (line.tokens[2] == "ok" && line.tokens.size() % 2 == 1) {
        // With n pairs the line has 3 + 2n tokens, which is why the count must be odd. `remote
        // answer ok a 1 b 2` has 7 tokens, and the loop reads its pairs at 3 and 5; `remote answer
        // ok a` has 4 and gets the usage message. If a key is repeated, the later value replaces
        // the earlier one.
        for (std::size_t i = 3; i < line.tokens.size(); i += 2)
            answer.values[line.tokens[i]] = configValue(line, i + 1);
    } else {
        Runner::syntax(line, usage);
    }
    if (remote(r).source().kind != engine::remote::RemoteConfigService::Source::Kind::Recorded)
        Runner::syntax(line,
                       "the remote settings are not a recorded server's: write `remote recorded` first");
    // This is a ScenarioError and not a syntax error because the line itself is well written: it
    // is the game that has made no request the answer could go to.
    if (!remote(r).answerRecorded(std::move(answer)))
        throw ScenarioError("line " + std::to_string(line.number) +
                            ": the recording gives the remote settings' server an answer here, but the game "
                            "has asked for none (the replay has gone another way)\n    " +
                            line.text);
}

void remoteCommand(Runner& r, const Line& line) {
    const char* usage =
        "remote set KEY VALUE | remote clear | remote fail on|off | remote unavailable N | remote recorded | "
        "remote answer ...";
    needTokens(line, 2, usage);
    const std::string& what = line.tokens[1];
    if (what == "recorded") {
        remote(r).source().kind = engine::remote::RemoteConfigService::Source::Kind::Recorded;
    } else if (what == "answer") {
        recordedAnswer(r, line);
    } else if (what == "set") {
        needTokens(line, 4, usage);
        // The right side of an assignment is evaluated first, so a badly written value stops the
        // line before the source is switched to simulated values.
        simulatedServer(line, r).values[line.tokens[2]] = configValue(line, 3);
    } else if (what == "clear") {
        // After this the source is of the simulated kind and empty, so a following `remote set`
        // starts from nothing and does not bring the embedded settings back.
        simulatedServer(line, r).values.clear();
    } else if (what == "fail") {
        needTokens(line, 3, usage);
        remote(r).setForcedFailure(onOff(line, line.tokens[2], "on", "off"));
    } else if (what == "unavailable") {
        needTokens(line, 3, usage);
        remote(r).setDependencyStatus(Runner::toInt(line, line.tokens[2]));
    } else {
        Runner::syntax(line, std::string("write: ") + usage);
    }
}

void netCommand(Runner& r, const Line& line) {
    needTokens(line, 2, "net online|offline");
    // `net online` sets the override to true; it does not lift it.
    r.engine().device().setReachabilityOverride(onOff(line, line.tokens[1], "online", "offline"));
}

void appCommand(Runner& r, const Line& line) {
    const char* usage = "app pause|resume|focus on|focus off|background|foreground|kill";
    needTokens(line, 2, usage);
    auto& e = r.engine();
    const std::string& what = line.tokens[1];
    if (what == "pause") {
        e.notifyPause(true);
    } else if (what == "resume") {
        e.notifyPause(false);
    } else if (what == "focus") {
        needTokens(line, 3, usage);
        e.notifyFocus(onOff(line, line.tokens[2], "on", "off"));
    } else if (what == "background") {
        // Going to the background reports the loss of focus before the pause, and `foreground`
        // undoes the two in reverse order. `app pause` and `app focus off` send just one of the
        // notices, for scenarios that need them apart.
        e.notifyFocus(false);
        e.notifyPause(true);
    } else if (what == "foreground") {
        e.notifyPause(false);
        e.notifyFocus(true);
    } else if (what == "kill") {
        // The system ends the game without a word, as a phone does to an app it needs the memory of:
        // nothing runs on the way out, so the next launch finds only what the game had already saved.
        std::fflush(nullptr);
        // SIGKILL cannot be caught, so no destructor or exit handler runs and buffered output
        // would be lost. The flush above saves what was printed through C streams, such as the
        // report of the scenario so far.
        std::raise(SIGKILL);
    } else {
        Runner::syntax(line, std::string("write: ") + usage);
    }
}

void deviceCommand(Runner& r, const Line& line) {
    const char* usage = "device memory MB | version \"TEXT\"";
    needTokens(line, 3, usage);
    const std::string& what = line.tokens[1];
    if (what == "memory") {
        int mb = Runner::toInt(line, line.tokens[2]);
        if (mb < 0) Runner::syntax(line, "memory is 0 MB or more");
        r.engine().device().setSystemMemoryMB(mb);
    } else if (what == "version") {
        r.engine().device().setVersionText(line.tokens[2]);
    } else {
        Runner::syntax(line, std::string("write: ") + usage);
    }
}

// The format word is checked before the comparison, because a misspelt one would otherwise satisfy
// `none` every time. "none" concerns the named format alone: with an interstitial on screen,
// `expect ad rewarded none` passes, and the reported state reads "interstitial showing".
Check adExpectation(Runner& r, const Line& line, std::size_t at) {
    needTokens(line, at + 2, "expect ad interstitial|appopen|rewarded|rewardedinterstitial showing|none");
    const std::string& format = line.tokens[at];
    if (format != "interstitial" && format != "appopen" && format != "rewarded" &&
        format != "rewardedinterstitial")
        Runner::syntax(line,
                       "\"" + format + "\": write interstitial, appopen, rewarded or rewardedinterstitial");
    bool wantShowing = onOff(line, line.tokens[at + 1], "showing", "none");
    auto showing = network(r).showing();
    bool isShowing = showing && format == engine::ads::formatName(showing->format);
    std::string actual =
        showing ? std::string(engine::ads::formatName(showing->format)) + " showing" : "none showing";
    return {isShowing == wantShowing, actual};
}

// Banners are addressed by the ad manager's slot index, as the game addresses them.
Check bannerExpectation(Runner&, const Line& line, std::size_t at) {
    needTokens(line, at + 2, "expect banner INDEX visible|hidden");
    int index = Runner::toInt(line, line.tokens[at]);
    bool wantVisible = onOff(line, line.tokens[at + 1], "visible", "hidden");
    bool visible = false;
    std::string actual = "hidden (no ad manager)";
    // A missing ad manager, an index outside the slots and an empty slot all count as hidden, so
    // `expect banner 9 hidden` passes when there is no slot 9. The text in the Check tells these
    // cases apart. The range test must stay before the element access.
    if (auto* ads = game::AdmobAdManager::instance.get()) {
        if (index >= 0 && index < static_cast<int>(ads->_bannerView.size()) && ads->_bannerView[index]) {
            visible = ads->_bannerView[index]->visible();
            actual = visible ? "visible" : "hidden";
        } else {
            actual = "hidden (the slot has no banner view)";
        }
    }
    return {visible == wantVisible, actual};
}

}  // namespace

// The word given here is the one a scenario line uses: the first token for a command, and the
// token after `expect` for an expectation.
void installAdsCommands(Runner& runner) {
    runner.addCommand("ads", adsCommand);
    runner.addCommand("remote", remoteCommand);
    runner.addCommand("net", netCommand);
    runner.addCommand("app", appCommand);
    runner.addCommand("device", deviceCommand);
    runner.addExpectation("ad", adExpectation);
    runner.addExpectation("banner", bannerExpectation);
}

}  // namespace runner
