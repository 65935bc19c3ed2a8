/*
 * Turns a running session into the lines of a scenario that plays it again. Inputs and changed
 * state become text entries through emit, while frames of equal length are only counted in run_,
 * which is closed whenever a line has to stand after them. Entries stay in memory and, once
 * streamTo has opened a file, are written there too. begin writes the state before the launch;
 * then frameBegins goes before each frame, draw after it to note what the game left, and finish
 * closes the file with the checks of the final state.
 */
#include "engine/replay/session_recorder.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <sstream>

#include "engine/ads/ad_network.h"
#include "engine/core/scene_object.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/remote/remote_config.h"
#include "engine/ui/ui.h"

namespace engine::replay {

namespace {

constexpr double kNetworkReadEvery = 0.5;    // seconds of real time between reads of the machine's network
constexpr double kPositionTolerance = 0.01;  // metres, per axis, in the final state

const char* onOff(bool on) {
    return on ? "on" : "off";
}

std::string touchPhase(Touch::Phase phase) {
    switch (phase) {
        case Touch::Phase::Began:
            return "began";
        case Touch::Phase::Moved:
            return "moved";
        case Touch::Phase::Stationary:
            return "stationary";
        case Touch::Phase::Ended:
            return "ended";
        case Touch::Phase::Canceled:
            return "canceled";
    }
    return "stationary";
}

// The touches are compared in order and without tolerance; the same fingers listed in another
// order count as a change.
bool sameTouches(const std::vector<Touch>& a, const std::vector<Touch>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].phase != b[i].phase || a[i].position != b[i].position || a[i].delta != b[i].delta)
            return false;
    return true;
}

// Writes booleans and numbers bare and a text in quotes, with quotes and backslashes escaped. An
// empty value is written as an empty text.
std::string configValue(const remote::ConfigValue& v) {
    switch (v.type()) {
        case remote::ConfigValue::Type::Bool:
            return v.booleanValue() ? "true" : "false";
        case remote::ConfigValue::Type::Number:
            return exact(v.doubleValue());
        case remote::ConfigValue::Type::Text:
        case remote::ConfigValue::Type::None:
            break;
    }
    // Texts are always quoted, so that "true" or "12" stay texts.
    std::string t = v.stringValue(), out = "\"";
    for (char c : t) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// The machine's time zone at a moment: "CET, UTC+01:00".
std::string zoneOf(LocalClock::TimePoint t) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    localtime_r(&seconds, &tm);
    // In minutes from here on. The sign is printed apart from the digits, hence the absolute
    // values below: -210 gives UTC-03:30, where plain division would put a second minus before the
    // minutes.
    long offset = tm.tm_gmtoff / 60;
    char text[64];
    std::snprintf(text, sizeof text, "time zone %s, UTC%c%02ld:%02ld", tm.tm_zone ? tm.tm_zone : "?",
                  offset < 0 ? '-' : '+', std::labs(offset) / 60, std::labs(offset) % 60);
    return text;
}

}  // namespace

// ---- tokens ----

std::string token(const std::string& text) {
    // A bare word must not look like a comment or a quoted text, nor fall apart at a space; an
    // empty text needs quotes to be seen at all. Anything else is quoted, and a line break becomes
    // a space, since a command takes one line.
    bool plain = !text.empty() && text[0] != '#' && text[0] != '"';
    for (char c : text)
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '"' || c == '\\') plain = false;
    if (plain) return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c == '\n' || c == '\r' ? ' ' : c;
    }
    return out + "\"";
}

// Writes a number so that reading it gives the same double. Below 1e15 a whole number is held
// exactly and prints without an exponent; the sign test sends -0 on to the digits below, where it
// keeps its sign.
std::string exact(double value) {
    // Whole numbers read as such (640, not 6.4e+02).
    if (std::fabs(value) < 1e15 && value == std::trunc(value) && !std::signbit(value)) {
        char whole[40];
        std::snprintf(whole, sizeof whole, "%.0f", value);
        return whole;
    }
    // Seventeen significant digits are enough for any double, so this is the fallback when no
    // shorter form reads back the same.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", value);
    // The shortest form that reads back the same is easier on the eye: 0.1 rather than 0.10000000000000001.
    for (int digits = 1; digits < 17; ++digits) {
        char shorter[40];
        std::snprintf(shorter, sizeof shorter, "%.*g", digits, value);
        if (std::strtod(shorter, nullptr) == value) return shorter;
    }
    return buf;
}

