/*
 * Translates a banner slot's configured size into the ad SDK's own size object and exposes the
 * slot's settings and state to reflection.
 */
#include "game/ads/bannerView.h"

namespace game {

engine::ads::AdSize bannerView::_AdSize(int screenWidth) {
    switch (adSize) {
        case BannerAdSize::Banner:
            _adsize = engine::ads::AdSize::banner();
            break;
        case BannerAdSize::MediumRectangle:
            _adsize = engine::ads::AdSize::mediumRectangle();
            break;
        case BannerAdSize::IABBanner:
            _adsize = engine::ads::AdSize::iabBanner();
            break;
        case BannerAdSize::Leaderboard:
            _adsize = engine::ads::AdSize::leaderboard();
            break;
        // The one case that uses screenWidth; the fixed sizes ignore it, so a caller may leave it
        // at its default for them.
        case BannerAdSize::adaptiveSize:
            _adsize = engine::ads::AdSize::anchoredAdaptiveFullWidth(screenWidth);
            break;
    }
    return _adsize;
}

void bannerView::reflect(engine::TypeBuilder<bannerView>& t) {
    // The label lists follow the order of the enum values, so adSize 4 pairs with "adaptiveSize";
    // a new enum value needs its label at the same position. _adsize is left out because _AdSize
    // derives it from adSize.
    t.field("BannerId", &bannerView::BannerId)
        .field("BannerPosition", &bannerView::BannerPosition,
               {"Top", "Bottom", "TopLeft", "TopRight", "BottomLeft", "BottomRight", "Center"})
        .field("adSize", &bannerView::adSize,
               {"Banner", "MediumRectangle", "IABBanner", "Leaderboard", "adaptiveSize"})
        .field("isAlwaysShowingAd", &bannerView::isAlwaysShowingAd)
        .field("retryAttempt", &bannerView::retryAttempt)
        .field("isAlreadyShowing", &bannerView::isAlreadyShowing)
        .field("bannerLoaded", &bannerView::bannerLoaded);
}

}  // namespace game
