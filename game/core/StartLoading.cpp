#include "game/core/StartLoading.h"

#include "engine/core/engine.h"
#include "game/ads/AdmobAdManager.h"
#include "game/core/links.h"
#include "game/core/prefs_keys.h"

namespace game {

void StartLoading::onStart() {
    engine().time().setTimeScale(1);
}

void StartLoading::Back() {
    loadingpanel1->setActive(true);
    startRoutine(LoadingDelay());
}

void StartLoading::PrivacyPolicy() {
    openLink(engine(), "privacy");
}

// Eight seconds of loading screen with the extra interstitial in the middle; the profile screen is
// offered once, on the first launch, even if the player leaves it without saving.
engine::Routine StartLoading::LoadingDelay() {
    co_await wait(4.0);
    if (auto* ads = AdmobAdManager::instance.get()) ads->ShowAdmobInterstitialAdExtra();
    loadingpanel1->setActive(false);
    loadingpanel2->setActive(true);
    co_await wait(4.0);
    auto& prefs = engine().prefs();
    if (keys::firstOpen.read(prefs) != 0) {
        engine().loadScene("mainmanu");
    } else {
        keys::firstOpen.write(prefs, 1);
        engine().loadScene("UserProfile");
    }
}

void StartLoading::reflect(engine::TypeBuilder<StartLoading>& t) {
    t.field("loadingpanel1", &StartLoading::loadingpanel1)
        .field("loadingpanel2", &StartLoading::loadingpanel2)
        .action("Back", &StartLoading::Back)
        .action("PrivacyPolicy", &StartLoading::PrivacyPolicy);
}

}  // namespace game
