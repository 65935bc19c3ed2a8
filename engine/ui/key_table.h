// Which keyboard key or gamepad button works which of the scene's buttons is content, not code: the
// content folder's keys.json names each control of the game, the keys and gamepad buttons that work it
// and the button actions it stands for. A key finds the first of its actions, in the order given, that a
// usable button of the current scene is bound to, so one key serves scenes whose buttons name the same
// control differently (one scene's door button runs "opendoor", another's "door"). A control either clicks that button or holds it down while the key is down (a horn:
// the button's press and release bindings). The driving keys name the drive input they give.
//
//   { "controls": {
//       "door": { "keys": ["F"], "gamepad": ["b"], "click": ["opendoor", "door"] },
//       "horn": { "keys": ["H", "Space"], "gamepad": ["x"], "hold": ["hornon"] } },
//     "drive": { "gas": ["W", "Up"], "brake": ["S", "Down"], "left": ["A", "Left"], "right": ["D", "Right"] }
//     }
//
// Key names are the keyboard's names of its keys (a letter, "Space", "Escape", "Tab", "Up", ...) and
// gamepad buttons the usual controller names ("a", "b", "x", "y", "back", "start", "leftshoulder",
// "dpup", ...): the window front-end, which knows the keyboard, resolves them and reports a name it does
// not know through fail(). Every action must be one that some button of a scene of the build list is
// bound to (in its click bindings, or its press bindings for a held control), so a renamed action is a
// content error at start and never a key that silently does nothing.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace engine {

class Engine;

struct KeyControl {
    std::string name;                  // the entry's name in the file, e.g. "door"
    std::vector<std::string> keys;     // keyboard key names
    std::vector<std::string> buttons;  // gamepad button names
    std::vector<std::string> actions;  // in order of preference
    bool held = false;                 // pressed while the key is down, instead of clicked
};

// The keys of one drive input ("gas", "brake", "left" or "right").
struct DriveKeys {
    std::string input;
    std::vector<std::string> keys;
};

// The actions that the buttons of some scenes are bound to.
struct BoundActions {
    std::set<std::string> clicked;  // Button.onClick
    std::set<std::string> pressed;  // Button.onPress
};

class KeyTable {
public:
    static constexpr const char* kFileName = "keys.json";
    static constexpr const char* kDriveInputs[] = {"gas", "brake", "left", "right"};

    // Reads a key table; throws ContentError naming the file and the entry when it is malformed.
    static KeyTable read(const std::filesystem::path& file);
    // The content folder's table, or an empty one (no keys work buttons) when the folder has none.
    static KeyTable readFrom(const std::filesystem::path& contentDir);

    // Throws ContentError naming the control and the action that no button in `bound` is bound to.
    void checkAgainst(const BoundActions& bound) const;

    const std::filesystem::path& file() const { return file_; }
    const std::vector<KeyControl>& controls() const { return controls_; }
    const std::vector<DriveKeys>& drive() const { return drive_; }
    const KeyControl* control(const std::string& name) const;
    bool empty() const { return controls_.empty() && drive_.empty(); }

    // Throws ContentError "<file>: <entry>: <reason>" (entry as "controls.door.keys[0]").
    [[noreturn]] void fail(const std::string& entry, const std::string& reason) const;

private:
    std::filesystem::path file_;
    std::vector<KeyControl> controls_;
    std::vector<DriveKeys> drive_;
};

// Builds each of the scenes (by name: the engine's build list, for the check at start) without entering
// it into the world, and collects what its buttons are bound to. Throws ContentError when a scene has
// errors.
BoundActions buttonActionsOf(Engine& engine, const std::vector<std::string>& scenes);

}  // namespace engine
