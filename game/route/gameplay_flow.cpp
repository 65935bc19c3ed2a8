// Leaving a level: next level, restart, the way back to the menu, and pause and resume.
#include "game/route/gameplay.h"

#include "engine/core/engine.h"
#include "game/core/freeze_bus.h"
#include "game/menus/mainmanu.h"
#include "game/menus/parkinglevelockimg.h"
#include "game/menus/picklevellockimg.h"
#include "game/route/gameplay_shared.h"

namespace game {

using gameplay_detail::ads;

void gameplay::hideLevelBanners() {
    if (auto* a = ads()) {
        a->hideAdmobTopBanner();
        a->hideAdmobBottomLeftBanner();
    }
}

// After the tenth level the way leads back to the menu; before it, to the next level of the same mode.
void gameplay::nextLevel(int& level) {
    if (level > 9) {
        engine().loadScene("mainmanu");
        hideLevelBanners();
        return;
    }
    NextButtonLoading->setActive(true);
    level += 1;
    startRoutine(nxtloading());
}

void gameplay::pk_nxtlevel() {
    nextLevel(picklevellockimg::PickLevels);
}
void gameplay::pr_nxtlevel() {
    nextLevel(parkinglevelockimg::parkinglevel);
}

engine::Routine gameplay::nxtloading() {
    co_await wait(1.0);
    if (auto* a = ads()) a->showAdmobInterstitial();
    co_await wait(3.0);
    engine().reloadScene();
}

void gameplay::restart() {
    engine().time().setTimeScale(1);
    engine().reloadScene();
}

void gameplay::gametomain() {
    NextButtonLoading->setActive(true);
    startRoutine(menuloading());
}

engine::Routine gameplay::menuloading() {
    co_await wait(2.0);
    if (auto* a = ads()) a->showAdmobInterstitial();
    co_await wait(1.0);
    engine().loadScene("mainmanu");
    engine().time().setTimeScale(1);
    hideLevelBanners();
}

// ---- pause ----

// Pausing holds the bus and mutes the scene; game time runs on, so traffic keeps moving.
void gameplay::pause() {
    engine().audio().setVolume(0);
    freezeBus(*this, true);
    AdvertisingPanel->setActive(true);
    startRoutine(Avertising_Panel());
}

engine::Routine gameplay::Avertising_Panel() {
    co_await wait(2.0);
    if (auto* a = ads()) a->hideAdmobTopLeftBanner();
    AdvertisingPanel->setActive(false);
    pausepanel->setActive(true);
}

void gameplay::resume() {
    engine().audio().setVolume(mainmanu::forsound ? 0.0f : 1.0f);
    engine().time().setTimeScale(1);
    pausepanel->setActive(false);
    freezeBus(*this, false);
    if (auto* a = ads()) a->showAdMobBannerTopLeft();
}

}  // namespace game
