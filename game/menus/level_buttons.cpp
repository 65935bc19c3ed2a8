/*
 * Opens the level buttons whose flags hold 1 and times the adverts shown before a level's scene
 * loads. For the route scene the adverts are requested, the panels swapped, and a routine on the
 * calling script then clears the banners and loads the scene. The two advert helpers also work
 * alone, for a list that does its own timing.
 */
#include "game/menus/level_buttons.h"

#include "engine/core/engine.h"
#include "engine/core/script.h"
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
        // Both parts are checked before either is touched, so an incomplete entry stays exactly as
        // it was.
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

namespace {

// Waits of game time, as a script's own routine would wait.
engine::WaitAwaiter gameSeconds(double seconds) {
    // Built by hand because loadlevel is a free function, without a script's own wait to call.
    return {{engine::WaitRequest::Clock::Game, seconds}};
}

engine::Routine loadlevel(engine::Engine& engine) {
    co_await gameSeconds(4.0);
    hideLevelBanners();
    co_await gameSeconds(1.0);
    engine.loadScene("gameplay");
}

}  // namespace

void loadRouteSceneAfterAdverts(engine::Script& list, const engine::Ref<engine::SceneObject>& adsloading,
                                const engine::Ref<engine::SceneObject>& loadingPanel) {
    requestLevelAdverts();
    adsloading->setActive(false);
    loadingPanel->setActive(true);
    list.startRoutine(loadlevel(list.engine()));
}

void requestLevelAdverts() {
    // Without an ads manager the requests drop out, and the callers' panel and scene steps go on
    // unchanged.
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
