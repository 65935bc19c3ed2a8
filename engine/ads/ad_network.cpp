/*
 * Simulates an advert service on timers. A request is recorded, waits in after() for the latency,
 * is judged against the settings as they stand at that moment, and answers the game through
 * post(), so no handler runs inside the call that caused it. At most one full-screen advert is up
 * at a time, held in showingAd_ and mirrored in showingInfo_, while banners stay listed until
 * destroyed. Lambdas capture shared pointers to adverts and banners, which keeps these alive until
 * their events have run.
 */
#include "engine/ads/ad_network.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine::ads {

namespace {

// Shared by advert loads, banner loads and the consent update, so being offline reads the same in
// each.
const char* kOfflineError = "Network error: the device has no internet connection.";
const char* kNoFillError = "No fill.";

}  // namespace

const char* formatName(Format format) {
    switch (format) {
        case Format::Interstitial:
            return "interstitial";
        case Format::AppOpen:
            return "appopen";
        case Format::Rewarded:
            return "rewarded";
        case Format::RewardedInterstitial:
            return "rewardedinterstitial";
    }
    // Reached only by a value outside the enum. The switch has no default, so compilers can warn
    // when a new format lacks a name.
    return "?";
}

// ---- full-screen adverts ----

FullScreenAd::FullScreenAd(AdNetwork& network, Format format, std::string unitId, std::uint64_t id)
    : network_(&network), format_(format), unitId_(std::move(unitId)), id_(id) {}

std::string FullScreenAd::responseInfo() const {
    return "{ ResponseId: sim-" + std::to_string(id_) +
           ", Adapter: SimulatedNetwork, Format: " + formatName(format_) + ", AdUnit: " + unitId_ + " }";
}

bool FullScreenAd::canShowAd() const {
    // Looks at this advert alone: show() can still fail when another advert is up or showSucceeds
    // is off.
    return !shown_ && !destroyed_;
}

void FullScreenAd::show() {
    // With an empty reward callback, even a rewarded format closes without reporting a reward.
    network_->showFullScreen(*this, {});
}

void FullScreenAd::show(std::function<void(const Reward&)> onReward) {
    network_->showFullScreen(*this, std::move(onReward));
}

void FullScreenAd::destroy() {
    // Only sets a flag that later show() calls check. An advert already on screen stays up and
    // closes as usual.
    destroyed_ = true;
}

// ---- banners ----

BannerView::BannerView(AdNetwork& network, std::string unitId, AdSize size, AdPosition position,
                       std::uint64_t id)
    : network_(&network), unitId_(std::move(unitId)), size_(size), position_(position), id_(id) {}

void BannerView::loadAd(const AdRequest& request) {
    if (destroyed_) return;
    // Recorded when asked for, before the outcome is known, so failed loads are listed too.
    network_->requests_.push_back({"banner", unitId_, request.keywords});
    network_->loadBanner(*this);
}

void BannerView::show() {
    if (destroyed_) return;
    hidden_ = false;
    // A banner that was hidden before its impression counted gets another chance here.
    network_->bannerShown(*this);
}

void BannerView::hide() {
    hidden_ = true;
}

void BannerView::destroy() {
    if (destroyed_) return;
    // Set before the erase, which may drop the last owner and free this view.
    destroyed_ = true;
    std::erase_if(network_->banners_,
                  [this](const std::shared_ptr<BannerView>& b) { return b.get() == this; });
}

// ---- the network ----

AdNetwork::AdNetwork(Engine& engine) : engine_(engine), clock_(engine) {}

AdNetwork::~AdNetwork() = default;

bool AdNetwork::online() const {
    // The override says offline, hence the negation: true gives not online, and false gives online
    // even when the device has no connection.
    if (settings_.offlineOverride) return !*settings_.offlineOverride;
    return engine_.device().internetReachable();
}

void AdNetwork::after(double seconds, std::function<void()> fire) {
    clock_.after(seconds, std::move(fire));
}

// Everything the network tells the game arrives at step 1 of a frame, and never after a new run began.
void AdNetwork::post(std::function<void()> fn) {
    clock_.post(std::move(fn));
}

void AdNetwork::advance(double realDelta) {
    clock_.advance(realDelta);
}