// Floats need their own version: 0.1f widened to a double would print as 0.10000000149011612,
// while compared as a float it is already exact at 0.1.
std::string exact(float value) {
    if (std::fabs(value) < 1e7f && value == std::trunc(value)) return exact(static_cast<double>(value));
    for (int digits = 1; digits <= 9; ++digits) {
        char shorter[40];
        std::snprintf(shorter, sizeof shorter, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(shorter, nullptr) == value) return shorter;
    }
    // Nine digits bring back any float, so only a NaN, which equals nothing, gets this far.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(value));
    return buf;
}

// Builds the path from the root down, one name per level. Where the name would not lead back to
// this object (a sibling of the same name is found first, the name is empty or begins with '#'),
// the step is its index among the siblings: a second Door at index 3 under Bus becomes Bus/#3.
std::string pathOf(const SceneObject& object) {
    const SceneObject* parent = object.parent();
    if (!parent) return object.name();
    std::string step = object.name();
    if (parent->findChild(step) != &object || step.empty() || step[0] == '#') {
        const auto& siblings = parent->children();
        for (std::size_t i = 0; i < siblings.size(); ++i)
            if (siblings[i].get() == &object) step = "#" + std::to_string(i);
    }
    return pathOf(*parent) + "/" + step;
}

// ---- recording ----

SessionRecorder::SessionRecorder(Engine& engine) : engine_(engine) {
    engine_.addSystem(*this);
}

// Both listeners hold a bare pointer to this recorder, so they are taken off before it goes.
SessionRecorder::~SessionRecorder() {
    engine_.inputEvents().setListener(nullptr);
    if (auto* remote = engine_.service<remote::RemoteConfigService>()) remote->setHttpAnswerListener(nullptr);
    engine_.removeSystem(*this);
}

// Writes everything the replay must set up before the game starts, with the launch line last. It
// has to run before the first recorded frame, because the state noted here is what later changes
// are measured against.
void SessionRecorder::begin() {
    engine_.inputEvents().setListener([this](const InputEvent& e) { onInput(e); });
    auto* remote = engine_.service<remote::RemoteConfigService>();
    if (remote) remote->setHttpAnswerListener([this](const remote::ParseResult& a) { onHttpAnswer(a); });

    emit("# A Busline session, recorded as it was played. Replay it with:");
    emit("#   busline --headless --scenario FILE");
    emit("# Played on the content in " + engine_.config().contentDir.string() +
         " (replay with --content there if that is not the game's own).");
    emit("# The launch: the store as it was, then the device, the network, the simulated advertising");
    emit("# network and remote settings, and the local clock.");
    // The replay's store is emptied first, so that keys it already holds do not mix with the
    // recorded ones.
    emit("pref clear");
    for (const auto& e : engine_.prefs().entries())
        emit("pref set " + token(e.key) +
             (e.isString ? " str " + configValue(remote::ConfigValue(e.text))
                         : " int " + std::to_string(e.number)));
    emit("device memory " + std::to_string(engine_.device().systemMemoryMB()));
    emit("device version " + token(engine_.device().versionText()));
    // Asked before pinNetwork, which sets an override itself; afterwards a followed network could
    // not be told from a forced one.
    followNetwork_ = !engine_.device().reachabilityOverride().has_value();
    if (followNetwork_)
        emit("# The network state is the machine's, read twice a second; its changes are written below.");
    pinNetwork();
    // Kept as the baseline after writing, so flushSettings adds a line only for what differs from
    // it.
    settings_ = currentSettings();
    for (const auto& [key, line] : settings_.lines)
        emit(line);
    if (remote) {
        const auto& source = remote->source();
        using Kind = remote::RemoteConfigService::Source::Kind;
        if (source.kind == Kind::File) {
            emit("# The remote settings come from the content's " + source.file.filename().string() + ".");
        } else if (source.kind == Kind::Values) {
            emit("remote clear");
            for (const auto& [key, value] : source.values)
                emit("remote set " + token(key) + " " + configValue(value));
        } else {
            // A session that is itself replaying recorded answers also ends up here, without the
            // note about a server; in both cases the replay waits for the answer lines.
            if (source.kind == Kind::Http)
                emit("# The remote settings came from " + source.url +
                     ", a real server: its answers are written where they reached the game.");
            emit("remote recorded");
        }
    }
    // The machine's clock has no place in a replay: the recording starts it on a whole second and says so.
    LocalDateTime now = engine_.clock().nowLocal();
    // The clock line holds whole seconds. The running game is set back to the same second, so that
    // it and the replay start from the same moment.
    now.nanosecond = 0;
    engine_.clock().setLocal(now);
    char clock[64];
    std::snprintf(clock, sizeof clock, "clock set %04d-%02d-%02dT%02d:%02d:%02d", now.year, now.month,
                  now.day, now.hour, now.minute, now.second);
    emit("# The local clock was read from the machine (" + zoneOf(engine_.clock().nowUtc()) +
         "); from here it runs with the frames. Stored moments (the daily reward's) are kept in UTC: a");
    emit("# replay in another time zone reads the same local time, but stores other moments.");
    emit(clock);
    // textMarkingLast looks for exactly this line and puts no mark before it.
    emit("launch");
}

