#include "engine/window/key_actions.h"

#include <algorithm>
#include <map>

#include "engine/core/world.h"
#include "engine/ui/ui.h"

namespace engine::window {

namespace {

const std::vector<std::string> kResume = {"resume", "Resume"};

const std::map<GameKey, std::vector<std::string>>& table() {
    static const std::map<GameKey, std::vector<std::string>> t = {
        {GameKey::Engine, {"startbus", "enginestart"}},
        {GameKey::Door, {"dooranimation", "door"}},
        {GameKey::Horn, {"horndown"}},
        {GameKey::LeftIndicator, {"leftind"}},
        {GameKey::RightIndicator, {"rightind"}},
        {GameKey::Headlights, {"headlights"}},
        {GameKey::Camera,
         {"rewardedadforcamerachange", "rewardedadforcamerachange1", "switchcamera", "cahngecamera",
          "cahngecamera1"}},
        {GameKey::SeatBelt, {"seat"}},
        {GameKey::DriveGear, {"upp"}},
        {GameKey::ReverseGear, {"downn"}},
        {GameKey::Mirror, {"mirror"}},
        {GameKey::Announcement, {"annucement"}},
        {GameKey::Respawn, {"re_born"}},
        {GameKey::Pause, {"pause", "Pause"}},
        {GameKey::Map, {"togglemap"}},
    };
    return t;
}

bool bindsTo(const std::vector<Binding>& bindings, const std::string& action) {
    return std::any_of(bindings.begin(), bindings.end(),
                       [&](const Binding& b) { return b.action == action; });
}

}  // namespace

const std::vector<std::string>& actionsFor(GameKey key) {
    return table().at(key);
}

bool isHeld(GameKey key) {
    return key == GameKey::Horn;
}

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

Button* buttonForKey(const World& world, GameKey key) {
    if (key == GameKey::Pause)
        if (Button* resume = findButtonFor(world, kResume, false)) return resume;
    return findButtonFor(world, actionsFor(key), isHeld(key));
}

}  // namespace engine::window
