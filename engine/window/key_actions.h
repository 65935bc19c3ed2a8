// Keys and gamepad buttons press the scene's own buttons: a key is tied to the actions its button is bound
// to (the engine start key to a button whose click runs "startbus" or "enginestart"), found through the
// reflected bindings of Button.onClick and Button.onPress, so the window knows no game class.
#pragma once

#include <string>
#include <vector>

namespace engine {
class Button;
class World;
}  // namespace engine

namespace engine::window {

enum class GameKey {
    Engine,
    Door,
    Horn,  // held: the horn sounds while the key is down
    LeftIndicator,
    RightIndicator,
    Headlights,
    Camera,
    SeatBelt,
    DriveGear,
    ReverseGear,
    Mirror,
    Announcement,
    Respawn,
    Pause,  // resumes when a resume button is on screen
    Map,    // shows or hides the route map
};

// The action names a key stands for, in order of preference.
const std::vector<std::string>& actionsFor(GameKey key);
// Held keys press and release their button (onPress/onRelease) instead of clicking it.
bool isHeld(GameKey key);

// The first button active in the scene and interactable with a binding to one of `actions` (in onPress
// for held keys, in onClick otherwise), or null.
Button* findButtonFor(const World& world, const std::vector<std::string>& actions, bool held);
// The button a key acts on now (for Pause: a resume button when one is shown, else a pause button).
Button* buttonForKey(const World& world, GameKey key);

}  // namespace engine::window