// Can be called after recording has begun: the entries so far are written first, and emit and
// flushRun add the later ones. A run still being counted is left out until it is closed. On
// failure the reason goes into `error` and recording goes on in memory.
bool SessionRecorder::streamTo(const std::filesystem::path& file, std::string& error) {
    stream_.open(file, std::ios::trunc);
    if (!stream_) {
        error = "cannot write the recording " + file.string();
        return false;
    }
    std::optional<double> step;
    for (const Entry& e : entries_)
        write(e, step, stream_);
    // Carried over so that the next run repeats the step line only if its step differs from the
    // last one written.
    streamStep_ = step;
    stream_.flush();
    return true;
}

// Called before the frame runs. The network is read first so that flushState sees the new reading,
// and the changes are written before the frame is counted, because the replay must apply them
// ahead of it.
void SessionRecorder::frameBegins(double realDelta) {
    pinNetwork();
    flushState();
    // A run holds frames of one exact step: 60 frames of 0.02 and then one of 0.05 become two
    // runs, each with its own step line.
    if (run_.frames > 0 && run_.step != realDelta) flushRun();
    frameAt_ = engine_.time().realTime();
    if (run_.frames == 0) {
        run_.step = realDelta;
        run_.at = frameAt_;
    }
    ++run_.frames;
    ++frames_;
}

// The checks of the final state go to the file alone and never into the entries, so text() can
// still be called and adds its own.
void SessionRecorder::finish() {
    flushRun();
    if (!stream_.is_open()) return;
    for (const std::string& line : finalState())
        stream_ << line << '\n';
    stream_.close();
}

// Runs once the game has finished its frame. The scene and the time scale are compared with the
// last ones written, and an expect line closes the run, so the check stands right after the frame
// that made the change.
void SessionRecorder::draw() {
    captureBaseline();
    const std::string& scene = engine_.world().sceneName();
    if (scene != scene_) {
        scene_ = scene;
        emit("expect scene " + token(scene));
    }
    float scale = engine_.time().timeScale();
    if (scale != timeScale_) {
        timeScale_ = scale;
        emit("expect timescale " + exact(scale));
    }
}

// ---- lines ----

void SessionRecorder::emit(std::string line) {
    // The frames counted so far came before this line. Left open, their run would be written after
    // it and the replay would act too early.
    flushRun();
    Entry e;
    e.line = std::move(line);
    e.at = engine_.time().realTime();
    entries_.push_back(e);
    if (stream_.is_open()) {
        write(e, streamStep_, stream_);
        // Flushed at each line, so that the file holds the session up to its last event even if
        // finish is never reached.
        stream_.flush();
    }
}

// Closes the open run, if there is one. An entry with a frame count of 0 stands for a line of
// text, so an empty run must never be stored.
void SessionRecorder::flushRun() {
    if (run_.frames == 0) return;
    entries_.push_back(run_);
    if (stream_.is_open()) write(run_, streamStep_, stream_);
    run_ = Entry{};
}

