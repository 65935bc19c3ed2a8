/*
 * Brings the remote ad settings in through a chain of service callbacks: dependency check, in-app
 * defaults, fetch, activation, then the copy into the statics and the start of the ad manager.
 * Each step is begun by the completion of the one before it. Flags on the object record which step
 * is under way and how far the chain has come, and checkOnReconnection reads them to pick the
 * chain up again. Other classes read the results from the statics, with dataFetched telling them
 * whether a fetch has delivered.
 */
#include "game/ads/remoteConfig.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "game/ads/AdmobAdManager.h"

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

namespace {

using engine::remote::ConfigValue;

// Continuations of the service run only while the holder exists, inside the engine's error guard.
template <class F>
auto continuation(remoteConfig& holder, const char* what, F f) {
    // The capture is an engine::Ref instead of a raw pointer, so a reply that arrives after the
    // object is gone finds null and is dropped. The generic arguments let one wrapper serve
    // replies carrying a status, a bool, a fetch operation or nothing.
    return [self = engine::Ref<remoteConfig>(&holder), what, f](auto&&... args) {
        if (auto* h = self.get()) h->engine().guarded(*h, what, [&] { f(*h, args...); });
    };
}

}  // namespace

engine::remote::RemoteConfigService* remoteConfig::service() {
    return engine().service<engine::remote::RemoteConfigService>();
}

void remoteConfig::show(bool shown) {
    if (auto* panel = fetchUnsucesssfull.get()) panel->setActive(shown);
}

void remoteConfig::onStart() {
    instance = this;
    auto* config = service();
    if (!config) return;
    // Raised before the call: if the reply came during the call itself, raising it afterwards
    // would leave it set and block every later reconnection check.
    checkingDependencies_ = true;
    config->checkAndFixDependencies(
        continuation(*this, "remote configuration check", [](remoteConfig& h, int status) {
            h.checkingDependencies_ = false;
            if (status != 0) {
                h.engine().log().error("Could not resolve all remote configuration dependencies: " +
                                       std::to_string(status));
                // The chain ends here with isRemoteConfig untouched; while that is false, a later
                // reconnection check begins at the defaults step and does not repeat the
                // dependency check.
                return;
            }
            // The service's default instance is the one the engine provides.
            h.service()->setCrashReporting(true);
            h.initializeRemoteConfig();
            h.isRequestting = true;
        }));
}

const std::map<std::string, ConfigValue::Type>& remoteConfig::settingTypes() {
    // Built on the first call and shared from then on. The keys must match the names that
    // valuesArrived reads.
    static const std::map<std::string, ConfigValue::Type> types{
        {"timeToShowAdsInSeconds", ConfigValue::Type::Number},
        {"wantToShowTimerIntersitialAd", ConfigValue::Type::Bool},
        {"StopShowingAds", ConfigValue::Type::Bool},
        {"wantToShowLoadingAdsPanel", ConfigValue::Type::Bool},
        {"stopShowingAdsAtLowEnd", ConfigValue::Type::Bool},
        {"versionToStopAds", ConfigValue::Type::Number},
        {"loadAdPanelTime", ConfigValue::Type::Number},
        {"showExtraIntersitial", ConfigValue::Type::Bool}};
    return types;
}

void remoteConfig::initializeRemoteConfig() {
    auto* config = service();
    // A call made while the defaults are still being stored is dropped; one made after that stores
    // them again and leads to another fetch.
    if (!config || configuring_) return;
    configuring_ = true;
    engine().log().info("-------------------- Remote config setup --------------------");
    // Four test keys; the game's own eight settings have no in-app default and read false or 0 when the
    // server leaves them out.
    engine::remote::ConfigDocument defaults{{"config_test_string", ConfigValue("default local string")},
                                            {"config_test_int", ConfigValue(1)},
                                            {"config_test_float", ConfigValue(1.0)},
                                            {"config_test_bool", ConfigValue(false)}};
    // The expected types are handed over before the fetch that the completion of the defaults
    // starts, so they are in place when its values arrive.
    config->expectTypes(settingTypes());
    config->setDefaults(std::move(defaults),
                        continuation(*this, "remote configuration defaults", [](remoteConfig& h) {
                            h.configuring_ = false;
                            h.engine().log().info("RemoteConfig configured and ready!");
                            h.isRequestting = false;
                            // Set before FetchDataAsync because a failed fetch clears it again;
                            // the other order could overwrite that result.
                            h.isRemoteConfig = true;
                            h.FetchDataAsync();
                        }));
}

