#include "game/ads/CallAds.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/ads/AdmobAdManager.h"

namespace game {

engine::Ref<CallAds> CallAds::instance;

namespace {

// An error inside the ad manager is logged there and never reaches the calling script's sequence.
template <class F>
void withManager(F&& f) {
    if (auto* ads = AdmobAdManager::instance.get())
        ads->engine().guarded(*ads, "advert request", [&] { f(*ads); });
}

}  // namespace

void CallAds::onStart() {
    instance = this;
    engine().world().keepAcrossLoads(object());
}

void CallAds::showTopAdaptive() {
    withManager([](AdmobAdManager& ads) { ads.showBannerAd(0); });
}

void CallAds::hideTopAdaptive() {
    withManager([](AdmobAdManager& ads) { ads.hideBanner(0); });
}

// Slot 2 is asked for before slot 1.
void CallAds::showTopRightLeftBanner() {
    withManager([](AdmobAdManager& ads) {
        ads.showBannerAd(2);
        ads.showBannerAd(1);
    });
}

void CallAds::hideTopRightBanner() {
    withManager([](AdmobAdManager& ads) { ads.hideBanner(2); });
}

void CallAds::showRectangleBannerBottomLeft() {
    withManager([](AdmobAdManager& ads) { ads.showBannerAd(3); });
}

void CallAds::hideRectangleBannerBottomLeft() {
    withManager([](AdmobAdManager& ads) { ads.hideBanner(3); });
}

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
