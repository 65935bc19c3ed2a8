// The route controller's set-up when the scene starts: the bus is dressed, the chosen level is switched
// on and the bus placed on its start point, the cabin keys are reset and the in-play adverts start.
#include "game/route/gameplay.h"

#include "engine/core/engine.h"
#include "game/ads/callIntersitialInSeconds.h"
#include "game/ads/remoteConfig.h"
#include "game/core/bus_table.h"
#include "game/core/prefs_keys.h"
#include "game/core/route_mode.h"
#include "game/menus/mainmanu.h"
#include "game/menus/parkinglevelockimg.h"
#include "game/menus/picklevellockimg.h"
#include "game/route/gameplay_shared.h"

namespace game {

using gameplay_detail::ads;
using gameplay_detail::placeOn;

// The set-up: every step runs even when an earlier one met a reference the scene left unassigned.
void gameplay::onStart() {
    auto& prefs = engine().prefs();
    dressBus();
    if (is(mainmanu::formode, RouteMode::pick))
        guardedStep("set-up (door button)", [&] { Door_Buttonnn->interactable = false; });
    ar = 0;
    belt_count = 0;
    // The cameras are looked up before the level placement changes their far clip distance.
    guardedStep("set-up (camm)", [&] {
        // The throw ends this step only: guardedStep catches and logs it, and the set-up goes on
        // with f left empty.
        f = camm->getComponent<engine::Camera>();
        if (!f) throw engine::MissingReference("camm '" + camm->name() + "' carries no Camera");
    });
    guardedStep("set-up (cammm)", [&] {
        ff = cammm->getComponent<engine::Camera>();
        if (!ff) throw engine::MissingReference("cammm '" + cammm->name() + "' carries no Camera");
    });
    if (is(mainmanu::formode, RouteMode::parking)) {
        guardedStep("set-up (chances)", [&] { chance_img->setActive(true); });
        // Set outside the guard, so the count is 3 even when chance_img is unassigned.
        fail_count = 3;
    }
    door = 0;
    Method1();
    // A true forsound means silence: it gives volume 0, false gives 1. This also lifts the mute
    // that a pause or the end of a level left behind.
    engine().audio().setVolume(mainmanu::forsound ? 0.0f : 1.0f);
    // These states are kept in the preferences, not in the scene, so reloading the scene would not
    // clear them by itself.
    keys::mirrorView.write(prefs, 0);
    keys::controlType.write(prefs, 0);
    keys::headlights.write(prefs, 0);
    guardedStep("set-up (hint arrow)", [&] { arrow_start->setActive(true); });
    keys::engineStarted.write(prefs, 0);
    keys::leftIndicator.write(prefs, 0);
    keys::rightIndicator.write(prefs, 0);
    keys::interiorCamera.write(prefs, 0);
    if (is(mainmanu::formode, RouteMode::parking)) {
        guardedStep("set-up (level text)",
                    [&] { levelno_txt->text = std::to_string(parkinglevelockimg::parkinglevel); });
    } else if (is(mainmanu::formode, RouteMode::pick)) {
        guardedStep("set-up (parking display)", [&] { parking_m->setActive(false); });
        guardedStep("set-up (level text)",
                    [&] { levelno_txt->text = std::to_string(picklevellockimg::PickLevels); });
    }
    engine().device().setSleepTimeout(engine::Device::SleepTimeout::Never);
    engine().time().setTimeScale(1);
    if (auto* a = ads()) a->showAdMobBannerTopLeft();
    if (remoteConfig::wantToShowTimerIntersitialAd)
        if (auto* timer = callIntersitialInSeconds::instance.get()) timer->startTimer();
}

// busNumbered gives null for a number without a bus, and the bus then stays as the scene has it.
// Otherwise the number picks the steering wheel, and wornSkin decides between two ways of
// dressing: a skin goes onto mat, while null means the second model.
void gameplay::dressBus() {
    const Bus* chosen = busNumbered(mainmanu::forbus);
    if (!chosen) return;
    const ObjectRef* wheels[] = {&steering1, &steering2, &steering3, &steering4, &steering5};
    // Bus numbers count from 1, so bus 3 switches on wheels[2], which is steering3. Numbers in the
    // bus table must stay within 1 to 5, because guardedStep catches exceptions, not a bad array
    // index.
    guardedStep("set-up (bus)", [&] { (*wheels[chosen->number - 1])->setActive(true); });
    if (auto* skin = wornSkin(*chosen, &texture1, &texture2, &texture3, &texture4)) {
        guardedStep("set-up (bus)", [&] { mat->texture = *skin; });
    } else {
        // Two separate steps, so that an unassigned bus does not keep bus2 from being shown.
        guardedStep("set-up (bus)", [&] { bus->setActive(false); });
        guardedStep("set-up (bus)", [&] { bus2->setActive(true); });
    }
}

// The mode comes from the stored pickNew value, whereas onStart tests mainmanu::formode. Both must
// name the same mode for the level text to match the level placed here.
void gameplay::Method1() {
    auto& prefs = engine().prefs();
    if (is(keys::pickNew.read(prefs), RouteMode::pick)) placePickLevel(picklevellockimg::PickLevels);
    if (is(keys::pickNew.read(prefs), RouteMode::parking))
        placeParkingLevel(parkinglevelockimg::parkinglevel);
}

// Works in two parts: the switch adapts the surroundings to the level, then the level's own set is
// shown and the bus is put on its start point. The far clip changes rely on the cameras onStart
// has looked up.
void gameplay::placePickLevel(int level) {
    // Each object gets its own guarded step, so one unassigned reference does not stop the rest of
    // the level from being arranged.
    auto show = [&](const ObjectRef& o, bool shown) {
        guardedStep("level placement", [&] { o->setActive(shown); });
    };
    auto farClip = [&](float d) { guardedStep("level placement", [&] { setFarClip(d); }); };
    switch (level) {
        case 1:
            show(m_env, false);
            break;
        case 2:
            show(m_env, false);
            show(new_env, true);
            break;
        // Levels 3 and 9 keep the surroundings as they are, but need a case of their own: in the
        // default branch they would return before the set and the bus are placed.
        case 3:
            break;
        case 4:
            show(m_env, false);
            show(car2, false);
            show(new_env, true);
            break;
        case 5:
            show(m_env, false);
            break;
        case 6:
            farClip(150);
            show(motor_cars2, true);
            show(new_env, true);
            show(m_env, false);
            show(car2, false);
            break;
        case 7:
            show(m_env, false);
            break;
        case 8:
            show(city, false);
            farClip(90);
            break;
        case 9:
            break;
        case 10:
            show(mountain_trafic, true);
            show(city, false);
            show(floor_cube, false);
            farClip(90);
            break;
        // Leaving here keeps the index into sets within 0 to 9; it also means that placeAt does
        // not run and so does not activate myplayer.
        default:
            return;
    }
    const ObjectRef* sets[] = {&pk_level1, &pk_level2, &pk_level3, &pk_level4, &pk_level5,
                               &pk_level6, &pk_level7, &pk_level8, &pk_level9, &pk_level10};
    // The array counts from 0 and levels from 1: level 4 shows sets[3], which is pk_level4.
    show(*sets[level - 1], true);
    placeAt(PickPositions, level, "PickPositions");
}

void gameplay::placeParkingLevel(int level) {
    if (level < 1 || level > 10) return;
    const engine::Ref<engine::Texture>* grounds[] = {&ftexture1, &ftexture2, &ftexture3, &ftexture4};
    // groundTextureFor must return 1 to 4, since the result less one indexes the four ground
    // textures.
    guardedStep("level placement", [&] { floor_mat->texture = *grounds[groundTextureFor(level) - 1]; });
    const ObjectRef* sets[] = {&pr_level1, &pr_level2, &pr_level3, &pr_level4, &pr_level5,
                               &pr_level6, &pr_level7, &pr_level8, &pr_level9, &pr_level10};
    guardedStep("level placement", [&] { (*sets[level - 1])->setActive(true); });
    placeAt(ParkingPositions, level, "ParkingPositions");
}

// A start-point list too short for the level leaves the bus where the scene put it.
void gameplay::placeAt(const std::vector<ObjectRef>& positions, int level, const char* listName) {
    // The list is indexed by the level itself, so entry 0 is not used and ten levels need eleven
    // entries. With ten entries, level 10 meets 10 >= 10 and the step ends with a logged error.
    guardedStep("level placement", [&] {
        if (level >= static_cast<int>(positions.size()))
            throw std::out_of_range(std::string(listName) + " has no entry " + std::to_string(level) +
                                    " (it holds " + std::to_string(positions.size()) +
                                    "), the bus stays where the scene put it");
        if (!positions[level])
            throw engine::MissingReference(std::string(listName) + " entry " + std::to_string(level) +
                                           " is empty, the bus stays where the scene put it");
        placeOn(*myplayer, *positions[level]);
    });
    // A step of its own, so the bus appears even when the placement above has failed.
    guardedStep("level placement", [&] { myplayer->setActive(true); });
}

}  // namespace game