void AdNetwork::reset() {
    // Goes first to cut off earlier timers and answers. Settings, both consent flags and nextId_
    // are kept, so ids continue to rise across runs.
    clock_.reset();
    showingAd_.reset();
    showingInfo_.reset();
    // The game may still hold these views. The flag makes their loadAd() and show() do nothing and
    // visible() return false.
    for (auto& b : banners_)
        b->destroyed_ = true;
    banners_.clear();
    requests_.clear();
    initializeCount_ = 0;
}

void AdNetwork::initialize(std::function<void()> onComplete) {
    // Counts calls, not completions.
    ++initializeCount_;
    after(settings_.initDelay, [this, onComplete = std::move(onComplete)] {
        post([onComplete] {
            if (onComplete) onComplete();
        });
    });
}

void AdNetwork::load(Format format, const std::string& unitId, const AdRequest& request,
                     LoadCallback callback) {
    requests_.push_back({formatName(format), unitId, request.keywords});
    // The checks run after the latency, so going offline during the wait fails the load. The first
    // match wins: an empty unit id is reported even when offline.
    after(settings_.latency, [this, format, unitId, callback = std::move(callback)] {
        std::optional<AdError> error;
        if (unitId.empty())
            error = AdError{"Invalid request: the ad unit id is empty."};
        else if (!online())
            error = AdError{kOfflineError};
        else if (!settings_.fill)
            error = AdError{kNoFillError};
        std::shared_ptr<FullScreenAd> ad;
        // Failed loads use up no id. Banners draw from the same counter.
        if (!error) ad = std::make_shared<FullScreenAd>(*this, format, unitId, ++nextId_);
        post([callback, ad, error] {
            if (callback) callback(ad, error);
        });
    });
}

std::shared_ptr<BannerView> AdNetwork::createBanner(const std::string& unitId, AdSize size,
                                                    AdPosition position) {
    auto view = std::make_shared<BannerView>(*this, unitId, size, position, ++nextId_);
    banners_.push_back(view);
    return view;
}

std::vector<std::shared_ptr<BannerView>> AdNetwork::banners() const {
    // Returns a copy, so a caller can destroy banners while walking the list.
    return banners_;
}

std::optional<ShowingAd> AdNetwork::showing() const {
    return showingInfo_;
}

void AdNetwork::showFullScreen(FullScreenAd& ad, std::function<void(const Reward&)> onReward) {
    // Needs an advert owned by a shared_ptr, as load() creates it. This share keeps it alive
    // through the posted events.
    auto self = ad.shared_from_this();
    auto fail = [this, self](std::string message) {
        post([self, message] {
            if (self->onAdFullScreenContentFailed) self->onAdFullScreenContentFailed(AdError{message});
        });
    };
    if (ad.destroyed_) return fail("The ad has been destroyed.");
    if (ad.shown_) return fail("The ad has already been shown.");
    // Set before the next two checks, so an advert refused by either of them is spent and a second
    // show() reports it as already shown.
    ad.shown_ = true;
    if (showingAd_) return fail("Another full-screen ad is already showing.");
    if (!settings_.showSucceeds) return fail("The ad failed to show full screen content.");

    ad.onReward_ = std::move(onReward);
    // Both fields are set before the engine is notified, so showing() already reports the advert
    // to code reached from there.
    showingAd_ = self;
    showingInfo_ = ShowingAd{ad.format_, ad.unitId_, engine_.time().realTime()};
    // As on a phone: the advert's activity covers the game, which loses focus and goes to the background.
    engine_.notifyFocus(false);
    engine_.notifyPause(true);
    post([self] {
        if (self->onAdFullScreenContentOpened) self->onAdFullScreenContentOpened();
        if (self->onAdImpressionRecorded) self->onAdImpressionRecorded();
        // In micros: 1500 is 0.0015 USD.
        if (self->onAdPaid) self->onAdPaid(AdValue{1500, "USD"});
    });
    if (settings_.autoClose > 0) {
        // The timer may outlast its advert. If advert 3 is closed by hand and advert 4 opened
        // before the timer fires, the ids differ and advert 4 stays up.
        std::uint64_t id = ad.id_;
        after(settings_.autoClose, [this, id] {
            if (showingAd_ && showingAd_->id_ == id) closeFullScreen();
        });
    }
}

