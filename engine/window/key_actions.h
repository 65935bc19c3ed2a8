// Keys and gamepad buttons press the scene's own buttons, as the content's key table says
// (engine/ui/key_table.h): a key is tied to the actions its button is bound to, found through the
// reflected bindings of Button.onClick and Button.onPress, so the window knows no game class and none
// of the game's words.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/key_table.h"
#include "engine/window/drive_controls.h"

namespace engine {
class Button;
class Engine;
class World;
}  // namespace engine

namespace engine::window {

// The key table resolved to the keys of the keyboard (SDL key codes) and the buttons of a gamepad.
class KeyMap {
public:
    KeyMap() = default;
    // Resolves every name of the table. Throws ContentError naming the entry for a name that is no key
    // or gamepad button, a key or button given twice (to two controls, or to a control and a drive
    // input), and a key the window keeps for itself (F11, F12).
    explicit KeyMap(KeyTable table);
    // The content folder's table, checked against the buttons of every scene of the build list.
    static KeyMap load(Engine& engine);

    const KeyControl* controlForKey(std::int32_t keycode) const;
    const KeyControl* controlForButton(std::uint8_t gamepadButton) const;
    std::optional<DriveKey> driveKeyFor(std::int32_t keycode) const;
    const KeyTable& table() const { return table_; }

private:
    void claimKey(std::int32_t code, const std::string& entry, const std::string& name,
                  const std::string& user);

    KeyTable table_;
    std::map<std::int32_t, std::size_t> keys_;  // key code -> control, by its place in the table
    std::map<std::uint8_t, std::size_t> buttons_;
    std::map<std::int32_t, DriveKey> drive_;
    std::map<std::int32_t, std::string> users_;  // who a key already works, for the message of a second use
};

// The first button active in the scene and interactable with a binding to one of `actions` (in onPress
// for held keys, in onClick otherwise), or null. The order of `actions` is a preference.
Button* findButtonFor(const World& world, const std::vector<std::string>& actions, bool held);
// The button a control works now.
Button* buttonFor(const World& world, const KeyControl& control);

}  // namespace engine::window
