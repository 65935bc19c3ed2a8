// The advertising SDK. No real advertising network can run on a desktop or in a test, so this is a
// simulated network with the surface and event timing of a mobile SDK: initialisation with a completion
// callback, four full-screen formats (interstitial, app-open, rewarded, rewarded interstitial) and banner
// views. Every callback reaches scripts on the main thread, at step 1 of a frame (through Engine::post).
// The network's own timers (initialisation, load latency, automatic close, banner retries) run in real
// time, so they go on while the game's time scale is 0.
//
// Showing a full-screen advert sends the game to the background as a phone does: focus lost and pause as
// it opens, resume and focus gained as it closes (just before its closed event).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/service_clock.h"

namespace engine {

class Engine;

namespace ads {

class AdNetwork;

// An advert request; the rewarded interstitial sends targeting keywords.
struct AdRequest {
    std::vector<std::string> keywords;
};

struct AdError {
    std::string message;
};

struct Reward {
    std::string type;
    double amount = 0;
};

// Revenue reported for an advert: value in micros of the currency.
struct AdValue {
    std::int64_t value = 0;
    std::string currencyCode;
};

enum class Format { Interstitial, AppOpen, Rewarded, RewardedInterstitial };
const char* formatName(Format format);  // "interstitial", "appopen", "rewarded", "rewardedinterstitial"

// A loaded full-screen advert. Handlers are plain members, attached by the game after the load.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    Format format() const { return format_; }
    const std::string& unitId() const { return unitId_; }
    // The response information of the load ("adapter ... response id ...").
    std::string responseInfo() const;

    // Loaded, not yet shown and not destroyed.
    bool canShowAd() const;
    // Interstitial and app-open adverts.
    void show();
    // Rewarded formats: onReward runs when the player has earned the reward.
    void show(std::function<void(const Reward&)> onReward);
    void destroy();
    bool destroyed() const { return destroyed_; }

    std::function<void()> onAdFullScreenContentOpened;
    std::function<void()> onAdFullScreenContentClosed;
    std::function<void(const AdError&)> onAdFullScreenContentFailed;
    std::function<void(const AdValue&)> onAdPaid;
    std::function<void()> onAdImpressionRecorded;
    std::function<void()> onAdClicked;

    FullScreenAd(AdNetwork& network, Format format, std::string unitId, std::uint64_t id);

private:
    friend class AdNetwork;
    AdNetwork* network_;
    Format format_;
    std::string unitId_;
    std::uint64_t id_;
    bool shown_ = false;
    bool destroyed_ = false;
    std::function<void(const Reward&)> onReward_;
};

// Banner sizes in the SDK's display units. The anchored adaptive size is as wide as the screen.
struct AdSize {
    int width = 320;
    int height = 50;
    bool adaptive = false;

    static AdSize banner() { return {320, 50, false}; }
    static AdSize mediumRectangle() { return {300, 250, false}; }
    static AdSize iabBanner() { return {468, 60, false}; }
    static AdSize leaderboard() { return {728, 90, false}; }
    // The anchored adaptive banner for the current orientation and the full screen width.
    // Phones get a 50-unit strip, screens as wide as a leaderboard a 90-unit one.
    static AdSize anchoredAdaptiveFullWidth(int screenWidth) {
        return {screenWidth, screenWidth >= 728 ? 90 : 50, true};
    }
    bool operator==(const AdSize&) const = default;
};

enum class AdPosition {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6
};

// A banner view: visible once its banner has loaded, unless it has been hidden.
class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    BannerView(AdNetwork& network, std::string unitId, AdSize size, AdPosition position, std::uint64_t id);

    const std::string& unitId() const { return unitId_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }

    void loadAd(const AdRequest& request);
    void show();
    void hide();
    void destroy();

    bool loaded() const { return loaded_; }
    bool hidden() const { return hidden_; }
    bool destroyed() const { return destroyed_; }
    bool visible() const { return loaded_ && !hidden_ && !destroyed_; }