bool AdNetwork::closeShowing() {
    if (!showingAd_) return false;
    InputEvent event;
    event.kind = InputEvent::Kind::CloseAdvert;
    // Lives until the return, so the close happens within this event's delivery.
    InputEvents::Delivery delivery(engine_.inputEvents(), event);
    closeFullScreen();
    return true;
}

// The player has watched to the end: a rewarded format reports its reward, then the game comes back to
// the foreground, then the closed event arrives.
void AdNetwork::closeFullScreen() {
    // Taken out of the member first, so the network no longer counts as showing when the engine is
    // notified, and this local keeps the advert alive.
    auto ad = std::move(showingAd_);
    showingAd_.reset();
    showingInfo_.reset();
    bool rewarded = ad->format_ == Format::Rewarded || ad->format_ == Format::RewardedInterstitial;
    if (rewarded && settings_.grantReward && ad->onReward_) {
        auto onReward = ad->onReward_;
        post([onReward] { onReward(Reward{"coins", 10}); });
    }
    // The posted lambda has its own copy. Clearing this one breaks the ownership cycle if the
    // callback captured the advert.
    ad->onReward_ = nullptr;
    engine_.notifyPause(false);
    engine_.notifyFocus(true);
    post([ad] {
        if (ad->onAdFullScreenContentClosed) ad->onAdFullScreenContentClosed();
    });
}

void AdNetwork::loadBanner(BannerView& view) {
    auto self = view.shared_from_this();
    after(settings_.latency, [this, self] {
        if (self->destroyed_) return;
        std::optional<AdError> error;
        if (self->unitId_.empty())
            error = AdError{"Invalid request: the ad unit id is empty."};
        else if (!online())
            error = AdError{kOfflineError};
        else if (!settings_.fill)
            error = AdError{kNoFillError};
        post([this, self, error] {
            // Checked again because the game can destroy the banner between the timer and the
            // posted answer.
            if (self->destroyed_) return;
            if (error) {
                if (self->onBannerAdLoadFailed) self->onBannerAdLoadFailed(*error);
                return;
            }
            self->loaded_ = true;
            // Each successful load earns one impression of its own.
            self->impressionPending_ = true;
            if (self->onBannerAdLoaded) self->onBannerAdLoaded();
            bannerShown(*self);
        });
    });
}

// A loaded banner counts an impression once it has stayed on screen into the next frame.
void AdNetwork::bannerShown(BannerView& view) {
    if (!view.loaded_ || !view.impressionPending_) return;
    auto self = view.shared_from_this();
    post([self] {
        // Several posts can be waiting after repeated show() calls. The first to find the banner
        // visible clears the flag and the rest do nothing; a hidden banner keeps its impression
        // pending.
        if (!self->visible() || !self->impressionPending_) return;
        self->impressionPending_ = false;
        if (self->onAdImpressionRecorded) self->onAdImpressionRecorded();
        if (self->onAdPaid) self->onAdPaid(AdValue{200, "USD"});
    });
}

// ---- consent ----

void AdNetwork::requestConsentInfoUpdate(const ConsentRequestParameters& params,
                                         std::function<void(std::optional<FormError>)> done) {
    after(settings_.latency, [this, params, done = std::move(done)] {
        std::optional<FormError> error;
        if (settings_.consentError)
            error = FormError{1, *settings_.consentError};
        else if (!online())
            error = FormError{2, kOfflineError};
        else {
            // Stays true once set: a later failed update does not withdraw it.
            consentInfoUpdated_ = true;
            // Users marked as under the age of consent get no personalised adverts and no form.
            if (params.tagForUnderAgeOfConsent) consentObtained_ = true;
        }
        post([done, error] {
            if (done) done(error);
        });
    });
}

void AdNetwork::loadAndShowConsentFormIfRequired(std::function<void(std::optional<FormError>)> done) {
    std::optional<FormError> error;
    // Unlike the update above, the result is settled at the call and only its report waits for the
    // latency. consentObtained() can therefore be true before done runs.
    if (!consentInfoUpdated_) error = FormError{3, "The consent information has not been updated."};
    // The headless player accepts the form as soon as it appears.
    else if (settings_.consentRequired && !consentObtained_)
        consentObtained_ = true;
    after(settings_.latency, [this, done = std::move(done), error] {
        post([done, error] {
            if (done) done(error);
        });
    });
}

}  // namespace engine::ads
