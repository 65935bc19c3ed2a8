// The session recorder: writes a play session down as an automation scenario, in the runner's own
// command language, so that `busline --headless --scenario FILE` replays it frame for frame.
//
// What it writes, in order:
//   - the launch settings: the store's contents (`pref clear`, `pref set`), the device, the network, the
//     simulated advertising network and remote settings, the local clock, then `launch`;
//   - every frame's real step (`step`, `frames N`: runs of equal frames fold into one line; the game step
//     is the real step times the time scale, which `expect timescale` checks wherever it changes);
//   - every input as it reached the game, between the frames where it came: buttons pressed, released and
//     clicked by object path (`button PATH press|release|click`), text typed and submitted (`edit`,
//     `type`), the on-screen wheel and held buttons (`wheel`, `hold`), touches (`touch`), the drive values
//     when they change (`drive`), focus and pause (`app`), adverts closed (`ads close`), the network
//     coming and going (`net`), and the answers of a real remote-settings server (`remote answer`);
//   - checkpoints (`expect scene` when a scene loads), and at the end the final state: the scene, every
//     stored value, each vehicle's position and the shown state of every panel of the scene's canvases.
//
// Inputs are recorded where they reach the game, whatever produced them: button uses and focus changes
// through the engine's input events, and the state that the window sets between frames (touches, drive
// values, wheels, held buttons, field texts) by comparing it with what the game left at the end of the
// frame before. Key tables, steering smoothing or hit tests may change without breaking a recording.
//
// Sources of real time are driven from the recorded steps on replay: frame deltas are the steps, and the
// local clock, routines in real time and the service clock of the advertising network and the remote
// settings all advance by them. The local clock's start and the machine's network state are read from
// the machine: the recording says so and sets them. A real HTTP server cannot be asked again: its answers
// are written where they reached the game and the replay gives them back.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/input_events.h"
#include "engine/core/ref.h"

namespace engine {

class SceneObject;
class SteeringWheel;
class HoldButton;
class InputField;

namespace remote {
struct ParseResult;
}

namespace replay {

// ---- the command language's tokens ----
// A token as the runner reads it back: quoted when it holds spaces, quotes, a backslash or starts a
// comment, or is empty.
std::string token(const std::string& text);
// Numbers that read back to the same bits: 17 significant digits for doubles, 9 for floats.
std::string exact(double value);
std::string exact(float value);
// The path of an object from its scene root that the runner finds it by: a child's name, or "#N" where
// an earlier sibling has the same name.
std::string pathOf(const SceneObject& object);

class SessionRecorder : public System {
public:
    // Registers with the engine; create it before the engine's launch.
    explicit SessionRecorder(Engine& engine);
    ~SessionRecorder() override;
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // Writes the launch settings and `launch`. Call just before the engine's launch: the store is
    // written as it is now, and the local clock is put on its whole second so the replay can set it.
    void begin();
    // Also writes every line to `file` as it is made (a crash keeps what came before); false with the
    // reason when the file cannot be written.
    bool streamTo(const std::filesystem::path& file, std::string& error);
    // Just before each engine frame, once the window has set the frame's input.
    void frameBegins(double realDelta);
    // Ends the streamed file with the final state.
    void finish();

    // The recording so far, ending with the expectations of the state now.
    std::string text() const;
    // The same, with a mark where the last `seconds` of real time begin (`log mark` there, and a comment).
    std::string textMarkingLast(double seconds) const;
    std::uint64_t framesRecorded() const { return frames_; }

    void draw() override;

private:
    struct Entry {
        std::string line;  // a command, or empty for a run of frames
        double step = 0;   // a run: its real step and its count of frames
        std::uint64_t frames = 0;
        double at = 0;  // real time at which it begins
    };
    // What the runner's settings commands set, compared line by line.
    struct Settings {
        std::map<std::string, std::string> lines;  // key ("ads latency") -> the whole line
    };
    // The state the window sets between frames.
    struct WheelState {
        Ref<SteeringWheel> wheel;
        float angle = 0;
        bool held = false;
    };
    struct HoldState {
        Ref<HoldButton> hold;
        bool pressed = false;
    };
    struct FieldState {
        Ref<InputField> field;
        std::string text;
    };

    void onInput(const InputEvent& event);
    void onHttpAnswer(const remote::ParseResult& answer);
    void emit(std::string line);
    void flushRun();
    void write(const Entry& entry, std::optional<double>& lastStep, std::ostream& out) const;
    void flushState();
    void flushSettings();
    void flushTouchesAndDrive();
    void flushWorldInput();
    void captureBaseline();
    void pinNetwork();
    Settings currentSettings() const;
    std::vector<std::string> finalState() const;

    Engine& engine_;
    std::vector<Entry> entries_;
    Entry run_;  // the frames not yet written
    double frameAt_ = 0;
    std::uint64_t frames_ = 0;
    Settings settings_;
    std::vector<Touch> touches_;
    DriveInput drive_;
    std::vector<WheelState> wheels_;
    std::vector<HoldState> holds_;
    std::vector<FieldState> fields_;
    std::string scene_;
    float timeScale_ = 1;
    bool followNetwork_ = false;  // the machine's network state is read and pinned while recording
    double networkReadAt_ = -1;
    std::ofstream stream_;
    std::optional<double> streamStep_;
};

}  // namespace replay
}  // namespace engine