    std::function<void()> onBannerAdLoaded;
    std::function<void(const AdError&)> onBannerAdLoadFailed;
    std::function<void()> onAdImpressionRecorded;
    std::function<void(const AdValue&)> onAdPaid;

private:
    friend class AdNetwork;
    AdNetwork* network_;
    std::string unitId_;
    AdSize size_;
    AdPosition position_;
    std::uint64_t id_;
    bool loaded_ = false;
    bool hidden_ = false;
    bool destroyed_ = false;
    bool impressionPending_ = false;
};

// How the simulated network behaves; the runner's `ads` commands and the tests change it.
struct AdNetworkSettings {
    double initDelay = 0.1;    // seconds of real time until initialisation completes
    double latency = 0.5;      // seconds of real time for a load to answer
    bool fill = true;          // loads succeed (when online)
    bool showSucceeds = true;  // a shown advert opens (otherwise its failed event runs)
    bool grantReward = true;   // rewarded formats report the reward before they close
    double autoClose = 5.0;    // seconds of real time an opened advert stays up; <= 0: until closed
    std::optional<bool> offlineOverride;      // unset: follow the device's internet reachability
    int screenWidth = 1280;                   // for the adaptive banner size
    bool consentRequired = true;              // the consent form has to be shown (until it has been once)
    std::optional<std::string> consentError;  // the consent step answers with this error
};

// The user-consent step of the SDK.
struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
};
struct FormError {
    int errorCode = 0;
    std::string message;
};

// The state the runner and the window read.
struct ShowingAd {
    Format format;
    std::string unitId;
    double openedAt = 0;  // real time
};

class AdNetwork {
public:
    using LoadCallback = std::function<void(std::shared_ptr<FullScreenAd>, std::optional<AdError>)>;

    explicit AdNetwork(Engine& engine);
    ~AdNetwork();
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    AdNetworkSettings& settings() { return settings_; }
    const AdNetworkSettings& settings() const { return settings_; }

    // ---- the SDK surface ----
    void initialize(std::function<void()> onComplete);
    int initializeCount() const { return initializeCount_; }
    // Loads one advert of a format; the callback receives the advert or the error text.
    void load(Format format, const std::string& unitId, const AdRequest& request, LoadCallback callback);
    std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size, AdPosition position);
    // Consent: update the consent information, then load and show the form when one is required. The
    // headless player accepts the form at once.
    void requestConsentInfoUpdate(const ConsentRequestParameters& params,
                                  std::function<void(std::optional<FormError>)> done);
    void loadAndShowConsentFormIfRequired(std::function<void(std::optional<FormError>)> done);
    bool consentObtained() const { return consentObtained_; }

    // ---- the player and the runner ----
    // The full-screen advert on screen, if any.
    std::optional<ShowingAd> showing() const;
    // The player closes the advert on screen (the reward is granted per the settings). False: none up.
    bool closeShowing();
    // Banners created and not destroyed, in creation order.
    std::vector<std::shared_ptr<BannerView>> banners() const;
    // Every advert request made (format name or "banner", and unit id), for tests and the log.
    struct RequestRecord {
        std::string format;
        std::string unitId;
        std::vector<std::string> keywords;
    };
    const std::vector<RequestRecord>& requests() const { return requests_; }
    bool online() const;

    // Advances the network's real-time timers (called once a frame).
    void advance(double realDelta);
    // A new run: pending timers, the advert on screen and the banners are forgotten; settings stay.
    void reset();

private:
    friend class FullScreenAd;
    friend class BannerView;
    void after(double seconds, std::function<void()> fire);
    void post(std::function<void()> fn);
    void showFullScreen(FullScreenAd& ad, std::function<void(const Reward&)> onReward);
    void closeFullScreen();
    void loadBanner(BannerView& view);
    void bannerShown(BannerView& view);
    std::string nextResponseId();

    Engine& engine_;
    AdNetworkSettings settings_;
    ServiceClock clock_;  // its reset makes the timers and answers of an earlier run do nothing
    std::uint64_t nextId_ = 0;
    int initializeCount_ = 0;
    bool consentInfoUpdated_ = false;
    bool consentObtained_ = false;
    std::shared_ptr<FullScreenAd> showingAd_;
    std::optional<ShowingAd> showingInfo_;
    std::vector<std::shared_ptr<BannerView>> banners_;
    std::vector<RequestRecord> requests_;
};

}  // namespace ads
}  // namespace engine
