/*
 * Turns parameterless UI actions into banner requests on the ad manager, each with fixed slot
 * numbers. Every action goes through withInstance, which does nothing while no manager exists and
 * keeps an error in the manager from reaching the caller. The numbers index the manager's banner
 * list, so reordering that list changes what an action shows or hides.
 */
#include "game/ads/CallAds.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/ads/AdmobAdManager.h"

namespace game {

engine::Ref<CallAds> CallAds::instance;

// The script started last becomes `instance`; an earlier one still works, because the actions
// never read it.
void CallAds::onStart() {
    instance = this;
    engine().world().keepAcrossLoads(object());
}

void CallAds::showTopAdaptive() {
    AdmobAdManager::withInstance([](AdmobAdManager& ads) { ads.showBannerAd(0); });
}

void CallAds::hideTopAdaptive() {
    AdmobAdManager::withInstance([](AdmobAdManager& ads) { ads.hideBanner(0); });
}

// Slot 2 is asked for before slot 1.
void CallAds::showTopRightLeftBanner() {
    AdmobAdManager::withInstance([](AdmobAdManager& ads) {
        ads.showBannerAd(2);
        ads.showBannerAd(1);
    });
}

void CallAds::hideTopRightBanner() {
    AdmobAdManager::withInstance([](AdmobAdManager& ads) { ads.hideBanner(2); });
}

void CallAds::showRectangleBannerBottomLeft() {
    AdmobAdManager::withInstance([](AdmobAdManager& ads) { ads.showBannerAd(3); });
}

void CallAds::hideRectangleBannerBottomLeft() {
    AdmobAdManager::withInstance([](AdmobAdManager& ads) { ads.hideBanner(3); });
}

// A static outlives the object it refers to, so the reset hook puts `instance` back to null.
void CallAds::reflect(engine::TypeBuilder<CallAds>& t) {
    t.action("showTopAdaptive", &CallAds::showTopAdaptive)
        .action("hideTopAdaptive", &CallAds::hideTopAdaptive)
        .action("showTopRightLeftBanner", &CallAds::showTopRightLeftBanner)
        .action("hideTopRightBanner", &CallAds::hideTopRightBanner)
        .action("showRectangleBannerBottomLeft", &CallAds::showRectangleBannerBottomLeft)
        .action("hideRectangleBannerBottomLeft", &CallAds::hideRectangleBannerBottomLeft)
        .staticValue("instance", &instance)
        .resetStatics([] { instance = nullptr; });
}

}  // namespace game
