#include "game/ads/AdmobAdManager.h"

#include "engine/core/scene_object.h"
#include "game/ads/callIntersitialInSeconds.h"

namespace game {

engine::Ref<AdmobAdManager> AdmobAdManager::instance;

void AdmobAdManager::onCreated() {}
void AdmobAdManager::onApplicationPause(bool) {}
void AdmobAdManager::InitAds() {}
void AdmobAdManager::onInitializationComp() {}
void AdmobAdManager::checkAdsForInternet() {}
void AdmobAdManager::LoadInterstitialAd() {}
void AdmobAdManager::ShowAdmobInterstitialAd() {}
void AdmobAdManager::ShowAdmobInterstitialAdExtra() {}
void AdmobAdManager::LoadAppOpenAd() {}
void AdmobAdManager::showAdmobAppOpenAd() {}
void AdmobAdManager::showAdmobAppOpenAd1() {}
void AdmobAdManager::LoadRewardedAd() {}
void AdmobAdManager::ShowRewardedVideoAd(std::function<void()>) {}
void AdmobAdManager::LoadRewardedInterstitialAd() {}
void AdmobAdManager::ShowRewardedInterstitialAd() {}
void AdmobAdManager::Show_RewardedVideoAd_RewardedIntersitialAd() {}
void AdmobAdManager::AdReset() {}
void AdmobAdManager::gotReward() {}
void AdmobAdManager::showBannerAd(int) {}
void AdmobAdManager::hideBanner(int) {}
void AdmobAdManager::hideBannerAdsForAppOpen() {}
void AdmobAdManager::showBannersForAppOpenAd() {}

void AdmobAdManager::reflect(engine::TypeBuilder<AdmobAdManager>& t) {
    t.field("blackScreen", &AdmobAdManager::blackScreen)
        .field("loadingAdPanel", &AdmobAdManager::loadingAdPanel)
        .field("rewardGarentedPanel", &AdmobAdManager::rewardGarentedPanel)
        .field("failToLoadAdPanel", &AdmobAdManager::failToLoadAdPanel)
        .field("nextSceneName", &AdmobAdManager::nextSceneName)
        .field("ShowTestAds", &AdmobAdManager::ShowTestAds)
        .field("banner", &AdmobAdManager::banner)
        .field("interstitialAdID", &AdmobAdManager::interstitialAdID)
        .field("RewardeInterstitialAdID", &AdmobAdManager::RewardeInterstitialAdID)
        .field("wantToShowRewardedInterstitialAd", &AdmobAdManager::wantToShowRewardedInterstitialAd)
        .field("rewardedVideoID", &AdmobAdManager::rewardedVideoID)
        .field("wantToShowVideoAd", &AdmobAdManager::wantToShowVideoAd)
        .field("isRewardedAdLoaded", &AdmobAdManager::isRewardedAdLoaded)
        .field("appOpenAdID", &AdmobAdManager::appOpenAdID)
        .field("showAppOpenAd", &AdmobAdManager::showAppOpenAd)
        .field("intersitialTimer", &AdmobAdManager::intersitialTimer)
        .field("stopShowingAds", &AdmobAdManager::stopShowingAds)
        .field("isAdmobIntiaalized", &AdmobAdManager::isAdmobIntiaalized)
        .field("showLoadingAdsPanel", &AdmobAdManager::showLoadingAdsPanel)
        .field("showExtraIntersitial", &AdmobAdManager::showExtraIntersitial)
        .field("loadAdPanelTime", &AdmobAdManager::loadAdPanelTime)
        .field("isLoadingIntersitialAd", &AdmobAdManager::isLoadingIntersitialAd)
        .field("isLoadedIntersitial", &AdmobAdManager::isLoadedIntersitial)
        .field("currentTimeScale", &AdmobAdManager::currentTimeScale)
        .field("isloadingAppOpen", &AdmobAdManager::isloadingAppOpen)
        .field("appOPenLoaded", &AdmobAdManager::appOPenLoaded)
        .field("wentToBackground", &AdmobAdManager::wentToBackground)
        .field("isLoadingRewardedINtersitialAd", &AdmobAdManager::isLoadingRewardedINtersitialAd)
        .field("isLoadedRewardedIntersitialAd", &AdmobAdManager::isLoadedRewardedIntersitialAd)
        .field("retryAttemptRewarded", &AdmobAdManager::retryAttemptRewarded)
        .action("InitAds", &AdmobAdManager::InitAds)
        .action("onInitializationComp", &AdmobAdManager::onInitializationComp)
        .action("checkAdsForInternet", &AdmobAdManager::checkAdsForInternet)
        .action("LoadInterstitialAd", &AdmobAdManager::LoadInterstitialAd)
        .action("ShowAdmobInterstitialAd", &AdmobAdManager::ShowAdmobInterstitialAd)
        .action("ShowAdmobInterstitialAdExtra", &AdmobAdManager::ShowAdmobInterstitialAdExtra)
        .action("LoadAppOpenAd", &AdmobAdManager::LoadAppOpenAd)
        .action("showAdmobAppOpenAd", &AdmobAdManager::showAdmobAppOpenAd)
        .action("showAdmobAppOpenAd1", &AdmobAdManager::showAdmobAppOpenAd1)
        .action("LoadRewardedAd", &AdmobAdManager::LoadRewardedAd)
        .action("LoadRewardedInterstitialAd", &AdmobAdManager::LoadRewardedInterstitialAd)
        .action("ShowRewardedInterstitialAd", &AdmobAdManager::ShowRewardedInterstitialAd)
        .action("Show_RewardedVideoAd_RewardedIntersitialAd",
                &AdmobAdManager::Show_RewardedVideoAd_RewardedIntersitialAd)
        .action("AdReset", &AdmobAdManager::AdReset)
        .action("gotReward", &AdmobAdManager::gotReward)
        .action("showBannerAd", &AdmobAdManager::showBannerAd)
        .action("hideBanner", &AdmobAdManager::hideBanner)
        .action("hideBannerAdsForAppOpen", &AdmobAdManager::hideBannerAdsForAppOpen)
        .action("showBannersForAppOpenAd", &AdmobAdManager::showBannersForAppOpenAd)
        .staticValue("instance", &instance)
        .resetStatics([] { instance = nullptr; });
}

}  // namespace game
