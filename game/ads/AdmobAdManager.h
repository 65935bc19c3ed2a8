#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/ad_network.h"
#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/script.h"
#include "game/ads/bannerView.h"

namespace game {

class callIntersitialInSeconds;

// The one part of the game that talks to the advertising SDK. It lives from the start scene to the end
// of the run, keeps one advert of each full-screen format loaded, shows them on request behind the
// loading-ad panel, puts the game's time scale back afterwards and runs the banner slots.
class AdmobAdManager : public engine::Script {
public:
    engine::Ref<engine::SceneObject> blackScreen;
    engine::Ref<engine::SceneObject> loadingAdPanel;
    engine::Ref<engine::SceneObject> rewardGarentedPanel;
    engine::Ref<engine::SceneObject> failToLoadAdPanel;
    std::string nextSceneName;
    bool ShowTestAds = false;
    std::vector<bannerView> banner;
    std::vector<std::shared_ptr<engine::ads::BannerView>> _bannerView;
    std::string interstitialAdID;
    std::string RewardeInterstitialAdID;
    bool wantToShowRewardedInterstitialAd = false;
    std::shared_ptr<engine::ads::FullScreenAd> _rewardedInterstitialAd;
    std::shared_ptr<engine::ads::FullScreenAd> _rewardedAd;
    std::string rewardedVideoID;
    bool wantToShowVideoAd = false;
    bool isRewardedAdLoaded = false;
    std::string appOpenAdID;
    bool showAppOpenAd = false;
    std::shared_ptr<engine::ads::FullScreenAd> appOpenAd;
    static engine::Ref<AdmobAdManager> instance;

    // Runs `request` on the ad manager of the moment; without one it does nothing. An error inside the
    // ad manager is logged there and never reaches the calling script's sequence (the facades use this).
    template <class F>
    static void withInstance(F&& request) {
        if (auto* ads = instance.get()) ads->engine().guarded(*ads, "advert request", [&] { request(*ads); });
    }
    engine::Ref<callIntersitialInSeconds> intersitialTimer;
    bool stopShowingAds = false;
    bool isAdmobIntiaalized = false;
    bool showLoadingAdsPanel = false;
    bool showExtraIntersitial = false;
    float loadAdPanelTime = 0;
    std::shared_ptr<engine::ads::FullScreenAd> _interstitialAd;
    bool isLoadingIntersitialAd = false;
    bool isLoadedIntersitial = false;
    float currentTimeScale = 1;
    bool isloadingAppOpen = false;
    bool appOPenLoaded = false;
    bool wentToBackground = false;
    bool isLoadingRewardedINtersitialAd = false;
    bool isLoadedRewardedIntersitialAd = false;
    int retryAttemptRewarded = 0;

    // ---- start-up (remote settings arrived) ----
    void InitAds();
    void onInitializationComp();
    void checkAdsForInternet();

    // ---- interstitial ----
    void LoadInterstitialAd();
    void ShowAdmobInterstitialAd();
    void ShowAdmobInterstitialAdExtra();

    // ---- app-open ----
    void LoadAppOpenAd();
    void showAdmobAppOpenAd();
    void showAdmobAppOpenAd1();

    // ---- rewarded formats ----
    void LoadRewardedAd();
    void ShowRewardedVideoAd(std::function<void()> rewardFunction);
    void LoadRewardedInterstitialAd();
    void ShowRewardedInterstitialAd();
    void Show_RewardedVideoAd_RewardedIntersitialAd();
    void AdReset();
    void gotReward();

    // ---- banner slots ----
    void showBannerAd(int index);
    void hideBanner(int index);
    void hideBannerAdsForAppOpen();
    void showBannersForAppOpenAd();

    void onCreated() override;
    void onApplicationPause(bool paused) override;

    // The sample identifiers the SDK publishes for test adverts.
    static constexpr const char* kSampleInterstitial = "ca-app-pub-3940256099942544/1033173712";
    static constexpr const char* kSampleAppOpen = "ca-app-pub-3940256099942544/9257395921";
    static constexpr const char* kSampleRewardedInterstitial = "ca-app-pub-3940256099942544/5354046379";
    static constexpr const char* kSampleRewarded = "ca-app-pub-3940256099942544/5224354917";
    static constexpr const char* kSampleBanner = "ca-app-pub-3940256099942544/6300978111";
    // The one targeting keyword sent with every rewarded-interstitial request.
    static constexpr const char* kRewardedInterstitialKeyword = "bus-driving-game";

    static void reflect(engine::TypeBuilder<AdmobAdManager>& t);

private:
    engine::ads::AdNetwork* network();
    void configRemoteValues();
    // Our own start-up state: the SDK has been asked to start and has not answered yet; the hand-over
    // to the next scene has begun.
    bool sdkStarting_ = false;
    bool handedOver_ = false;
    engine::Routine LoadNextScene();
    engine::Routine showInstersitialAd();
    void RegisterReloadHandler(engine::ads::FullScreenAd& ad);
    void RegisterEventHandlers(engine::ads::FullScreenAd& ad);
    engine::Routine DelayInAppOpen();
    void adClosed(const std::string& hold);
    void showAppOpenNow();

    void registerRewardedHandlers(engine::ads::FullScreenAd& ad);
    void registerRewardedInterstitialHandlers(engine::ads::FullScreenAd& ad);
    engine::Routine rewardedIntersitial();
    void failToLoadAd();
    void rewardGarented();

    void CreateBannerView();
    void CreateBannerViewCustom(int index);
    void LoadBannerAd(int index);
    void ListenToAdEvents(engine::ads::BannerView& view, int index);
    engine::Routine recallBannerAfterFail(int bannerIndex);

    void applySampleId(std::string& id, const char* sample) const;
    // Only the first manager of a run acts; a later one stays inert so that it cannot disturb it.
    bool primary() const { return instance.get() == this; }
    std::string holdTime(const char* request);
    void releaseTime(const std::string& hold);
    void holdWhileShown(const engine::ads::FullScreenAd& ad, const std::string& hold);
    std::string shownHold(const engine::ads::FullScreenAd* ad);
    void releaseShown(const engine::ads::FullScreenAd* ad);
    bool explainsStoppedTime();
    // Counts the requests waiting behind the loading-ad panel for as long as it lives.
    struct PanelWait {
        explicit PanelWait(int& count) : count_(count) { ++count_; }
        ~PanelWait() { --count_; }
        PanelWait(const PanelWait&) = delete;
        PanelWait& operator=(const PanelWait&) = delete;
        int& count_;
    };
    int holdsTaken_ = 0;
    int panelWaits_ = 0;
    // The hold of each advert on screen, released by its closed or failed event.
    std::vector<std::pair<const engine::ads::FullScreenAd*, std::string>> shownHolds_;
    static void show(engine::Ref<engine::SceneObject>& panel, bool shown);
    // Wraps an SDK callback: it runs only while this manager exists, inside the engine's error guard.
    template <class F>
    auto callback(const char* what, F f);
    bool slotInRange(int index) const { return index >= 0 && index < static_cast<int>(banner.size()); }
};

}  // namespace game
