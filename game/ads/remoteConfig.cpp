#include "game/ads/remoteConfig.h"

#include "engine/core/scene_object.h"

namespace game {

double remoteConfig::timeToShowAdsInSeconds = 0;
bool remoteConfig::wantToShowTimerIntersitialAd = false;
bool remoteConfig::StopShowingAds = false;
bool remoteConfig::wantToShowLoadingAdsPanel = false;
bool remoteConfig::stopShowingAdsAtLowEnd = false;
double remoteConfig::versionToStopAds = 0;
double remoteConfig::loadAdPanelTime = 0;
bool remoteConfig::showExtraIntersitial = false;
engine::Ref<remoteConfig> remoteConfig::instance;

void remoteConfig::onStart() {}
void remoteConfig::initializeRemoteConfig() {}
void remoteConfig::FetchDataAsync() {}
void remoteConfig::checkOnReconnection() {}

void remoteConfig::reflect(engine::TypeBuilder<remoteConfig>& t) {
    t.field("isRemoteConfig", &remoteConfig::isRemoteConfig)
        .field("dataFetched", &remoteConfig::dataFetched)
        .field("isRequestting", &remoteConfig::isRequestting)
        .field("fetchUnsucesssfull", &remoteConfig::fetchUnsucesssfull)
        .field("isFetchingData", &remoteConfig::isFetchingData)
        .action("initializeRemoteConfig", &remoteConfig::initializeRemoteConfig)
        .action("FetchDataAsync", &remoteConfig::FetchDataAsync)
        .action("checkOnReconnection", &remoteConfig::checkOnReconnection)
        .staticValue("timeToShowAdsInSeconds", &timeToShowAdsInSeconds)
        .staticValue("wantToShowTimerIntersitialAd", &wantToShowTimerIntersitialAd)
        .staticValue("StopShowingAds", &StopShowingAds)
        .staticValue("wantToShowLoadingAdsPanel", &wantToShowLoadingAdsPanel)
        .staticValue("stopShowingAdsAtLowEnd", &stopShowingAdsAtLowEnd)
        .staticValue("versionToStopAds", &versionToStopAds)
        .staticValue("loadAdPanelTime", &loadAdPanelTime)
        .staticValue("showExtraIntersitial", &showExtraIntersitial)
        .staticValue("instance", &instance)
        .resetStatics([] {
            timeToShowAdsInSeconds = 0;
            wantToShowTimerIntersitialAd = false;
            StopShowingAds = false;
            wantToShowLoadingAdsPanel = false;
            stopShowingAdsAtLowEnd = false;
            versionToStopAds = 0;
            loadAdPanelTime = 0;
            showExtraIntersitial = false;
            instance = nullptr;
        });
}

}  // namespace game