// Writes a line as it is, or a run as its frame count, preceded by a step line when the step
// differs from the last one. `lastStep` belongs to one output: the file and each text keep their
// own, or a step line would be missing from one of them.
void SessionRecorder::write(const Entry& e, std::optional<double>& lastStep, std::ostream& out) const {
    if (e.frames == 0) {
        out << e.line << '\n';
        return;
    }
    if (!lastStep || *lastStep != e.step) out << "step " << exact(e.step) << '\n';
    lastStep = e.step;
    out << "frames " << e.frames << '\n';
}

std::string SessionRecorder::text() const {
    return textMarkingLast(-1);
}

// Builds the whole scenario with a mark where the last `seconds` begin; a negative value leaves
// the mark out. The mark never comes before the launch, so asking for more than was played puts it
// right after that line.
std::string SessionRecorder::textMarkingLast(double seconds) const {
    std::ostringstream out;
    std::optional<double> step;
    bool marked = seconds < 0, launched = false;
    double markAt = engine_.time().realTime() - seconds;
    auto mark = [&] {
        out << "# ---- the last " << exact(seconds) << " seconds begin here ----\nlog mark\n";
        marked = true;
    };
    // Works on a copy with the open run added, so the recording itself is not disturbed and can go
    // on.
    std::vector<Entry> all = entries_;
    if (run_.frames > 0) all.push_back(run_);
    for (const Entry& e : all) {
        if (!marked && launched && e.frames == 0 && e.at >= markAt - 1e-9) mark();
        if (!marked && launched && e.frames > 0) {
            // The first frame of the run that begins at the mark or later.
            double k = e.at >= markAt ? 0.0 : std::ceil((markAt - e.at) / e.step - 1e-9);
            if (k < static_cast<double>(e.frames)) {
                // The mark falls inside this run, which is split in two. With a run from 10.0 at a
                // step of 0.5 and the mark at 11.2, k is 2.4 rounded up to 3: three frames go
                // before the mark, the rest after. The small allowance above keeps a rounding
                // error from pushing an exact hit one frame on.
                Entry before = e, after = e;
                before.frames = static_cast<std::uint64_t>(k);
                after.frames = e.frames - before.frames;
                if (before.frames > 0) write(before, step, out);
                mark();
                write(after, step, out);
                continue;
            }
        }
        write(e, step, out);
        if (e.line == "launch") launched = true;
    }
    // Nothing was recorded at or after the mark, so it goes at the end, ahead of the final checks.
    if (!marked) mark();
    for (const std::string& line : finalState())
        out << line << '\n';
    return out.str();
}

// ---- inputs ----

void SessionRecorder::onInput(const InputEvent& e) {
    // Changes made before this input must be written before it: a field edited and then submitted
    // gives its edit line first.
    flushState();
    std::string target = e.object ? token(pathOf(*e.object)) : "";
    switch (e.kind) {
        case InputEvent::Kind::Press:
            return emit("button " + target + " press");
        case InputEvent::Kind::Release:
            return emit("button " + target + " release");
        case InputEvent::Kind::Click:
            return emit("button " + target + " click");
        case InputEvent::Kind::Submit:
            return emit("type " + target + " " + configValue(remote::ConfigValue(e.text)));
        case InputEvent::Kind::Focus:
            return emit(std::string("app focus ") + onOff(e.on));
        case InputEvent::Kind::Pause:
            return emit(e.on ? "app pause" : "app resume");
        case InputEvent::Kind::CloseAdvert:
            return emit("ads close");
    }
}

// Writes the answer as key and value pairs, with the quoted reason at the end when it failed, and
// places it before the frame that received it.
void SessionRecorder::onHttpAnswer(const remote::ParseResult& answer) {
    // Appended piece by piece: g++ 12 warns falsely (-Wrestrict) about a chain of additions here.
    std::string line = answer.ok() ? "remote answer ok" : "remote answer fail";
    auto add = [&line](const std::string& piece) {
        line.push_back(' ');
        line.append(piece);
    };
    for (const auto& [key, value] : answer.values) {
        add(token(key));
        add(configValue(value));
    }
    if (!answer.ok()) add(configValue(remote::ConfigValue(answer.error)));
    // The answer arrives at the first step of the frame now running: it is written before that frame.
    if (run_.frames == 0) return emit(line);
    // frameBegins has already counted the running frame, so it is taken back out: a run of 10 is
    // closed with 9 frames, the answer follows, and a new run of 1 begins with the same step and
    // the frame's own start time. The step is saved first because flushRun clears the run.
    double step = run_.step;
    --run_.frames;
    flushRun();
    emit(line);
    run_.step = step;
    run_.frames = 1;
    run_.at = frameAt_;
}

