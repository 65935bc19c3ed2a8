#include "game/menus/level_buttons.h"

#include "engine/core/engine.h"
#include "engine/ui/ui.h"
#include "game/ads/AdsManager.h"

namespace game {

void unlockLevelButtons(engine::Engine& engine, const std::vector<engine::Ref<engine::SceneObject>>& buttons,
                        const IntKeyFamily& flags, const std::string& owner) {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (flags.read(engine.prefs(), static_cast<int>(i)) != 1) continue;
        engine::SceneObject* entry = buttons[i].get();
        auto* button = entry ? entry->getComponent<engine::Button>() : nullptr;
        engine::SceneObject* lock = entry ? entry->child(0) : nullptr;
        if (!button || !lock) {
            engine.log().error(
                owner + ": level button " + std::to_string(i) +
                (entry ? " (" + entry->name() + ") needs a Button and a lock picture as first child"
                       : " is not set"));
            continue;
        }
        button->interactable = true;
        lock->setActive(false);
    }
}

void requestLevelAdverts() {
    if (auto* ads = AdsManager::instance.get()) {
        ads->showAdMobRectangleBannerBottomLeft();
        ads->showAdmobInterstitial();
    }
}

void hideLevelBanners() {
    if (auto* ads = AdsManager::instance.get()) {
        ads->hideAdmobTopBanner();
        ads->hideAdmobBottomLeftBanner();
    }
}

}  // namespace game
