/*
 * Requests, shows and replaces the game's adverts: banners, interstitials, app-open adverts,
 * rewarded videos and rewarded interstitials. InitAds reads the remote settings and starts the
 * SDK, whose answer leads to onInitializationComp: it creates the banners, requests the
 * full-screen adverts and starts the move to the next scene. A full-screen advert gets its
 * handlers when it arrives, is shown by a method of its format, and its closed or failed event
 * puts panels, flags and game time back in order. SDK answers come in through callback, and the
 * formats share the panels, the background flag and the list of time holds.
 */
#include "game/ads/AdmobAdManager.h"

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "game/ads/callIntersitialInSeconds.h"
#include "game/ads/remoteConfig.h"

namespace game {

using engine::ads::AdError;
using engine::ads::AdRequest;
using engine::ads::AdValue;
using engine::ads::Format;
using engine::ads::FullScreenAd;
using engine::ads::Reward;

// Set by the first manager created and emptied by the reset registered in reflect.
engine::Ref<AdmobAdManager> AdmobAdManager::instance;

namespace {

// The general numeric form with up to 15 significant digits and no trailing zeros: 2.0 -> "2".
std::string generalNumber(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

}  // namespace

// Wraps f for the SDK to call at some later time. The lambda holds a Ref and asks it again on each
// call, so an answer that arrives after the manager is gone does nothing. `what` is kept as a bare
// pointer and must outlive the callback, as a string literal does. The generic parameters fit
// whatever arguments an event passes, and f runs inside the engine's guarded call under that
// label.
template <class F>
auto AdmobAdManager::callback(const char* what, F f) {
    return [self = engine::Ref<AdmobAdManager>(this), what, f](auto&&... args) {
        if (auto* m = self.get()) m->engine().guarded(*m, what, [&] { f(*m, args...); });
    };
}

// Looked up afresh on each use and possibly null, so callers test the result before using it.
engine::ads::AdNetwork* AdmobAdManager::network() {
    return engine().service<engine::ads::AdNetwork>();
}

// ---- the game time the adverts hold ----
// Each request that stops the game holds game time under a name of its own. Once its advert is on screen
// the hold passes to that advert, and the advert's closed or failed event releases it; a request that
// finds no advert releases its own hold. So two requests in one frame, or a request during another's
// wait, each end only their own hold, and the game runs again once the last of them is done.

std::string AdmobAdManager::holdTime(const char* request) {
    // The running number makes each name unique: two interstitial requests hold "interstitial
    // (request 1)" and "interstitial (request 2)", and releasing one leaves the other in place.
    std::string hold = std::string(request) + " (request " + std::to_string(++holdsTaken_) + ")";
    engine().time().holds().take(*this, hold, [this] { return explainsStoppedTime(); });
    return hold;
}

void AdmobAdManager::releaseTime(const std::string& hold) {
    // An empty name means that no hold was taken, as for an interstitial without the loading
    // panel, or that an earlier event has already collected it.
    if (!hold.empty()) engine().time().holds().release(*this, hold);
}

// Moves a request's hold over to the advert about to be shown. Call it before show(), so that the
// advert's events find the entry however soon they come. The address serves purely as a key for
// comparison and is not followed.
void AdmobAdManager::holdWhileShown(const FullScreenAd& ad, const std::string& hold) {
    if (hold.empty()) return;
    // Taken again: a panel button may have let every hold go while the request waited.
    engine().time().holds().take(*this, hold, [this] { return explainsStoppedTime(); });
    shownHolds_.push_back({&ad, hold});
}

// Removes the entry as it returns it, so one hold is handed out once. When a second event of the
// same advert asks, it gets an empty name, which releaseTime ignores.
std::string AdmobAdManager::shownHold(const FullScreenAd* ad) {
    auto it =
        std::find_if(shownHolds_.begin(), shownHolds_.end(), [&](const auto& s) { return s.first == ad; });
    if (it == shownHolds_.end()) return {};
    std::string hold = it->second;
    shownHolds_.erase(it);
    return hold;
}

// Lets the game run again without touching the loading panel or the background flag, for events
// that come while the advert is still open.
void AdmobAdManager::releaseShown(const FullScreenAd* ad) {
    releaseTime(shownHold(ad));
}

// What the player sees while an advert keeps the game still: the loading-ad panel, the no-advert panel or
// the advert itself.
bool AdmobAdManager::explainsStoppedTime() {
    auto shown = [](const engine::Ref<engine::SceneObject>& p) { return p && p->activeInHierarchy(); };
    auto* sdk = network();
    return shown(loadingAdPanel) || shown(failToLoadAdPanel) || (sdk && sdk->showing());
}

// A panel the scene left out must not hold up the game: showing or hiding it is skipped.
void AdmobAdManager::show(engine::Ref<engine::SceneObject>& panel, bool shown) {
    if (auto* p = panel.get()) p->setActive(shown);
}

void AdmobAdManager::applySampleId(std::string& id, const char* sample) const {
    // The sample replaces the id in the field itself, so later requests use it as well. A slot
    // with no id gets the sample even with ShowTestAds off.
    if (id.empty() || ShowTestAds) id = sample;
}

// ---- life and start-up ----

void AdmobAdManager::onCreated() {
    engine().device().setSleepTimeout(engine::Device::SleepTimeout::Never);
    // A manager created later leaves the first one in place; the entry points ask primary() before
    // they act.
    if (!instance) instance = this;
    engine().world().keepAcrossLoads(object());
}

void AdmobAdManager::InitAds() {
    if (!primary()) return;
    // Read again on each call, ahead of the test below, so a repeated InitAds picks up new remote
    // values even though the SDK is not started twice.
    configRemoteValues();
    // The SDK starts once per run. A slow SDK is still starting when the watchdog's first check asks
    // again (1.1 s after the launch's focus gain); starting it a second time would request every advert
    // twice and hand over twice, losing a press made on the first "loading" scene.
    if (isAdmobIntiaalized || sdkStarting_) return;
    if (auto* sdk = network()) {
        // Raised before the call: if the SDK answered from within initialize, raising it
        // afterwards would leave it up for good. Without a network neither flag changes, and the
        // next InitAds tries again.
        sdkStarting_ = true;
        sdk->initialize(callback("advert initialisation", [](AdmobAdManager& m) {
            m.sdkStarting_ = false;
            m.isAdmobIntiaalized = true;
            m.onInitializationComp();
        }));
    }
}

// Copies the remote settings into the manager. stopShowingAds is only ever raised here: neither a
// changed version nor a cleared remote flag lowers it again.
void AdmobAdManager::configRemoteValues() {
    // The remote version is a number and the device's a text, so they match only in the shortest
    // form: 1.2 becomes "1.2" and equals neither "1.20" nor "1.2.0".
    if (generalNumber(remoteConfig::versionToStopAds) == engine().device().versionText() &&
        remoteConfig::StopShowingAds)
        stopShowingAds = true;
    showExtraIntersitial = remoteConfig::showExtraIntersitial;
    showLoadingAdsPanel = remoteConfig::wantToShowLoadingAdsPanel;
    if (engine().device().systemMemoryMB() < 2500 && remoteConfig::stopShowingAdsAtLowEnd)
        stopShowingAds = true;
    double panelTime = remoteConfig::loadAdPanelTime;
    // Converting a double beyond float's range is undefined, so the value is clamped first: 1e300
    // becomes FLT_MAX.
    if (panelTime > FLT_MAX) panelTime = FLT_MAX;
    if (panelTime < -FLT_MAX) panelTime = -FLT_MAX;
    loadAdPanelTime = static_cast<float>(panelTime);
    engine().log().info(std::string("Remotelt stop Ads") +
                        (remoteConfig::stopShowingAdsAtLowEnd ? "True" : "False"));
}

// Also registered as an action, so it can run more than once. The banner views are then built
// anew, while the load methods skip a format whose advert is already there.
void AdmobAdManager::onInitializationComp() {
    if (!primary()) return;
    CreateBannerView();
    LoadInterstitialAd();
    LoadAppOpenAd();
    LoadRewardedInterstitialAd();
    LoadRewardedAd();
    // The start scene hands over to the game once per run, whoever reports the SDK ready again.
    if (handedOver_) return;
    handedOver_ = true;
    startRoutine(LoadNextScene());
}

// The start scene hands over to the game a moment after the adverts are ready.
engine::Routine AdmobAdManager::LoadNextScene() {
    engine().log().error("LoadingScene");
    co_await waitRealtime(3.0);
    engine().loadScene(nextSceneName);
}

// Cheap to repeat: the load methods return by themselves when their advert is already loaded.
// Banner slots are not covered; they have the retry in recallBannerAfterFail.
void AdmobAdManager::checkAdsForInternet() {
    if (!primary()) return;
    LoadInterstitialAd();
    LoadAppOpenAd();
    LoadRewardedInterstitialAd();
    LoadRewardedAd();
}

// ---- interstitial ----

void AdmobAdManager::LoadInterstitialAd() {
    if (!primary()) return;
    if (stopShowingAds || isLoadingIntersitialAd || isLoadedIntersitial) return;
    engine().log().info("loading intersitial ad");
    isLoadingIntersitialAd = true;
    if (_interstitialAd) {
        _interstitialAd->destroy();
        _interstitialAd.reset();
    }
    applySampleId(interstitialAdID, kSampleInterstitial);
    auto* sdk = network();
    if (!sdk) return;
    sdk->load(Format::Interstitial, interstitialAdID, AdRequest{},
              callback("interstitial load", [](AdmobAdManager& m, std::shared_ptr<FullScreenAd> ad,
                                               std::optional<AdError> error) {
                  // An error counts as a failure even if an advert came with it. Both flags go
                  // down so that a later call can request again; nothing here retries by itself.
                  if (!ad || error) {
                      m.engine().log().info("interstitial ad failed to load an ad with error : " +
                                            (error ? error->message : std::string("no advert")));
                      m.isLoadingIntersitialAd = false;
                      m.isLoadedIntersitial = false;
                      return;
                  }
                  m.engine().log().info("Interstitial ad loaded with response : " + ad->responseInfo());
                  m._interstitialAd = ad;
                  m.isLoadingIntersitialAd = true;
                  m.isLoadedIntersitial = true;
                  // Attached on arrival, so the handlers are in place before the advert can be
                  // shown.
                  m.RegisterReloadHandler(*ad);
              }));
}

void AdmobAdManager::ShowAdmobInterstitialAd() {
    if (!primary()) return;
    // Every request pushes the next timed interstitial a full period away, in the stop-ads state too.
    if (auto* countdown = intersitialTimer.get()) countdown->resetTimer();
    if (stopShowingAds) return;
    startRoutine(showInstersitialAd());
}

void AdmobAdManager::ShowAdmobInterstitialAdExtra() {
    if (!primary()) return;
    if (showExtraIntersitial) ShowAdmobInterstitialAd();
}

// Without the loading panel the advert is shown at once, the hold stays empty and this request
// does not stop the game's time. With it, the game is held and the panel covers the wait.
engine::Routine AdmobAdManager::showInstersitialAd() {
    currentTimeScale = engine().time().ownScale();
    std::string hold;
    if (showLoadingAdsPanel) {
        hold = holdTime("interstitial");
        show(loadingAdPanel, true);
        // Counts this request in panelWaits_ until the block ends. The count has dropped again by
        // the time adClosed reads it, so a request does not keep the panel up on its own account.
        PanelWait waiting(panelWaits_);
        // Real time, because the hold has just stopped the game's: a wait in game time would not
        // run out.
        co_await waitRealtime(loadAdPanelTime);
    }
    // Tested after the wait, since another request may have used the advert in the meantime.
    if (_interstitialAd && _interstitialAd->canShowAd()) {
        // The game stays as it is until the advert reports closed or failed.
        holdWhileShown(*_interstitialAd, hold);
        _interstitialAd->show();
    } else {
        releaseTime(hold);
        LoadInterstitialAd();
        // The hold has been released two lines up, so the empty name leaves adClosed just the
        // panel and the background flag.
        adClosed({});
    }
    isLoadedIntersitial = false;
}

// The loading-ad panel stays up while another request still waits behind it.
void AdmobAdManager::adClosed(const std::string& hold) {
    releaseTime(hold);
    if (panelWaits_ == 0) show(loadingAdPanel, false);
    wentToBackground = false;
}

void AdmobAdManager::RegisterReloadHandler(FullScreenAd& ad) {
    ad.onAdFullScreenContentOpened = callback("interstitial opened", [](AdmobAdManager& m) {
        m.isLoadingIntersitialAd = false;
        m.wentToBackground = false;
        m.engine().log().info("Intersitial ad opened");
    });
    // The handlers live inside the advert, so they keep a plain address: a shared pointer to it
    // would make the advert own itself and never be freed.
    const FullScreenAd* key = &ad;
    ad.onAdFullScreenContentClosed = callback("interstitial closed", [key](AdmobAdManager& m) {
        // LoadInterstitialAd returns while either flag is up. This line lowers the loading flag;
        // showInstersitialAd lowers the loaded one after show().
        m.isLoadingIntersitialAd = false;
        // The hold is collected before the reload lets go of the old advert: its address is the
        // key, and a new advert could be given the same one.
        m.adClosed(m.shownHold(key));
        m.LoadInterstitialAd();
        m.engine().log().info("intersitial ad closed");
    });
    ad.onAdFullScreenContentFailed =
        callback("interstitial failed", [key](AdmobAdManager& m, const AdError&) {
            m.isLoadingIntersitialAd = false;
            m.adClosed(m.shownHold(key));
            m.engine().log().info("fail To load");
            m.LoadInterstitialAd();
            m.isLoadedIntersitial = false;
            m.engine().log().info("intersitial ad fail to load");
        });
}

// ---- app-open ----

void AdmobAdManager::LoadAppOpenAd() {
    if (!primary()) return;
    if (stopShowingAds || isloadingAppOpen || appOPenLoaded) return;
    if (appOpenAd) {
        appOpenAd->destroy();
        appOpenAd.reset();
    }
    applySampleId(appOpenAdID, kSampleAppOpen);
    isloadingAppOpen = true;
    auto* sdk = network();
    if (!sdk) return;
    sdk->load(Format::AppOpen, appOpenAdID, AdRequest{},
              callback("app-open load",
                       [](AdmobAdManager& m, std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
                           if (!ad || error) {
                               m.isloadingAppOpen = false;
                               m.appOPenLoaded = false;
                               return;
                           }
                           m.engine().log().info("App open ad loaded with response : " + ad->responseInfo());
                           m.appOPenLoaded = true;
                           m.appOpenAd = ad;
                           m.RegisterEventHandlers(*ad);
                       }));
}

// Going to the background raises the flag; coming back starts a routine that judges it a little
// later. When an interstitial caused the pause, its opened or closed event lowers the flag within
// that delay, and showAdmobAppOpenAd then returns without showing anything.
void AdmobAdManager::onApplicationPause(bool paused) {
    if (!primary()) return;
    engine().log().info("application pause");
    if (stopShowingAds || !showAppOpenAd) return;
    if (paused)
        wentToBackground = true;
    else
        startRoutine(DelayInAppOpen());
}

// The game's own full-screen adverts clear the background flag in their events, which arrive within
// this short delay; so only a real trip to the background brings up the app-open advert.
engine::Routine AdmobAdManager::DelayInAppOpen() {
    co_await waitRealtime(0.15);
    if (wentToBackground) {
        showAdmobAppOpenAd();
    } else {
        // The flag is down here, so the call below shows an advert only if a new pause raises it
        // again within this one frame.
        co_await nextFrame();
        showAdmobAppOpenAd();
    }
}

void AdmobAdManager::showAdmobAppOpenAd() {
    if (!primary()) return;
    if (stopShowingAds || !wentToBackground) return;
    showAppOpenNow();
}

// For a request made on purpose: unlike showAdmobAppOpenAd it does not ask whether the game has
// been in the background.
void AdmobAdManager::showAdmobAppOpenAd1() {
    if (!primary()) return;
    if (stopShowingAds) return;
    showAppOpenNow();
}

// Takes no hold on the game's time. The black screen goes up and the banners go down before the
// advert opens; its closed or failed event reverses both. With no advert ready, nothing on screen
// changes and one is requested for next time.
void AdmobAdManager::showAppOpenNow() {
    if (appOpenAd && appOpenAd->canShowAd()) {
        engine().log().info("Showing app open ad.");
        hideBannerAdsForAppOpen();
        appOpenAd->show();
    } else {
        LoadAppOpenAd();
        engine().log().info("App open ad is not ready yet.");
    }
}

void AdmobAdManager::RegisterEventHandlers(FullScreenAd& ad) {
    ad.onAdFullScreenContentOpened = callback("app-open opened", [](AdmobAdManager& m) {
        m.isloadingAppOpen = false;
        m.appOPenLoaded = false;
        m.engine().log().info("App open ad full screen content opened.");
    });
    ad.onAdFullScreenContentClosed = callback("app-open closed", [](AdmobAdManager& m) {
        show(m.blackScreen, false);
        m.showBannersForAppOpenAd();
        m.engine().log().info("App open ad full screen content closed.");
        m.wentToBackground = false;
        // Both flags have to be down before LoadAppOpenAd, which returns at once otherwise.
        m.isloadingAppOpen = false;
        m.appOPenLoaded = false;
        m.LoadAppOpenAd();
    });
    ad.onAdFullScreenContentFailed = callback("app-open failed", [](AdmobAdManager& m, const AdError& error) {
        m.isloadingAppOpen = false;
        m.appOPenLoaded = false;
        show(m.blackScreen, false);
        m.showBannersForAppOpenAd();
        m.LoadAppOpenAd();
        m.engine().log().info("App open ad failed to open full screen content with error : " + error.message);
    });
}

// ---- rewarded video ----

void AdmobAdManager::LoadRewardedAd() {
    if (!primary()) return;
    if (stopShowingAds || !wantToShowVideoAd) return;
    applySampleId(rewardedVideoID, kSampleRewarded);
    if (isRewardedAdLoaded) return;
    // Reached only with the flag down, so an advert still held here has been used or has failed
    // and can be destroyed.
    if (_rewardedAd) {
        _rewardedAd->destroy();
        _rewardedAd.reset();
    }
    engine().log().info("Loading the rewarded ad.");
    auto* sdk = network();
    if (!sdk) return;
    // No flag marks the request: a second call meanwhile sends a second request, and the last answer wins.
    sdk->load(Format::Rewarded, rewardedVideoID, AdRequest{},
              callback("rewarded load",
                       [](AdmobAdManager& m, std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
                           if (!ad || error) {
                               m.engine().log().error("Rewarded ad failed to load an ad with error : " +
                                                      (error ? error->message : std::string("no advert")));
                               m.isRewardedAdLoaded = false;
                               return;
                           }
                           m.engine().log().info("Rewarded ad loaded with response : " + ad->responseInfo());
                           m._rewardedAd = ad;
                           m.registerRewardedHandlers(*ad);
                           m.isRewardedAdLoaded = true;
                       }));
}

// Shows the rewarded video at once, with no loading panel before it. rewardFunction is copied into
// the reward callback and runs when the SDK reports the reward, long after this call has returned,
// so whatever it captures must live until then. It may be empty. The hold ends with the closed or
// failed event, not with the reward.
void AdmobAdManager::ShowRewardedVideoAd(std::function<void()> rewardFunction) {
    if (!primary()) return;
    if (stopShowingAds || !wantToShowVideoAd) return;
    currentTimeScale = engine().time().ownScale();
    std::string hold = holdTime("rewarded video");
    if (_rewardedAd && _rewardedAd->canShowAd()) {
        holdWhileShown(*_rewardedAd, hold);
        _rewardedAd->show(callback("rewarded reward", [rewardFunction](AdmobAdManager&, const Reward&) {
            if (rewardFunction) rewardFunction();
        }));
    } else {
        // Releases the hold first and then puts up the no-advert panel, so the game is not kept
        // waiting behind that panel by this request.
        adClosed(hold);
        failToLoadAd();
    }
}

// The paid, impression and click events are merely logged. Closed and failed do the work: they
// give back the hold, lower the loaded flag and request the next video.
void AdmobAdManager::registerRewardedHandlers(FullScreenAd& ad) {
    ad.onAdPaid = callback("rewarded paid", [](AdmobAdManager& m, const AdValue& value) {
        m.engine().log().info("Rewarded ad paid " + std::to_string(value.value) + " " + value.currencyCode +
                              ".");
    });
    ad.onAdImpressionRecorded = callback("rewarded impression", [](AdmobAdManager& m) {
        m.engine().log().info("Rewarded ad recorded an impression.");
    });
    ad.onAdClicked = callback("rewarded click",
                              [](AdmobAdManager& m) { m.engine().log().info("Rewarded ad was clicked."); });
    ad.onAdFullScreenContentOpened = callback("rewarded opened", [](AdmobAdManager& m) {
        m.engine().log().info("Rewarded ad full screen content opened.");
    });
    const FullScreenAd* key = &ad;
    ad.onAdFullScreenContentClosed = callback("rewarded closed", [key](AdmobAdManager& m) {
        m.adClosed(m.shownHold(key));
        m.engine().log().info("Rewarded ad full screen content closed.");
        // Lowered before the reload, as LoadRewardedAd returns while the flag is up.
        m.isRewardedAdLoaded = false;
        m.LoadRewardedAd();
    });
    ad.onAdFullScreenContentFailed =
        callback("rewarded failed", [key](AdmobAdManager& m, const AdError& error) {
            // adClosed may take the loading panel down; the no-advert panel then takes its place.
            m.adClosed(m.shownHold(key));
            m.failToLoadAd();
            m.isRewardedAdLoaded = false;
            m.engine().log().error("Rewarded ad failed to open full screen content with error : " +
                                   error.message);
            m.LoadRewardedAd();
        });
}

// ---- rewarded interstitial ----

void AdmobAdManager::LoadRewardedInterstitialAd() {
    if (!primary()) return;
    // Requested in the stop-ads state too; it is then never shown.
    if (!wantToShowRewardedInterstitialAd) return;
    applySampleId(RewardeInterstitialAdID, kSampleRewardedInterstitial);
    if (isLoadingRewardedINtersitialAd || isLoadedRewardedIntersitialAd) return;
    isLoadedRewardedIntersitialAd = false;
    if (_rewardedInterstitialAd) {
        _rewardedInterstitialAd->destroy();
        _rewardedInterstitialAd.reset();
    }
    isLoadingRewardedINtersitialAd = true;
    engine().log().info("Loading the rewarded interstitial ad.");
    auto* sdk = network();
    if (!sdk) return;
    AdRequest request;
    request.keywords.push_back(kRewardedInterstitialKeyword);
    sdk->load(
        Format::RewardedInterstitial, RewardeInterstitialAdID, request,
        callback("rewarded interstitial load", [](AdmobAdManager& m, std::shared_ptr<FullScreenAd> ad,
                                                  std::optional<AdError> error) {
            if (!ad || error) {
                m.engine().log().error("rewarded interstitial ad failed to load an ad with error : " +
                                       (error ? error->message : std::string("no advert")));
                m.isLoadingRewardedINtersitialAd = false;
                m.isLoadedRewardedIntersitialAd = false;
                return;
            }
            m.engine().log().info("Rewarded interstitial ad loaded with response : " + ad->responseInfo());
            m._rewardedInterstitialAd = ad;
            m.isLoadingRewardedINtersitialAd = false;
            m.isLoadedRewardedIntersitialAd = true;
            m.registerRewardedInterstitialHandlers(*ad);
        }));
}

void AdmobAdManager::ShowRewardedInterstitialAd() {
    if (!primary()) return;
    if (stopShowingAds) return;
    startRoutine(rewardedIntersitial());
}

// Differs from showInstersitialAd in that the hold and the loading panel are used whatever
// showLoadingAdsPanel says. The advert gives the hold back at the first of these events:
// impression, reward, closed or failed.
engine::Routine AdmobAdManager::rewardedIntersitial() {
    currentTimeScale = engine().time().ownScale();
    std::string hold = holdTime("rewarded interstitial");
    show(loadingAdPanel, true);
    {
        PanelWait waiting(panelWaits_);
        co_await waitRealtime(loadAdPanelTime);
    }
    if (_rewardedInterstitialAd && _rewardedInterstitialAd->canShowAd()) {
        // Taken now for the callback, because the member may point to another advert by the time
        // the reward arrives.
        const FullScreenAd* key = _rewardedInterstitialAd.get();
        holdWhileShown(*_rewardedInterstitialAd, hold);
        _rewardedInterstitialAd->show(
            callback("rewarded interstitial reward", [key](AdmobAdManager& m, const Reward& r) {
                m.engine().log().info("Rewarded interstitial ad rewarded the user. Type: " + r.type +
                                      ", amount: " + generalNumber(r.amount) + ".");
                m.isLoadedRewardedIntersitialAd = false;
                // Does nothing if the impression has already released the hold.
                m.releaseShown(key);
                m.rewardGarented();
            }));
    } else {
        ++retryAttemptRewarded;
        adClosed(hold);
        failToLoadAd();
        // In game time: while the game stands still, so does the new request.
        invoke(1.0, &AdmobAdManager::LoadRewardedInterstitialAd);
    }
}

void AdmobAdManager::registerRewardedInterstitialHandlers(FullScreenAd& ad) {
    ad.onAdPaid = callback("rewarded interstitial paid", [](AdmobAdManager& m, const AdValue& value) {
        m.wentToBackground = false;
        m.engine().log().info("Rewarded interstitial ad paid " + std::to_string(value.value) + " " +
                              value.currencyCode + ".");
    });
    const FullScreenAd* key = &ad;
    // The game runs again behind the advert once its impression is recorded.
    ad.onAdImpressionRecorded = callback("rewarded interstitial impression", [key](AdmobAdManager& m) {
        m.releaseShown(key);
        m.wentToBackground = false;
        m.engine().log().info("Rewarded interstitial ad recorded an impression.");
    });
    ad.onAdClicked = callback("rewarded interstitial click", [](AdmobAdManager& m) {
        m.engine().log().info("Rewarded interstitial ad was clicked.");
    });
    ad.onAdFullScreenContentOpened = callback("rewarded interstitial opened", [](AdmobAdManager& m) {
        m.wentToBackground = false;
        m.engine().log().info("Rewarded interstitial ad full screen content opened.");
    });
    ad.onAdFullScreenContentClosed = callback("rewarded interstitial closed", [key](AdmobAdManager& m) {
        // After an impression or a reward the hold is already gone: shownHold returns an empty
        // name, and adClosed just tidies the panel and the flag.
        m.adClosed(m.shownHold(key));
        m.rewardGarented();
        m.engine().log().info("Rewarded interstitial ad full screen content closed.");
        m.isLoadedRewardedIntersitialAd = false;
    });
    ad.onAdFullScreenContentFailed =
        callback("rewarded interstitial failed", [key](AdmobAdManager& m, const AdError& error) {
            m.adClosed(m.shownHold(key));
            m.failToLoadAd();
            m.isLoadingRewardedINtersitialAd = false;
            m.engine().log().error(
                "Rewarded interstitial ad failed to open full screen content with error : " + error.message);
        });
}

// Three outcomes: with a rewarded video ready it does nothing, with a rewarded interstitial ready
// it shows that, and with neither it puts up the no-advert panel.
void AdmobAdManager::Show_RewardedVideoAd_RewardedIntersitialAd() {
    if (!primary()) return;
    currentTimeScale = engine().time().ownScale();
    // A ready rewarded video is offered only through ShowRewardedVideoAd.
    if (_rewardedAd && _rewardedAd->canShowAd()) return;
    if (_rewardedInterstitialAd && _rewardedInterstitialAd->canShowAd())
        ShowRewardedInterstitialAd();
    else
        failToLoadAd();
}

// ---- panels ----

// The no-advert and reward panels come after the request's own hold was released (adClosed, or the reward
// of an advert on screen), so they leave the game's time alone.
void AdmobAdManager::failToLoadAd() {
    show(rewardGarentedPanel, false);
    show(failToLoadAdPanel, true);
}

void AdmobAdManager::rewardGarented() {
    show(rewardGarentedPanel, true);
    show(failToLoadAdPanel, false);
}

// Closing every advert panel lets go of every hold of the adverts.
void AdmobAdManager::AdReset() {
    if (!primary()) return;
    engine().time().holds().releaseAll(*this);
    // Cleared together with the holds, so an advert still open finds no entry when it closes. A
    // request still waiting keeps the name of its hold and takes it again in holdWhileShown.
    shownHolds_.clear();
    show(rewardGarentedPanel, false);
    show(failToLoadAdPanel, false);
    show(loadingAdPanel, false);
}

void AdmobAdManager::gotReward() {
    if (!primary()) return;
    AdReset();
    engine().log().info("Rewarding User");
    engine().log().info("Rewarding User");
}

// ---- banner slots ----

void AdmobAdManager::CreateBannerView() {
    if (stopShowingAds) return;
    for (int i = 0; i < static_cast<int>(banner.size()); ++i) {
        if (static_cast<int>(_bannerView.size()) < i + 1) _bannerView.resize(i + 1);
        applySampleId(banner[i].BannerId, kSampleBanner);
        CreateBannerViewCustom(i);
    }
}

// A new view gets the slot's event handlers at once, so a slot whose view is made again keeps working.
void AdmobAdManager::CreateBannerViewCustom(int index) {
    if (stopShowingAds || !slotInRange(index)) return;
    if (static_cast<int>(_bannerView.size()) < index + 1) _bannerView.resize(index + 1);
    // The old view is destroyed before a new one is made, so a slot does not end up with two
    // banners on screen.
    if (auto& old = _bannerView[index]) {
        old->destroy();
        old.reset();
    }
    auto* sdk = network();
    // The slot stays empty without a network; the next load or show request for it comes back to
    // this method.
    if (!sdk) return;
    bannerView& slot = banner[index];
    auto view =
        sdk->createBanner(slot.BannerId, slot._AdSize(sdk->settings().screenWidth), slot.BannerPosition);
    _bannerView[index] = view;
    // Listening starts before the request below, so even an immediate answer reaches the handlers.
    ListenToAdEvents(*view, index);
    LoadBannerAd(index);
}

// This method and CreateBannerViewCustom call each other, but at most one round: a missing view is
// created and stored, and the call back from there finds it and sends the request. If no view can
// be made, there is no call back.
void AdmobAdManager::LoadBannerAd(int index) {
    if (stopShowingAds || !slotInRange(index)) return;
    if (index >= static_cast<int>(_bannerView.size()) || !_bannerView[index]) {
        CreateBannerViewCustom(index);  // which requests the banner itself
        return;
    }
    _bannerView[index]->loadAd(AdRequest{});
}

// Takes a slot one step further per call: it creates a missing view, else requests a banner that
// is not loaded, else shows it. A slot that starts with no view therefore needs further calls
// before its banner appears, unless isAlwaysShowingAd is set.
void AdmobAdManager::showBannerAd(int index) {
    if (!primary()) return;
    if (stopShowingAds) return;
    if (!slotInRange(index)) return;
    // Until CreateBannerView has run there can be fewer views than slots, and the index below
    // would reach past the end.
    if (_bannerView.size() < banner.size()) return;
    if (!_bannerView[index]) {
        CreateBannerViewCustom(index);
        return;
    }
    bannerView& slot = banner[index];
    // Lowered again by hideBanner, so a repeated request does not call show() on a visible banner.
    if (slot.isAlreadyShowing) return;
    if (!slot.bannerLoaded) {
        // Only requested: the banner that arrives stays hidden until the next show request.
        LoadBannerAd(index);
        return;
    }
    slot.isAlreadyShowing = true;
    _bannerView[index]->show();
    engine().log().info("Banner Showing: " + std::to_string(index));
}

void AdmobAdManager::hideBanner(int index) {
    if (!primary()) return;
    if (stopShowingAds || !slotInRange(index) || _bannerView.size() < banner.size()) return;
    if (auto& view = _bannerView[index]) {
        banner[index].isAlreadyShowing = false;
        view->hide();
        engine().log().info("Banner Hidden: " + std::to_string(index));
    }
}

// The view must already be owned by a shared_ptr, or shared_from_this throws. The handlers are
// stored in the view and so hold it weakly; a strong pointer would keep it alive for ever. They
// carry the slot's index rather than a reference, and the loaded and failed handlers check its
// range again, as the list may have changed by then.
void AdmobAdManager::ListenToAdEvents(engine::ads::BannerView& view, int index) {
    std::weak_ptr<engine::ads::BannerView> weakView = view.shared_from_this();
    view.onAdImpressionRecorded = callback(
        "banner impression", [](AdmobAdManager& m) { m.engine().log().info("banner recorded impression"); });
    view.onBannerAdLoaded = callback("banner loaded", [index, weakView](AdmobAdManager& m) {
        if (!m.slotInRange(index)) return;
        bannerView& slot = m.banner[index];
        slot.bannerLoaded = true;
        // A slot that is to be visible at all times is marked as showing and left alone, and so is
        // one already on screen. Any other banner is hidden on arrival, as an AdMob banner appears
        // by itself once loaded.
        if (slot.isAlwaysShowingAd)
            slot.isAlreadyShowing = true;
        else if (!slot.isAlreadyShowing)
            if (auto v = weakView.lock()) v->hide();
        m.engine().log().info("Banner ad loaded: " + std::to_string(index));
    });
    view.onBannerAdLoadFailed =
        callback("banner load failed", [index](AdmobAdManager& m, const AdError& error) {
            // Offline failures are expected and left alone; the watchdog brings the adverts back.
            if (!m.engine().device().internetReachable()) return;
            if (!m.slotInRange(index)) return;
            bannerView& slot = m.banner[index];
            // Makes the next showBannerAd request a banner again instead of showing an empty view.
            slot.bannerLoaded = false;
            if (slot.retryAttempt <= 0) m.startRoutine(m.recallBannerAfterFail(index));
            m.engine().log().error("fail to load banner: " + std::to_string(index) + error.message);
        });
    view.onAdPaid = callback("banner paid", [index](AdmobAdManager& m, const AdValue& value) {
        m.engine().log().info("admob Banner " + std::to_string(index) + " paid " +
                              std::to_string(value.value) + ".");
    });
}

// One automatic retry per slot and run.
engine::Routine AdmobAdManager::recallBannerAfterFail(int bannerIndex) {
    ++banner[bannerIndex].retryAttempt;
    co_await waitRealtime(8.0);
    // Eight seconds on, adverts may have been stopped or the slot list changed; LoadBannerAd
    // checks both again and builds the view if it is missing.
    LoadBannerAd(bannerIndex);
}

// Hides the views but leaves isAlreadyShowing as it is, unlike hideBanner: the flag is how
// showBannersForAppOpenAd knows which banners to bring back.
void AdmobAdManager::hideBannerAdsForAppOpen() {
    if (!primary()) return;
    show(blackScreen, true);
    for (std::size_t i = 0; i < _bannerView.size() && i < banner.size(); ++i)
        if (banner[i].isAlreadyShowing && _bannerView[i]) _bannerView[i]->hide();
}

void AdmobAdManager::showBannersForAppOpenAd() {
    if (!primary()) return;
    show(blackScreen, false);
    // Both sizes bound the loop because the two lists can differ in length. A banner that
    // hideBanner took down during the advert has lost its flag and stays hidden.
    for (std::size_t i = 0; i < _bannerView.size() && i < banner.size(); ++i)
        if (banner[i].isAlreadyShowing && _bannerView[i]) _bannerView[i]->show();
}

// Registers the members under text names, which do not follow when a member is renamed in C++. The
// reset at the end empties instance, because onCreated fills it only when it is empty: a stale
// entry would keep the next manager from taking its place.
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
