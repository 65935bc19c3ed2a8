#include "game/ads/InternetConnectionChecker.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "game/ads/callIntersitialInSeconds.h"
#include "game/ads/remoteConfig.h"

namespace game {

namespace {
constexpr const char* kOfflineHold = "offline";
}  // namespace

void InternetConnectionChecker::onApplicationFocus(bool focused) {
    engine().log().info(focused ? "True" : "False");
    // A check already running goes on beside the new one.
    if (focused) startRoutine(connection());
}

// Up to four attempts, a little over a second apart; after the fourth without network the game stays
// frozen until the player comes back to the app again.
engine::Routine InternetConnectionChecker::connection() {
    for (int attempt = 0; attempt < 4; ++attempt) {
        co_await waitRealtime(1.0);
        isConnected = IsConnected();
        co_await waitRealtime(0.1);
        if (isConnected) {
            ResumeGame();
            engine().log().info("Game Resumed: Internet connection restored");
        } else {
            PauseGame();
            engine().log().info("Game Paused: No internet connection");
        }
        if (isResumed) co_return;
    }
}

bool InternetConnectionChecker::IsConnected() {
    return engine().device().internetReachable();
}

// Offline, the watchdog holds the game still under a hold of its own. What it remembers is the game's own
// speed, never the 0 of a pause or an advert that also holds the game at that moment.
void InternetConnectionChecker::PauseGame() {
    // Only the first offline attempt after a resume remembers the game's speed.
    if (isResumed) timeScale = engine().time().ownScale();
    engine().time().holds().take(*this, kOfflineHold,
                                 [this] { return internetPanel && internetPanel->activeInHierarchy(); });
    // The panel and the countdown are optional: without them the game still stops and, more to the
    // point, still comes back when the network returns.
    if (auto* panel = internetPanel.get()) panel->setActive(true);
    // Only marked: a countdown chain already running goes on.
    if (auto* countdown = intersitialAdCaller.get()) countdown->setEnabled(false);
    isResumed = false;
}

// Back online the watchdog lets go of its own hold only: a game paused or behind an advert stays so.
void InternetConnectionChecker::ResumeGame() {
    engine().time().holds().release(*this, kOfflineHold);
    if (auto* panel = internetPanel.get()) panel->setActive(false);
    remote->checkOnReconnection();
    if (auto* countdown = intersitialAdCaller.get()) countdown->setEnabled(true);
    isResumed = true;
}

void InternetConnectionChecker::reflect(engine::TypeBuilder<InternetConnectionChecker>& t) {
    t.field("internetPanel", &InternetConnectionChecker::internetPanel)
        .field("isConnected", &InternetConnectionChecker::isConnected)
        .field("wasPaused", &InternetConnectionChecker::wasPaused)
        .field("remote", &InternetConnectionChecker::remote)
        .field("intersitialAdCaller", &InternetConnectionChecker::intersitialAdCaller)
        .field("isResumed", &InternetConnectionChecker::isResumed)
        .field("timeScale", &InternetConnectionChecker::timeScale);
}

}  // namespace game
