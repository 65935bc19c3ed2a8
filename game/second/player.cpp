#include "game/second/player.h"

#include <string>

#include "engine/core/engine.h"
#include "game/ads/AdmobAdManager.h"
#include "game/ads/AdsManager.h"
#include "game/core/coins.h"
#include "game/core/freeze_bus.h"
#include "game/menus/LevelSelection.h"
#include "game/menus/mainmanu.h"
#include "game/second/GamePlay2.h"
#include "game/second/list_entry.h"

namespace game {

// Each level's toll gate has its barrier somewhere in the shared `barrier` list; levels 3 and 9 have no
// barrier of their own. Level 5 passes two gates: the first payment opens position 3, later ones 4.
int player::barrierFor(int levelIndex, bool firstPaid) {
    constexpr int kNone = -1;
    constexpr int kBarrierOfLevel[] = {0, 4, 3, kNone, 1, 3, 2, 4, 0, kNone};
    if (levelIndex < 0 || levelIndex > 9) return kNone;
    if (levelIndex == 5 && firstPaid) return 4;
    return kBarrierOfLevel[levelIndex];
}

engine::SceneObject* player::boardingPassenger() {
    int bus = mainmanu::forbus;
    if (bus < 1 || bus > 4) return nullptr;
    return &second::listEntry(passanger, bus - 1, "player", "passanger");
}

// ---- trigger zones ----

// The three tests are independent, in this order, as a zone could in principle carry any of them.
void player::onTriggerEnter(engine::SceneObject& other) {
    if (other.compareTag("toolo")) onTollZone(other);
    if (other.compareTag("pickkk")) onPassengerStop(other);
    if (other.compareTag("Finishh")) onFinish();
}

void player::onTollZone(engine::SceneObject& zone) {
    zone.setActive(false);  // each gate acts once per level
    freezeBus(*this, true);
    if (LevelSelection::Levelno <= 9) {
        second::listEntry(panel, kTollCover, "player", "panel").setActive(true);
        startRoutine(tollcover());
    }
}

// The toll panel follows one second after the interstitial request, whether an advert showed or not.
engine::Routine player::tollcover() {
    co_await wait(2.0);
    if (auto* ads = AdsManager::instance.get()) ads->showAdmobInterstitial();
    co_await wait(1.0);
    second::listEntry(panel, kTollCover, "player", "panel").setActive(false);
    second::listEntry(panel, kTollPanel, "player", "panel").setActive(true);
}

void player::onPassengerStop(engine::SceneObject& stop) {
    stop.setActive(false);
    doorarrow->setActive(true);
    dor->setActive(true);
    freezeBus(*this, true);
    advertisementpanel->setActive(true);
    startRoutine(stopcover());
}

engine::Routine player::stopcover() {
    co_await wait(2.0);
    if (auto* manager = AdmobAdManager::instance.get()) manager->ShowAdmobInterstitialAd();
    advertisementpanel->setActive(false);
}

// The finish zone stays: the bus is frozen on it, so it cannot be entered again.
void player::onFinish() {
    freezeBus(*this, true);
    game->completeee();
}

// ---- buttons ----

// Too few coins: nothing happens, the panel stays and the bus waits at the gate (home leaves).
void player::toolcash() {
    auto& prefs = engine().prefs();
    if (int balance = coins(prefs); balance < kToll) {
        engine().log().info("gameplay 8: the toll needs " + std::to_string(kToll) +
                            " coins, the player has " + std::to_string(balance));
        return;
    }
    int left = addCoins(prefs, -kToll);
    second::listEntry(panel, kTollPanel, "player", "panel").setActive(false);
    const int index = LevelSelection::Levelno;
    int gate = barrierFor(index, chance != 0);
    if (index == 5 && chance == 0) chance = 1;
    if (gate >= 0) second::listEntry(barrier, gate, "player", "barrier").setEnabled(true);
    freezeBus(*this, false);
    engine().log().info("gameplay 8: toll paid, " + std::to_string(left) + " coins left");
}

void player::home() {
    engine().loadScene("mainmanu");
}

void player::door() {
    dorani->setEnabled(true);
    dorani2->setEnabled(true);
    RCcamm1->setActive(false);
    camm2->setActive(false);
    camm3->setActive(false);
    DRcamm4->setActive(true);
    dor->setActive(false);
    doorarrow->setActive(false);
    // Bus 5 has no boarding passenger of its own: its doors open and close with nobody boarding, and it
    // leaves after the same 15 seconds as the others, so the bus never stays at the stop.
    if (auto* passenger = boardingPassenger()) passenger->setActive(true);
    invoke(kBoardingSeconds, &player::delayyy);
}

void player::delayyy() {
    freezeBus(*this, false);
    doorarrow->setActive(false);
    RCcamm1->setActive(true);
    DRcamm4->setActive(false);
    if (auto* passenger = boardingPassenger()) passenger->setActive(false);
}

void player::reflect(engine::TypeBuilder<player>& t) {
    t.field("panel", &player::panel)
        .field("barrier", &player::barrier)
        .field("doorarrow", &player::doorarrow)
        .field("dor", &player::dor)
        .field("passanger", &player::passanger)
        .field("RCcamm1", &player::RCcamm1)
        .field("camm2", &player::camm2)
        .field("camm3", &player::camm3)
        .field("DRcamm4", &player::DRcamm4)
        .field("game", &player::game)
        .field("dorani", &player::dorani)
        .field("dorani2", &player::dorani2)
        .field("chance", &player::chance)
        .field("advertisementpanel", &player::advertisementpanel)
        .action("toolcash", &player::toolcash)
        .action("home", &player::home)
        .action("door", &player::door)
        .action("delayyy", &player::delayyy);
}

}  // namespace game