void remoteConfig::FetchDataAsync() {
    auto* config = service();
    if (!config || isFetchingData) return;
    engine().log().info("Fetching data...");
    isFetchingData = true;
    // A cache expiry of zero: every fetch goes to the server.
    config->fetch(0.0, continuation(*this, "remote configuration fetch",
                                    [](remoteConfig& h, const engine::remote::FetchOperation& fetch) {
                                        h.FetchComplete(fetch);
                                    }));
}

// An unfinished operation only frees the fetch slot, a successful one goes on to activation, and
// any other status shows the failure panel and takes the chain back to the defaults step.
void remoteConfig::FetchComplete(const engine::remote::FetchOperation& fetch) {
    if (!fetch.isCompleted) {
        engine().log().error("Retrieval hasn't finished.");
        isFetchingData = false;
        return;
    }
    auto info = service()->info();
    // The operation is asked only whether it finished; whether it succeeded comes from the
    // service's last fetch status.
    if (info.lastFetchStatus == engine::remote::FetchStatus::Success) {
        // isFetchingData stays set until the values are in.
        service()->activate(continuation(*this, "remote configuration activation",
                                         [](remoteConfig& h, bool) { h.valuesArrived(); }));
        return;
    }
    engine().log().error(std::string("FetchComplete was unsuccessful\nLastFetchStatus: ") +
                         engine::remote::fetchStatusName(info.lastFetchStatus));
    isRequestting = false;
    // The next reconnection check therefore runs initializeRemoteConfig again, even if an earlier
    // fetch had succeeded. dataFetched and the statics keep what that earlier fetch gave them.
    isRemoteConfig = false;
    show(true);
    isFetchingData = false;
}

// Runs whatever bool the activation reports, since its callback ignores that argument.
void remoteConfig::valuesArrived() {
    auto* config = service();
    engine().log().info("Remote data loaded and ready for use. Last fetch time " + config->info().fetchTime +
                        ".");
    // From now on callIntersitialInSeconds::resetTimer takes its period from
    // timeToShowAdsInSeconds instead of 120: a value of 90.7 gives 90 seconds. A countdown already
    // running keeps its current seconds until its next reset.
    dataFetched = true;
    isRequestting = false;
    timeToShowAdsInSeconds = config->value("timeToShowAdsInSeconds").doubleValue();
    wantToShowTimerIntersitialAd = config->value("wantToShowTimerIntersitialAd").booleanValue();
    StopShowingAds = config->value("StopShowingAds").booleanValue();
    wantToShowLoadingAdsPanel = config->value("wantToShowLoadingAdsPanel").booleanValue();
    stopShowingAdsAtLowEnd = config->value("stopShowingAdsAtLowEnd").booleanValue();
    versionToStopAds = config->value("versionToStopAds").doubleValue();
    loadAdPanelTime = config->value("loadAdPanelTime").doubleValue();
    showExtraIntersitial = config->value("showExtraIntersitial").booleanValue();
    show(false);
    isFetchingData = false;
    // Comes last so that the ad manager starts with all eight settings already in their statics.
    intialzeAds();
}

void remoteConfig::intialzeAds() {
    // A repeated fetch also ends up here; the check keeps it from calling InitAds on a manager
    // that is already initialized.
    if (auto* ads = AdmobAdManager::instance.get(); ads && !ads->isAdmobIntiaalized) ads->InitAds();
}

void remoteConfig::checkOnReconnection() {
    if (isRequestting || isFetchingData || checkingDependencies_ || configuring_) return;
    engine().log().info("-----------------------------wasPaused");
    // onStart sets the instance, so before that there is nothing to resume.
    auto* holder = instance.get();
    if (!holder) return;
    if (!holder->isRemoteConfig) {
        holder->initializeRemoteConfig();
    } else if (!holder->dataFetched) {
        // Reached, for example, after a fetch that came back unfinished: the defaults are in
        // place, only the values are missing.
        holder->FetchDataAsync();
    } else if (auto* ads = AdmobAdManager::instance.get()) {
        // With the values in, only the ads are left: an initialized manager rechecks them, any
        // other is started.
        if (ads->isAdmobIntiaalized)
            ads->checkAdsForInternet();
        else
            ads->InitAds();
    }
}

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
            // Statics outlive the object, so they are put back by hand. The values repeat the
            // initial ones at the top of the file; a new setting belongs in both places.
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
