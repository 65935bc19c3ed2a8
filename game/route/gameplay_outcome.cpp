// The end of a level: the pick destination and the parking bay reached, and the parking level failed.
#include "game/route/gameplay.h"

#include "engine/core/engine.h"
#include "game/route/gameplay_shared.h"

namespace game {

using gameplay_detail::ads;

// The end camera and the fireworks get six seconds with sound before the mute and the ad cover.
// Ad_Loading_Panel then adds its own wait, so the completion panel comes up after 6 + 2 = 8
// seconds of waiting.
engine::Routine gameplay::loadpick_last() {
    last_camera->setActive(true);
    rc_camera->setActive(false);
    in_camera->setActive(false);
    fire_works->setActive(true);
    co_await wait(6.0);
    // The volume stays at 0 from here on; onStart sets it again from mainmanu::forsound once the
    // scene is reloaded.
    engine().audio().setVolume(0);
    canvs->setActive(true);
    AdvertisingPanel->setActive(true);
    if (auto* a = ads()) a->hideAdmobTopLeftBanner();
    startRoutine(Ad_Loading_Panel());
}

engine::Routine gameplay::Ad_Loading_Panel() {
    co_await wait(2.0);
    AdvertisingPanel->setActive(false);
    pk_cmpltpanel->setActive(true);
}

engine::Routine gameplay::loadparking_last() {
    parkingend_sound->setActive(true);
    co_await wait(6.0);
    engine().audio().setVolume(0);
    canvs->setActive(true);
    AdvertisingPanel->setActive(true);
    if (auto* a = ads()) a->hideAdmobTopLeftBanner();
    startRoutine(delayforparkingcomplete());
}

engine::Routine gameplay::delayforparkingcomplete() {
    co_await wait(2.0);
    AdvertisingPanel->setActive(false);
    pr_cmpltpanel->setActive(true);
}

// Failing has no closing scene to watch, so the first wait is 2 seconds instead of 6 and the fail
// panel follows after 2 + 2 = 4.
engine::Routine gameplay::loadparking_fail() {
    co_await wait(2.0);
    engine().audio().setVolume(0);
    AdvertisingPanel->setActive(true);
    if (auto* a = ads()) a->hideAdmobTopLeftBanner();
    startRoutine(parkingfail());
}

engine::Routine gameplay::parkingfail() {
    co_await wait(2.0);
    AdvertisingPanel->setActive(false);
    pr_failpanel->setActive(true);
}

}  // namespace game
