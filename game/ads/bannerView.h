#pragma once

#include <string>

#include "engine/ads/ad_network.h"
#include "engine/core/reflection.h"

namespace game {

// One banner slot of the ad manager: the unit, where and how large the banner sits, and the slot's
// run-time state. The ad manager pairs slot i with banner view i.
struct bannerView {
    enum class BannerAdSize {
        Banner = 0,
        MediumRectangle = 1,
        IABBanner = 2,
        Leaderboard = 3,
        adaptiveSize = 4
    };

    std::string BannerId;
    engine::ads::AdPosition BannerPosition = engine::ads::AdPosition::Top;
    BannerAdSize adSize = BannerAdSize::Banner;
    bool isAlwaysShowingAd = false;
    int retryAttempt = 0;
    bool isAlreadyShowing = false;
    bool bannerLoaded = false;
    engine::ads::AdSize _adsize;

    // The SDK size of adSize; stores it in _adsize. An unknown size keeps the last one.
    engine::ads::AdSize _AdSize(int screenWidth = 1280);

    static void reflect(engine::TypeBuilder<bannerView>& t);
};

}  // namespace game
