#include "game/ads/AdsManager.h"

#include "engine/core/engine.h"
#include "game/ads/AdmobAdManager.h"
#include "game/ads/remoteConfig.h"

namespace game {

engine::Ref<AdsManager> AdsManager::instance;

// A later facade takes over: every facade forwards to the same ad manager anyway.
void AdsManager::onStart() {
    instance = this;
}

void AdsManager::showAdMobBannerTopLeft() {
    AdmobAdManager::withInstance([](AdmobAdManager& ads) { ads.showBannerAd(0); });
}

void AdsManager::hideAdmobTopLeftBanner() {
    AdmobAdManager::withInstance([](AdmobAdManager& ads) { ads.hideBanner(0); });
}

void AdsManager::showAdmobAdpativeBannerTop() {
    AdmobAdManager::withInstance([](AdmobAdManager& ads) { ads.showBannerAd(1); });
}

void AdsManager::showAdMobRectangleBannerBottomLeft() {
    AdmobAdManager::withInstance([](AdmobAdManager& ads) { ads.showBannerAd(2); });
}

void AdsManager::hideAdmobBottomLeftBanner() {
    AdmobAdManager::withInstance([](AdmobAdManager& ads) { ads.hideBanner(2); });
}

// "Top banner" takes down the top-left, the top adaptive and the bottom-left slots together.
void AdsManager::hideAdmobTopBanner() {
    AdmobAdManager::withInstance([](AdmobAdManager& ads) {
        ads.hideBanner(0);
        ads.hideBanner(1);
        ads.hideBanner(2);
    });
}

void AdsManager::showAdmobInterstitial() {
    AdmobAdManager::withInstance([](AdmobAdManager& ads) { ads.ShowAdmobInterstitialAd(); });
}

// Extra interstitials at menu moments only when the remote settings ask for them; otherwise not even
// the countdown is restarted.
void AdsManager::showAdmobInterstitialExtra() {
    if (!remoteConfig::showExtraIntersitial) return;
    AdmobAdManager::withInstance([](AdmobAdManager& ads) { ads.ShowAdmobInterstitialAd(); });
}

void AdsManager::reflect(engine::TypeBuilder<AdsManager>& t) {
    t.action("showAdMobBannerTopLeft", &AdsManager::showAdMobBannerTopLeft)
        .action("hideAdmobTopLeftBanner", &AdsManager::hideAdmobTopLeftBanner)
        .action("showAdmobAdpativeBannerTop", &AdsManager::showAdmobAdpativeBannerTop)
        .action("showAdMobRectangleBannerBottomLeft", &AdsManager::showAdMobRectangleBannerBottomLeft)
        .action("hideAdmobBottomLeftBanner", &AdsManager::hideAdmobBottomLeftBanner)
        .action("hideAdmobTopBanner", &AdsManager::hideAdmobTopBanner)
        .action("showAdmobInterstitial", &AdsManager::showAdmobInterstitial)
        .action("showAdmobInterstitialExtra", &AdsManager::showAdmobInterstitialExtra)
        .staticValue("instance", &instance)
        .resetStatics([] { instance = nullptr; });
}

}  // namespace game
