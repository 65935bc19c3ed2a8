/*
 * Passes the component's enable and disable events on to the shared AdsManager; both handlers look
 * the instance up afresh and do nothing while there is none.
 */
#include "game/ads/PanelAdsOnOff.h"

#include "game/ads/AdsManager.h"

namespace game {

void PanelAdsOnOff::onEnable() {
    if (auto* ads = AdsManager::instance.get()) {
        // onDisable does not bring this banner back.
        ads->hideAdmobTopLeftBanner();
        ads->showAdmobAdpativeBannerTop();
        ads->showAdMobRectangleBannerBottomLeft();
        ads->showAdmobInterstitial();
    }
}

void PanelAdsOnOff::onDisable() {
    if (auto* ads = AdsManager::instance.get()) {
        ads->hideAdmobTopBanner();
        ads->hideAdmobBottomLeftBanner();
    }
}

void PanelAdsOnOff::reflect(engine::TypeBuilder<PanelAdsOnOff>&) {}

}  // namespace game
