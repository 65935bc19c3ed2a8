// The route controller's set-up when the scene starts: the bus is dressed, the chosen level is switched
// on and the bus placed on its start point, the cabin keys are reset and the in-play adverts start.
#include "game/route/gameplay.h"

#include "engine/core/engine.h"
#include "game/ads/callIntersitialInSeconds.h"
#include "game/ads/remoteConfig.h"
#include "game/menus/mainmanu.h"
#include "game/menus/parkinglevelockimg.h"
#include "game/menus/picklevellockimg.h"
#include "game/route/gameplay_shared.h"

namespace game {

using gameplay_detail::ads;
using gameplay_detail::placeOn;

namespace {

// How each bus number is dressed: its steering wheel, and the skin of model one (none: model two).
struct BusDress {
    engine::Ref<engine::SceneObject> gameplay::*steering;
    engine::Ref<engine::Texture> gameplay::*skin;
};
constexpr BusDress kBusDress[] = {
    {&gameplay::steering1, &gameplay::texture1},
    {&gameplay::steering2, &gameplay::texture2},
    {&gameplay::steering3, nullptr},
    {&gameplay::steering4, &gameplay::texture3},
    {&gameplay::steering5, &gameplay::texture4},
};

}  // namespace

// The set-up: every step runs even when an earlier one met a reference the scene left unassigned.
void gameplay::onStart() {
    auto& prefs = engine().prefs();
    dressBus();
    if (mainmanu::formode == 1)
        guardedStep("set-up (door button)", [&] { Door_Buttonnn->interactable = false; });
    ar = 0;
    belt_count = 0;
    // The cameras are looked up before the level placement changes their far clip distance.
    guardedStep("set-up (camm)", [&] {
        f = camm->getComponent<engine::Camera>();
        if (!f) throw engine::MissingReference("camm '" + camm->name() + "' carries no Camera");
    });
    guardedStep("set-up (cammm)", [&] {
        ff = cammm->getComponent<engine::Camera>();
        if (!ff) throw engine::MissingReference("cammm '" + cammm->name() + "' carries no Camera");
    });
    if (mainmanu::formode == 2) {
        guardedStep("set-up (chances)", [&] { chance_img->setActive(true); });
        fail_count = 3;
    }
    door = 0;
    Method1();
    engine().audio().setVolume(mainmanu::forsound ? 0.0f : 1.0f);
    prefs.setInt("Controlmirror", 0);
    prefs.setInt("Controled", 0);
    prefs.setInt("Controlhead", 0);
    guardedStep("set-up (hint arrow)", [&] { arrow_start->setActive(true); });
    prefs.setInt("Control", 0);
    prefs.setInt("Controlleft", 0);
    prefs.setInt("Controlright", 0);
    prefs.setInt("Controlcam", 0);
    if (mainmanu::formode == 2) {
        guardedStep("set-up (level text)",
                    [&] { levelno_txt->text = std::to_string(parkinglevelockimg::parkinglevel); });
    } else if (mainmanu::formode == 1) {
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

void gameplay::dressBus() {
    int number = mainmanu::forbus;
    if (number < 1 || number > 5) return;
    const BusDress& dress = kBusDress[number - 1];
    guardedStep("set-up (bus)", [&] { (this->*dress.steering)->setActive(true); });
    if (dress.skin) {
        guardedStep("set-up (bus)", [&] { mat->texture = this->*dress.skin; });
    } else {
        guardedStep("set-up (bus)", [&] { bus->setActive(false); });
        guardedStep("set-up (bus)", [&] { bus2->setActive(true); });
    }
}

void gameplay::Method1() {
    auto& prefs = engine().prefs();
    if (prefs.getInt("picknew") == 1) placePickLevel(picklevellockimg::PickLevels);
    if (prefs.getInt("picknew") == 2) placeParkingLevel(parkinglevelockimg::parkinglevel);
}

void gameplay::placePickLevel(int level) {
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
        default:
            return;
    }
    const ObjectRef* sets[] = {&pk_level1, &pk_level2, &pk_level3, &pk_level4, &pk_level5,
                               &pk_level6, &pk_level7, &pk_level8, &pk_level9, &pk_level10};
    show(*sets[level - 1], true);
    placeAt(PickPositions, level, "PickPositions");
}

void gameplay::placeParkingLevel(int level) {
    if (level < 1 || level > 10) return;
    const engine::Ref<engine::Texture>* grounds[] = {&ftexture1, &ftexture2, &ftexture3, &ftexture4};
    guardedStep("level placement", [&] { floor_mat->texture = *grounds[groundTextureFor(level) - 1]; });
    const ObjectRef* sets[] = {&pr_level1, &pr_level2, &pr_level3, &pr_level4, &pr_level5,
                               &pr_level6, &pr_level7, &pr_level8, &pr_level9, &pr_level10};
    guardedStep("level placement", [&] { (*sets[level - 1])->setActive(true); });
    placeAt(ParkingPositions, level, "ParkingPositions");
}

// A start-point list too short for the level leaves the bus where the scene put it.
void gameplay::placeAt(const std::vector<ObjectRef>& positions, int level, const char* listName) {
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
    guardedStep("level placement", [&] { myplayer->setActive(true); });
}

}  // namespace game
