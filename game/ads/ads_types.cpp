// The ads subsystem's script classes, registered with the reflection registry.
#include "engine/core/reflection.h"
#include "game/ads/AdmobAdManager.h"
#include "game/ads/AdsController.h"
#include "game/ads/AdsManager.h"
#include "game/ads/CallAds.h"
#include "game/ads/ConsentScript.h"
#include "game/ads/GamesAdBtnz.h"
#include "game/ads/InternetConnectionChecker.h"
#include "game/ads/PanelAdsOnOff.h"
#include "game/ads/bannerView.h"
#include "game/ads/callIntersitialInSeconds.h"
#include "game/ads/remoteConfig.h"

namespace game {

// The registered names are plain strings spelled like the C++ classes, so renaming a class does
// not rename its entry; the two have to be kept in step by hand. A new class of this subsystem
// needs its own line here besides its include above.
void registerAdsTypes() {
    // A plain struct without the script base, registered by the same call; its static reflect()
    // lists its fields.
    engine::types().add<bannerView>("bannerView");
    engine::types().add<AdmobAdManager>("AdmobAdManager");
    engine::types().add<AdsManager>("AdsManager");
    engine::types().add<CallAds>("CallAds");
    engine::types().add<callIntersitialInSeconds>("callIntersitialInSeconds");
    engine::types().add<remoteConfig>("remoteConfig");
    engine::types().add<InternetConnectionChecker>("InternetConnectionChecker");
    engine::types().add<GamesAdBtnz>("GamesAdBtnz");
    engine::types().add<PanelAdsOnOff>("PanelAdsOnOff");
    engine::types().add<AdsController>("AdsController");
    engine::types().add<ConsentScript>("ConsentScript");
}

}  // namespace game
