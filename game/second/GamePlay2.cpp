#include "game/second/GamePlay2.h"

#include <string>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "game/ads/AdmobAdManager.h"
#include "game/ads/AdsManager.h"
#include "game/ads/callIntersitialInSeconds.h"
#include "game/ads/remoteConfig.h"
#include "game/core/bus_table.h"
#include "game/core/control_cycle.h"
#include "game/core/freeze_bus.h"
#include "game/core/links.h"
#include "game/core/prefs_keys.h"
#include "game/menus/LevelSelection.h"
#include "game/menus/mainmanu.h"
#include "game/second/list_entry.h"

namespace game {

namespace {

// An advert that cannot be asked for never holds up the scene's own sequence.
AdsManager* ads() {
    return AdsManager::instance.get();
}

// The link opened by the cross-promotion button (content/links.json).
constexpr const char* kPromotedGameLink = "othergame";

// The hold of game time the pause panel stands for.
constexpr const char* kPauseHold = "pause";

}  // namespace

bool GamePlay2::isNightLevel(int levelIndex) {
    return levelIndex == 0 || levelIndex == 4 || levelIndex == 8;
}

// ---- scene set-up ----

void GamePlay2::onStart() {
    engine().device().setSleepTimeout(engine::Device::SleepTimeout::Never);
    engine().time().setTimeScale(1);

    dressBus(mainmanu::forbus);

    const int index = LevelSelection::Levelno;
    level->text = std::to_string(index + 1);
    second::listEntry(levels, index, "GamePlay2", "levels").setActive(true);

    // "Sound" 0 mutes, then anything but 1 gives full volume: only a stored 1 leaves the volume alone.
    int sound = keys::secondSceneSound.read(engine().prefs());
    if (sound == 0) engine().audio().setVolume(0);
    if (sound != 1) engine().audio().setVolume(1);

    if (isNightLevel(index)) {
        directionlight->setActive(false);
        headlights->setActive(true);
        engine().world().render().sky = mat2.deref();
    } else {
        engine().world().render().sky = mat1.deref();
    }

    startbtnarrow->setActive(true);

    const engine::SceneObject& start = second::listEntry(position, index, "GamePlay2", "position");
    player->transform().setPosition(start.transform().position());
    player->transform().setRotation(start.transform().rotation());
    player->setActive(true);

    if (auto* a = ads()) a->showAdMobBannerTopLeft();
    if (remoteConfig::wantToShowTimerIntersitialAd)
        if (auto* timer = callIntersitialInSeconds::instance.get()) timer->startTimer();

    engine().log().info("gameplay 8: level " + std::to_string(index + 1) +
                        (isNightLevel(index) ? " (night)" : "") + ", bus " +
                        std::to_string(mainmanu::forbus));
}

// Bus 3 is the second model; the others are skins of the first. A bus number the showroom never gives
// (0 before the menu has run) leaves the bus as the scene has it.
void GamePlay2::dressBus(int busNumber) {
    const Bus* chosen = busNumbered(busNumber);
    if (!chosen) return;
    if (auto* skin = wornSkin(*chosen, &texture1, &texture2, &texture3, &texture4)) {
        mat->texture = skin->deref();
    } else {
        bus->setActive(false);
        bus2->setActive(true);
    }
}

// ---- driving ----

void GamePlay2::enginestart() {
    startengine->engineRunning = true;
    startbtnarrow->setActive(false);
}

void GamePlay2::setSound(int on) {
    keys::secondSceneSound.write(engine().prefs(), on);
    engine().audio().setVolume(static_cast<float>(on));
}

engine::SceneObject& GamePlay2::panel(int index) {
    return second::listEntry(Panels, index, "GamePlay2", "Panels");
}

// ---- completion ----

void GamePlay2::completeee() {
    const int index = LevelSelection::Levelno;
    if (index == 0) rccam->setActive(true);
    setSound(0);
    panel(kAdCover).setActive(true);
    totalCoins->text = std::to_string(keys::totalCash.read(engine().prefs()));
    keys::secondLevelDone.write(engine().prefs(), index, 1);
    if (auto* a = ads()) a->hideAdmobTopLeftBanner();
    engine().log().info("gameplay 8: level " + std::to_string(index + 1) + " complete");
    startRoutine(showcomplete());
}

// The ad cover stays up for two seconds before the completion panel replaces it.
engine::Routine GamePlay2::showcomplete() {
    co_await wait(2.0);
    panel(kAdCover).setActive(false);
    panel(kCompletePanel).setActive(true);
}

// ---- leaving the level ----

// After the last level the game goes straight back to the menu, without a loading panel or an advert.
void GamePlay2::Next() {
    if (LevelSelection::Levelno == kLastLevel) {
        engine().loadScene("mainmanu");
        if (auto* a = ads()) {
            a->hideAdmobTopBanner();
            a->hideAdmobBottomLeftBanner();
        }
    } else {
        ++LevelSelection::Levelno;
        startRoutine(loadingscene());
    }
    setSound(1);
}

// Restart also works from the pause panel, where time stands still: time runs again before the waits.
void GamePlay2::Restart() {
    runTime();
    setSound(1);
    startRoutine(loadingscene());
}

// Loading panel, two seconds, an interstitial, one more second, then this scene again on the level index
// that is set now. While an advert holds time still, the last second waits for it.
engine::Routine GamePlay2::loadingscene() {
    panel(kLoadingPanel).setActive(true);
    co_await wait(2.0);
    if (auto* a = ads()) a->showAdmobInterstitial();
    co_await wait(1.0);
    engine().reloadScene();
}

// "Sound" and the volume stay as they are: the main menu sets the volume itself.
void GamePlay2::Home() {
    runTime();
    startRoutine(loadmenu());
}

engine::Routine GamePlay2::loadmenu() {
    panel(kLoadingPanel).setActive(true);
    co_await wait(2.0);
    if (auto* a = ads()) a->showAdmobInterstitial();
    co_await wait(1.0);
    engine().loadScene("mainmanu");
    if (auto* a = ads()) {
        a->hideAdmobTopBanner();
        a->hideAdmobBottomLeftBanner();
    }
}

// ---- pause ----

// The bus stops and the sound goes at once; the pause panel (and the stopped time) follow two seconds
// later, behind the ad cover.
void GamePlay2::Pause() {
    freezeBus(*this, true);
    panel(kAdCover).setActive(true);
    setSound(0);
    startRoutine(showpause());
}

engine::Routine GamePlay2::showpause() {
    co_await wait(2.0);
    if (auto* a = ads()) a->hideAdmobTopLeftBanner();
    panel(kAdCover).setActive(false);
    panel(kPausePanel).setActive(true);
    engine().time().holds().take(*this, kPauseHold, [this] {
        auto* pausePanel =
            kPausePanel < static_cast<int>(Panels.size()) ? Panels[kPausePanel].get() : nullptr;
        return pausePanel && pausePanel->activeInHierarchy();
    });
}

// Resuming releases the bus whatever froze it, a toll or a passenger stop included.
void GamePlay2::Resume() {
    freezeBus(*this, false);
    runTime();
    panel(kPausePanel).setActive(false);
    setSound(1);
    if (auto* a = ads()) a->showAdMobBannerTopLeft();
}

// The pause's own hold goes and the game's speed is 1 again; an advert or the offline watchdog that also
// holds the game keeps it still until it lets go itself.
void GamePlay2::runTime() {
    engine().time().holds().release(*this, kPauseHold);
    engine().time().setTimeScale(1);
}

// ---- rewarded changes ----

void GamePlay2::rewardedadforcontrolchange() {
    requestRewardedVideo(*this, &GamePlay2::controlchange);
}
void GamePlay2::rewardedadforcamerachange() {
    requestRewardedVideo(*this, &GamePlay2::cahngecamera);
}
void GamePlay2::rewardedadforcamerachange1() {
    requestRewardedVideo(*this, &GamePlay2::cahngecamera1);
}

void GamePlay2::controlchange() {
    advanceControlType(engine().prefs(), *rcc);
}

// The five inside cameras together replace the outside one, and back.
void GamePlay2::cahngecamera() {
    rccam->setActive(false);
    for (auto* cam : {&intcam1, &intcam2, &intcam3, &intcam4, &intcam5})
        (*cam)->setActive(true);
}

void GamePlay2::cahngecamera1() {
    rccam->setActive(true);
    for (auto* cam : {&intcam1, &intcam2, &intcam3, &intcam4, &intcam5})
        (*cam)->setActive(false);
}

void GamePlay2::GameAdButton() {
    openLink(engine(), kPromotedGameLink);
}

void GamePlay2::reflect(engine::TypeBuilder<GamePlay2>& t) {
    t.field("levels", &GamePlay2::levels)
        .field("Panels", &GamePlay2::Panels)
        .field("level", &GamePlay2::level)
        .field("totalCoins", &GamePlay2::totalCoins)
        .field("rccam", &GamePlay2::rccam)
        .field("intcam1", &GamePlay2::intcam1)
        .field("intcam2", &GamePlay2::intcam2)
        .field("intcam3", &GamePlay2::intcam3)
        .field("intcam4", &GamePlay2::intcam4)
        .field("intcam5", &GamePlay2::intcam5)
        .field("mat", &GamePlay2::mat)
        .field("texture1", &GamePlay2::texture1)
        .field("texture2", &GamePlay2::texture2)
        .field("texture3", &GamePlay2::texture3)
        .field("texture4", &GamePlay2::texture4)
        .field("bus", &GamePlay2::bus)
        .field("bus2", &GamePlay2::bus2)
        .field("startengine", &GamePlay2::startengine)
        .field("startbtnarrow", &GamePlay2::startbtnarrow)
        .field("directionlight", &GamePlay2::directionlight)
        .field("headlights", &GamePlay2::headlights)
        .field("player", &GamePlay2::player)
        .field("position", &GamePlay2::position)
        .field("mat1", &GamePlay2::mat1)
        .field("mat2", &GamePlay2::mat2)
        .field("rcc", &GamePlay2::rcc)
        .action("enginestart", &GamePlay2::enginestart)
        .action("Next", &GamePlay2::Next)
        .action("Restart", &GamePlay2::Restart)
        .action("Pause", &GamePlay2::Pause)
        .action("Resume", &GamePlay2::Resume)
        .action("Home", &GamePlay2::Home)
        .action("GameAdButton", &GamePlay2::GameAdButton)
        .action("rewardedadforcontrolchange", &GamePlay2::rewardedadforcontrolchange)
        .action("rewardedadforcamerachange", &GamePlay2::rewardedadforcamerachange)
        .action("rewardedadforcamerachange1", &GamePlay2::rewardedadforcamerachange1)
        .action("completeee", &GamePlay2::completeee)
        .action("controlchange", &GamePlay2::controlchange)
        .action("cahngecamera", &GamePlay2::cahngecamera)
        .action("cahngecamera1", &GamePlay2::cahngecamera1);
}

}  // namespace game
