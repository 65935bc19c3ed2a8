#include "game/ads/AdsManager.h"

#include "engine/core/engine.h"
#include "game/ads/AdmobAdManager.h"
#include "game/ads/remoteConfig.h"

namespace game {

engine::Ref<AdsManager> AdsManager::instance;

namespace {

// Every facade call goes to the ad manager of the moment; without one it does nothing.
// An error inside the ad manager is logged there and never reaches the calling script's sequence.
template <class F>
void withManager(F&& f) {
    if (auto* ads = AdmobAdManager::instance.get())
        ads->engine().guarded(*ads, "advert request", [&] { f(*ads); });
}

}  // namespace

// A later facade takes over: every facade forwards to the same ad manager anyway.
void AdsManager::onStart() {
    instance = this;
}

void AdsManager::showAdMobBannerTopLeft() {
    withManager([](AdmobAdManager& ads) { ads.showBannerAd(0); });
}

void AdsManager::hideAdmobTopLeftBanner() {
    withManager([](AdmobAdManager& ads) { ads.hideBanner(0); });
}

void AdsManager::showAdmobAdpativeBannerTop() {
    withManager([](AdmobAdManager& ads) { ads.showBannerAd(1); });
}

void AdsManager::showAdMobRectangleBannerBottomLeft() {
    withManager([](AdmobAdManager& ads) { ads.showBannerAd(2); });
}

void AdsManager::hideAdmobBottomLeftBanner() {
    withManager([](AdmobAdManager& ads) { ads.hideBanner(2); });
}

// "Top banner" takes down the top-left, the top adaptive and the bottom-left slots together.
void AdsManager::hideAdmobTopBanner() {
    withManager([](AdmobAdManager& ads) {
        ads.hideBanner(0);
        ads.hideBanner(1);
        ads.hideBanner(2);
    });
}

void AdsManager::showAdmobInterstitial() {
    withManager([](AdmobAdManager& ads) { ads.ShowAdmobInterstitialAd(); });
}

// Extra interstitials at menu moments only when the remote settings ask for them; otherwise not even
// the countdown is restarted.
void AdsManager::showAdmobInterstitialExtra() {
    if (!remoteConfig::showExtraIntersitial) return;
    withManager([](AdmobAdManager& ads) { ads.ShowAdmobInterstitialAd(); });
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