// Writes what has changed since the last call. Each part remembers what it wrote, so calling this
// for every input and again before the frame repeats nothing.
void SessionRecorder::flushState() {
    flushSettings();
    flushTouchesAndDrive();
    flushWorldInput();
}

// Holds the network state still between reads, so that the game sees only changes the recording
// can show. After a read at 3.0 a frame at 3.4 keeps the old state and one at 3.5 reads again. A
// state that was forced before the recording began is left alone.
void SessionRecorder::pinNetwork() {
    if (!followNetwork_) return;
    double now = engine_.time().realTime();
    if (networkReadAt_ >= 0 && now - networkReadAt_ < kNetworkReadEvery) return;
    networkReadAt_ = now;
    Device& device = engine_.device();
    // With the override lifted, the device answers for the machine itself; that answer then
    // becomes the new override.
    device.setReachabilityOverride(std::nullopt);
    device.setReachabilityOverride(device.internetReachable());
}

// Gives each setting a fixed key and its finished command line, so that a change shows as a
// different text. A service the engine does not have adds no lines.
SessionRecorder::Settings SessionRecorder::currentSettings() const {
    Settings s;
    s.lines["net"] = std::string("net ") + (engine_.device().internetReachable() ? "online" : "offline");
    if (auto* network = engine_.service<ads::AdNetwork>()) {
        const ads::AdNetworkSettings& a = network->settings();
        s.lines["ads 1"] = "ads init-delay " + exact(a.initDelay);
        s.lines["ads 2"] = "ads latency " + exact(a.latency);
        s.lines["ads 3"] = std::string("ads fill ") + onOff(a.fill);
        s.lines["ads 4"] = std::string("ads show ") + (a.showSucceeds ? "ok" : "fail");
        s.lines["ads 5"] = std::string("ads reward ") + onOff(a.grantReward);
        // A negative delay is written as 0.
        s.lines["ads 6"] = "ads autoclose " + exact(a.autoClose < 0 ? 0.0 : a.autoClose);
    }
    if (auto* remote = engine_.service<remote::RemoteConfigService>()) {
        s.lines["remote fail"] = std::string("remote fail ") + onOff(remote->forcedFailure());
        s.lines["remote unavailable"] = "remote unavailable " + std::to_string(remote->dependencyStatus());
    }
    return s;
}

void SessionRecorder::flushSettings() {
    Settings now = currentSettings();
    for (const auto& [key, line] : now.lines) {
        auto it = settings_.lines.find(key);
        if (it == settings_.lines.end() || it->second != line) emit(line);
    }
    settings_ = std::move(now);
}

// A touch line carries the whole list, so any difference rewrites all of it. When the last finger
// is gone the line says none; without it the replay would get no word of the change.
void SessionRecorder::flushTouchesAndDrive() {
    const std::vector<Touch>& touches = engine_.input().touches();
    if (!sameTouches(touches, touches_)) {
        touches_ = touches;
        std::string line = "touch";
        if (touches.empty()) line += " none";
        for (const Touch& t : touches)
            line += " " + touchPhase(t.phase) + " " + exact(t.position.x) + " " + exact(t.position.y) + " " +
                    exact(t.delta.x) + " " + exact(t.delta.y);
        emit(line);
    }
    const DriveInput& d = engine_.input().drive();
    if (d.throttle != drive_.throttle || d.brake != drive_.brake || d.steer != drive_.steer) {
        drive_ = d;
        emit("drive throttle " + exact(d.throttle) + " brake " + exact(d.brake) + " steer " + exact(d.steer));
    }
}

