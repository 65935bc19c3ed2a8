/*
 * Resolves the content's key table to SDL key and gamepad button codes, and finds the scene button
 * that a control works. KeyMap::load() reads the table, checks it against the scenes' buttons and
 * hands it to the constructor, which turns names into codes and rejects bad or doubled entries. At
 * run time a code leads to a control or a drive input, and buttonFor() searches the world for a
 * matching button.
 */
#include "engine/window/key_actions.h"

#include <algorithm>

#include <SDL.h>

#include "engine/core/engine.h"
#include "engine/core/world.h"
#include "engine/ui/ui.h"

namespace engine::window {

namespace {

bool bindsTo(const std::vector<Binding>& bindings, const std::string& action) {
    return std::any_of(bindings.begin(), bindings.end(),
                       [&](const Binding& b) { return b.action == action; });
}

std::optional<DriveKey> driveInput(const std::string& name) {
    if (name == "gas") return DriveKey::Gas;
    if (name == "brake") return DriveKey::Brake;
    if (name == "left") return DriveKey::Left;
    if (name == "right") return DriveKey::Right;
    return std::nullopt;
}

std::string listEntry(const std::string& list, std::size_t i) {
    return list + "[" + std::to_string(i) + "]";
}

// The buttons of every scene of the build list, which the table is checked against: a scene that does not
// build stops the start here, before the player could reach it.
BoundActions scenesButtons(Engine& engine, const KeyTable& table) {
    try {
        return buttonActionsOf(engine, engine.buildList());
    } catch (const ContentError& e) {
        // The error is thrown again with the table's path in front, because a scene's fault would
        // otherwise appear without saying why that scene was built at start.
        throw ContentError(
            table.file().string() +
            " is checked against the buttons of every scene of the build list, and a scene has "
            "errors:\n" +
            e.what());
    }
}

}  // namespace

// The table is moved into table_ first, as the lookup maps store positions in its list of
// controls. Names are resolved once here, so a wrong entry stops the construction and not a later
// key press.
KeyMap::KeyMap(KeyTable table) : table_(std::move(table)) {
    const std::vector<KeyControl>& controls = table_.controls();
    for (std::size_t c = 0; c < controls.size(); ++c) {
        const KeyControl& control = controls[c];
        std::string at = "controls." + control.name;
        for (std::size_t i = 0; i < control.keys.size(); ++i) {
            SDL_Keycode code = SDL_GetKeyFromName(control.keys[i].c_str());
            // The key is claimed before it is stored, so keys_ and drive_ cannot both hold the
            // same code.
            claimKey(code, listEntry(at + ".keys", i), control.keys[i],
                     "the control \"" + control.name + "\"");
            keys_[code] = c;
        }
        for (std::size_t i = 0; i < control.buttons.size(); ++i) {
            SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(control.buttons[i].c_str());
            std::string entry = listEntry(at + ".gamepad", i);
            if (b == SDL_CONTROLLER_BUTTON_INVALID)
                table_.fail(entry, "\"" + control.buttons[i] + "\" is not a gamepad button");
            // The check above has to precede this cast: the invalid value is -1, which would turn
            // into 255. emplace keeps the first entry, so the message can name the control that
            // had the button.
            auto [it, fresh] = buttons_.emplace(static_cast<std::uint8_t>(b), c);
            if (!fresh)
                table_.fail(entry, "the gamepad button \"" + control.buttons[i] +
                                       "\" already works the control \"" + controls[it->second].name + "\"");
        }
    }
    for (const DriveKeys& d : table_.drive()) {
        std::optional<DriveKey> input = driveInput(d.input);
        // fail() must not return, as *input is read below without another check.
        if (!input) table_.fail("drive." + d.input, "the window has no drive input \"" + d.input + "\"");
        for (std::size_t i = 0; i < d.keys.size(); ++i) {
            SDL_Keycode code = SDL_GetKeyFromName(d.keys[i].c_str());
            claimKey(code, listEntry("drive." + d.input, i), d.keys[i],
                     "the drive input \"" + d.input + "\"");
            drive_[code] = *input;
        }
    }
}

// Claims go by key code, not by spelling, so "w" and "W" clash. users_ is shared by controls and
// drive inputs, which is how a key given to one of each is caught.
void KeyMap::claimKey(std::int32_t code, const std::string& entry, const std::string& name,
                      const std::string& user) {
    if (code == SDLK_UNKNOWN) table_.fail(entry, "\"" + name + "\" is not the name of a key");
    if (code == SDLK_F11 || code == SDLK_F12)
        table_.fail(entry,
                    "the window keeps " + name + " for itself (F11 saves the recording, F12 a screenshot)");
    auto [it, fresh] = users_.emplace(code, user);
    if (!fresh) table_.fail(entry, "the key " + name + " already works " + it->second);
}

KeyMap KeyMap::load(Engine& engine) {
    KeyTable table = KeyTable::readFrom(engine.config().contentDir);
    // An empty table skips the check, so the scenes of the build list are not built for it.
    if (table.empty())
        engine.log().info(std::string("window: the content has no ") + KeyTable::kFileName +
                          ": the keyboard and the gamepad's buttons work nothing");
    else
        table.checkAgainst(scenesButtons(engine, table));
    return KeyMap(std::move(table));
}

// The result points into this KeyMap's table, so it must not outlive the map; null means that no
// control uses the key.
const KeyControl* KeyMap::controlForKey(std::int32_t keycode) const {
    auto it = keys_.find(keycode);
    return it == keys_.end() ? nullptr : &table_.controls()[it->second];
}

const KeyControl* KeyMap::controlForButton(std::uint8_t gamepadButton) const {
    auto it = buttons_.find(gamepadButton);
    return it == buttons_.end() ? nullptr : &table_.controls()[it->second];
}

std::optional<DriveKey> KeyMap::driveKeyFor(std::int32_t keycode) const {
    auto it = drive_.find(keycode);
    return it == drive_.end() ? std::nullopt : std::optional(it->second);
}

// Searches the world afresh on each call, so the answer follows buttons as they are hidden or
// disabled. With the actions A and B, a usable button for B is returned only when no usable button
// has A.
Button* findButtonFor(const World& world, const std::vector<std::string>& actions, bool held) {
    std::vector<Button*> buttons = world.findComponents<Button>();
    // The order of `actions` is a preference: the first action that some usable button has wins.
    for (const std::string& action : actions)
        for (Button* b : buttons) {
            if (!b->interactable || !b->isActiveAndEnabled()) continue;
            if (bindsTo(held ? b->onPress : b->onClick, action)) return b;
        }
    return nullptr;
}

Button* buttonFor(const World& world, const KeyControl& control) {
    return findButtonFor(world, control.actions, control.held);
}

}  // namespace engine::window
