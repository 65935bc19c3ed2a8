#pragma once

#include "engine/core/reflection.h"
#include "engine/core/script.h"

namespace game {

// The advert facade that game scripts call: each placement name becomes a banner slot index or an
// interstitial request on the ad manager. It keeps no state; with no ad manager a call does nothing.
class AdsManager : public engine::Script {
public:
    static engine::Ref<AdsManager> instance;

    void showAdMobBannerTopLeft();
    void hideAdmobTopLeftBanner();
    void showAdmobAdpativeBannerTop();
    void showAdMobRectangleBannerBottomLeft();
    void hideAdmobBottomLeftBanner();
    void hideAdmobTopBanner();
    void showAdmobInterstitial();
    void showAdmobInterstitialExtra();

    void onStart() override;

    static void reflect(engine::TypeBuilder<AdsManager>& t);
};

}  // namespace game