// The wheels, held buttons and fields on screen as the game left them at the end of the frame: what
// differs before the next frame is the player's doing. Only the active part of the scene is walked: the
// window reaches nothing else, and what the game hides lets go of itself as it is disabled.
void SessionRecorder::captureBaseline() {
    wheels_.clear();
    holds_.clear();
    fields_.clear();
    // A std::function rather than a plain lambda, because it calls itself for the children.
    std::function<void(SceneObject&)> visit = [&](SceneObject& o) {
        // Checking the object's own switch is enough: the walk comes down from the roots and never
        // enters an inactive parent.
        if (o.destroyed() || !o.activeSelf()) return;
        for (auto& c : o.components()) {
            if (!c->alive()) continue;
            if (auto* w = dynamic_cast<SteeringWheel*>(c.get()))
                wheels_.push_back({Ref<SteeringWheel>(w), w->angle, w->held()});
            else if (auto* h = dynamic_cast<HoldButton*>(c.get()))
                holds_.push_back({Ref<HoldButton>(h), h->pressed});
            else if (auto* f = dynamic_cast<InputField*>(c.get()))
                fields_.push_back({Ref<InputField>(f), f->text});
        }
        for (auto& child : o.children())
            visit(*child);
    };
    for (SceneObject* root : engine_.world().roots())
        visit(*root);
}

// Compares the controls noted by captureBaseline with their present state and writes the
// differences as the player's input. The noted state is updated too, so a second call before the
// next draw writes nothing twice. A control that no longer exists is skipped.
void SessionRecorder::flushWorldInput() {
    for (auto& s : fields_) {
        InputField* f = s.field.get();
        if (!f || s.text == f->text) continue;
        s.text = f->text;
        emit("edit " + token(pathOf(f->object())) + " " + configValue(remote::ConfigValue(f->text)));
    }
    for (auto& s : wheels_) {
        SteeringWheel* w = s.wheel.get();
        if (!w || (w->angle == s.angle && w->held() == s.held)) continue;
        std::string path = token(pathOf(w->object()));
        // A wheel just grabbed gets a drag line even at an unchanged angle, since that line also
        // tells of the hold. One turned and let go between two frames gets its last angle and then
        // the release; one only let go gets the release alone.
        if (w->angle != s.angle || w->held()) emit("wheel " + path + " drag " + exact(w->angle));
        if (!w->held()) emit("wheel " + path + " release");
        s.angle = w->angle;
        s.held = w->held();
    }
    for (auto& s : holds_) {
        HoldButton* h = s.hold.get();
        if (!h || s.pressed == h->pressed) continue;
        s.pressed = h->pressed;
        emit("hold " + token(pathOf(h->object())) + (h->pressed ? " down" : " up"));
    }
}

// ---- the end ----

std::vector<std::string> SessionRecorder::finalState() const {
    // These lines are taken from the state at the moment of the call, so they hold only when they
    // directly follow the last recorded frame.
    std::vector<std::string> out;
    out.push_back("# The state at the end of the recording: the replay checks that it arrives here.");
    out.push_back("expect scene " + token(engine_.world().sceneName()));
    out.push_back("expect timescale " + exact(engine_.time().timeScale()));
    for (const auto& e : engine_.prefs().entries())
        out.push_back("expect pref " + token(e.key) + " " +
                      (e.isString ? configValue(remote::ConfigValue(e.text)) : std::to_string(e.number)));
    World& world = engine_.world();
    for (VehicleController* v : world.findComponents<VehicleController>(true)) {
        glm::vec3 p = v->object().transform().position();
        std::string line = "expect prop " + token(pathOf(v->object())) + " Transform.position";
        // Each axis carries its own tolerance, as in ~12.5/0.01, so that a tiny difference in the
        // physics does not fail the replay.
        for (float axis : {p.x, p.y, p.z})
            line += " ~" + exact(axis) + "/" + exact(kPositionTolerance);
        out.push_back(line);
    }
    // Only the direct children of a canvas are checked, each by whether it is really active, its
    // parents included.
    for (Canvas* canvas : world.findComponents<Canvas>(true))
        for (const auto& panel : canvas->object().children())
            if (!panel->destroyed())
                out.push_back("expect shown " + token(pathOf(*panel)) +
                              (panel->activeInHierarchy() ? " true" : " false"));
    return out;
}

}  // namespace engine::replay
