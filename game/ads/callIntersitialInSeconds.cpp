#include "game/ads/callIntersitialInSeconds.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/scene_object.h"
#include "game/ads/AdmobAdManager.h"
#include "game/ads/InternetConnectionChecker.h"
#include "game/ads/remoteConfig.h"

namespace game {

engine::Ref<callIntersitialInSeconds> callIntersitialInSeconds::instance;

namespace {

// The remote period in whole seconds, truncated toward zero; values beyond the range of an int are
// held at its ends rather than wrapping.
int wholeSeconds(double seconds) {
    if (std::isnan(seconds)) return 0;
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    if (seconds <= lo) return std::numeric_limits<int>::min();
    if (seconds >= hi) return std::numeric_limits<int>::max();
    return static_cast<int>(std::trunc(seconds));
}

}  // namespace

void callIntersitialInSeconds::onStart() {
    instance = this;
}

// Every call adds a chain; chains already running go on and all of them count the same seconds down.
void callIntersitialInSeconds::startTimer() {
    startRoutine(timer());
}

void callIntersitialInSeconds::resetTimer() {
    auto* holder = remoteConfig::instance.get();
    if (holder && holder->dataFetched)
        secondsToShowAds = wholeSeconds(remoteConfig::timeToShowAdsInSeconds);
    else
        secondsToShowAds = 120;
}

// One step a second of real time, so the countdown runs on while the game is stopped. The chain ends
// only with its object; disabling the component does not stop it.
engine::Routine callIntersitialInSeconds::timer() {
    for (;;) {
        // A watchdog set to hold the countdown: the step only waits.
        if (auto* watchdog = checkInternet.get(); watchdog && watchdog->wasPaused) {
            co_await waitRealtime(1.0);
            continue;
        }
        if (secondsToShowAds > std::numeric_limits<int>::min()) --secondsToShowAds;
        if (secondsToShowAds <= 5) {
            adInText->text = std::to_string(secondsToShowAds);
            adInImage->setActive(true);
        } else {
            adInImage->setActive(false);
        }
        co_await waitRealtime(1.0);
        if (secondsToShowAds <= 0) {
            if (auto* ads = AdmobAdManager::instance.get()) ads->ShowAdmobInterstitialAd();
            resetTimer();
        }
    }
}

void callIntersitialInSeconds::reflect(engine::TypeBuilder<callIntersitialInSeconds>& t) {
    t.field("secondsToShowAds", &callIntersitialInSeconds::secondsToShowAds)
        .field("adInImage", &callIntersitialInSeconds::adInImage)
        .field("adInText", &callIntersitialInSeconds::adInText)
        .field("checkInternet", &callIntersitialInSeconds::checkInternet)
        .action("startTimer", &callIntersitialInSeconds::startTimer)
        .action("resetTimer", &callIntersitialInSeconds::resetTimer)
        .staticValue("instance", &instance)
        .resetStatics([] { instance = nullptr; });
}

}  // namespace game
