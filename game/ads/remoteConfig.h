#pragma once

#include <map>
#include <string>

#include "engine/core/reflection.h"
#include "engine/core/script.h"
#include "engine/remote/remote_config.h"

namespace game {

// The remote configuration holder of the start scene: prepares the service, fetches and activates the
// remote ad settings, copies them into the statics below and then starts the ad manager. When the
// network returns, the watchdog asks it to resume from whatever step is missing.
class remoteConfig : public engine::Script {
public:
    bool isRemoteConfig = false;
    bool dataFetched = false;
    bool isRequestting = false;
    engine::Ref<engine::SceneObject> fetchUnsucesssfull;
    bool isFetchingData = false;

    // The remote ad settings: false and 0 until the remote values have been activated.
    static double timeToShowAdsInSeconds;
    static bool wantToShowTimerIntersitialAd;
    static bool StopShowingAds;
    static bool wantToShowLoadingAdsPanel;
    static bool stopShowingAdsAtLowEnd;
    static double versionToStopAds;
    static double loadAdPanelTime;
    static bool showExtraIntersitial;
    static engine::Ref<remoteConfig> instance;
    // The type the server must give each of the eight settings above; a wrong type fails the fetch.
    static const std::map<std::string, engine::remote::ConfigValue::Type>& settingTypes();

    void initializeRemoteConfig();
    void FetchDataAsync();
    void checkOnReconnection();

    void onStart() override;

    static void reflect(engine::TypeBuilder<remoteConfig>& t);

private:
    engine::remote::RemoteConfigService* service();
    void FetchComplete(const engine::remote::FetchOperation& fetch);
    void valuesArrived();
    void intialzeAds();
    void show(bool shown);
    // At most one configuration step and one fetch are under way at a time: a reconnection check that
    // comes while the dependency check or a configuration step is still waiting does nothing.
    bool checkingDependencies_ = false;
    bool configuring_ = false;
};

}  // namespace game
