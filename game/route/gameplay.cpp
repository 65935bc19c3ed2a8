#include "game/route/gameplay.h"

#include <cstdio>

#include "engine/core/engine.h"
#include "engine/physics/rigidbody.h"
#include "game/ads/AdmobAdManager.h"
#include "game/ads/AdsManager.h"
#include "game/ads/callIntersitialInSeconds.h"
#include "game/ads/remoteConfig.h"
#include "game/core/control_cycle.h"
#include "game/core/links.h"
#include "game/menus/mainmanu.h"
#include "game/menus/parkinglevelockimg.h"
#include "game/menus/picklevellockimg.h"

namespace game {

namespace {

// An advert that cannot be asked for never holds up the scene's own sequence.
AdsManager* ads() {
    return AdsManager::instance.get();
}

void placeOn(engine::SceneObject& mover, const engine::SceneObject& point) {
    mover.transform().setPosition(point.transform().position());
    mover.transform().setRotation(point.transform().rotation());
}

}  // namespace

// ---- tables ----

// Contacts are tested in this order; the first tag that matches handles the contact.
const gameplay::TriggerReaction gameplay::kTriggerReactions[] = {
    {"turnleft", &gameplay::onTurnLeft},     {"turnright", &gameplay::onTurnRight},
    {"mcars", &gameplay::onMotorCars},       {"pbus", &gameplay::onBusZone},
    {"arrive", &gameplay::onArrive},         {"passing", &gameplay::onPassing},
    {"arrow", &gameplay::onArrow},           {"cityhide", &gameplay::onCityHide},
    {"cammcube", &gameplay::onCamCube},      {"cityshow", &gameplay::onCityShow},
    {"start_parking", &gameplay::onBusStop}, {"parkingpark", &gameplay::onParkingBay},
};

// Relocation zones send the bus to the first six points on pick level 3 and to the other six elsewhere.
const gameplay::Relocation gameplay::kRelocations[] = {
    {"cube1", &gameplay::sp1, &gameplay::sp7},  {"cube2", &gameplay::sp2, &gameplay::sp8},
    {"cube3", &gameplay::sp3, &gameplay::sp9},  {"cube4", &gameplay::sp4, &gameplay::sp10},
    {"cube5", &gameplay::sp5, &gameplay::sp11}, {"cube6", &gameplay::sp6, &gameplay::sp12},
};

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

// The control-type cycle: the stored position and the touch scheme each step selects.
// Engine sound limits of the two camera views: inside the cabin the engine is quieter and lower.
struct EngineSound {
    float minPitch, maxPitch, minVolume, maxVolume;
};
constexpr EngineSound kInteriorSound{0.227f, 1.27f, 0.05f, 0.2f};
constexpr EngineSound kExteriorSound{0.75f, 1.75f, 1.143f, 0.306f};

}  // namespace

// ---- helpers ----

template <class F>
void gameplay::guardedStep(const char* what, F&& step) {
    try {
        step();
    } catch (const std::exception& e) {
        std::string line = std::string("gameplay ") + what + ": " + e.what() + "; the step is skipped";
        if (reported_.insert(line).second) engine().log().error(line);
    }
}

void gameplay::freezeBus(bool frozen) {
    auto* body = object().getComponent<engine::Rigidbody>();
    if (!body) throw engine::MissingReference("the bus object '" + object().name() + "' has no Rigidbody");
    body->setKinematic(frozen);
}

void gameplay::stopPedals() {
    b1->pressed = false;
    b2->pressed = false;
}

void gameplay::setFarClip(float distance) {
    f->farClip = distance;
    ff->farClip = distance;
}

std::string gameplay::clockText(int hour, int minute, int second) {
    int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d %s", hour12, minute, second, hour < 12 ? "AM" : "PM");
    return text;
}

// ---- moments ----

void gameplay::onCreated() {
    // Re-assigning every reference to itself gives it its field's name, so a reference the scene left
    // out is reported by name when it is used.
    if (const engine::TypeInfo* info = engine::types().find(typeid(gameplay))) {
        for (const auto& field : info->fields) {
            auto kind = field.type.kind;
            if (kind == engine::FieldType::Kind::ObjectRef || kind == engine::FieldType::Kind::ComponentRef ||
                kind == engine::FieldType::Kind::AssetRef)
                field.set(this, field.get(this));
        }
    }
}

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

// The dashboard follows the vehicle controller every frame. Each step stands alone: a reference the
// scene left out is reported once and the other steps keep running.
void gameplay::onUpdate() {
    guardedStep("clock", [&] {
        engine::LocalDateTime now = engine().clock().nowLocal();
        time = clockText(now.hour, now.minute, now.second);
        time_txt->text = time;
    });
    if (mainmanu::formode == 2)
        guardedStep("chances text", [&] { fail_txt->text = std::to_string(fail_count); });
    guardedStep("gear sound", [&] {
        int gear = geaar->currentGear();
        if (gear == 1) {
            gear_sound->setActive(true);
            startRoutine(loadgear());
        }
        if (gear == 0) gear_sound->setActive(false);
    });
    if (belt_count == 1) {
        guardedStep("belt reminder", [&] { seat_belt_button->setActive(true); });
        guardedStep("belt reminder", [&] { seat_belt_sound->setActive(true); });
    }
    guardedStep("speed display", [&] {
        float s = carspeed->speed();
        if (s > 5) {
            guardedStep("speed display", [&] { green->setActive(true); });
            guardedStep("speed display", [&] { flip->setEnabled(true); });
            guardedStep("speed display", [&] { start_button->setActive(false); });
            guardedStep("speed display", [&] { start_button2->setActive(false); });
        } else if (s < 5) {
            guardedStep("speed display", [&] { green->setActive(false); });
            guardedStep("speed display", [&] { flip->setEnabled(false); });
            if (engine().prefs().getInt("Control") == 1)
                guardedStep("speed display", [&] { start_button2->setActive(true); });
        }
    });
}

engine::Routine gameplay::loadgear() {
    co_await wait(1.0);
    gear_sound->setActive(false);
}

// ---- cabin ----

void gameplay::startbus() {
    auto& prefs = engine().prefs();
    int control = prefs.getInt("Control");
    if (control == 0) {
        arrow_start->setActive(false);
        belt_count += 1;
        prefs.setInt("Control", 1);
        busstart->play();
        start_button->setActive(false);
        start_button2->setActive(true);
        startRoutine(loadeng(++engineTicket_));
    } else if (control == 1) {
        start_button2->setActive(false);
        start_button->setActive(true);
        prefs.setInt("Control", 0);
        ++engineTicket_;  // a start still waiting for its 2 seconds never runs the engine
        strt->engineRunning = false;
    }
}

// The engine catches 2 seconds after the start button, unless the engine was stopped (or started
// again) meanwhile.
engine::Routine gameplay::loadeng(unsigned ticket) {
    co_await wait(2.0);
    if (ticket != engineTicket_ || engine().prefs().getInt("Control") != 1) co_return;
    strt->engineRunning = true;
}

void gameplay::upp() {
    handbreak->setActive(false);
    gas->setActive(true);
    bt->interactable = true;
    rr->canReverse = false;
    down_ring->setActive(false);
    up_ring->setActive(true);
    reverse_sound->setActive(false);
}

void gameplay::downn() {
    handbreak->setActive(true);
    gas->setActive(false);
    bt->interactable = false;
    rr->canReverse = true;
    down_ring->setActive(true);
    up_ring->setActive(false);
    reverse_sound->setActive(true);
}

void gameplay::breek() {
    if (carspeed->speed() > 5) brake->play();
}

void gameplay::re_born() {
    placeOn(*myplayer, *re);
}

void gameplay::stoooooop() {
    stp->waiting = true;
}

void gameplay::seat() {
    chair_sound->play();
    belt_count += 1;
    seat_belt_button->setActive(false);
    seat_belt_sound->setActive(false);
}

void gameplay::annucement() {
    anu->play();
}
void gameplay::horndown() {
    horn_sound->play();
}
void gameplay::hornup() {
    horn_sound->stop();
}

void gameplay::rewardedadforcontrolchange() {
    requestRewardedVideo(*this, &gameplay::controlchange);
}

void gameplay::controlchange() {
    advanceControlType(engine().prefs(), *rcc);
}

void gameplay::headlights() {
    button_click->play();
    auto& prefs = engine().prefs();
    int on = prefs.getInt("Controlhead");
    if (on == 0) {
        prefs.setInt("Controlhead", 1);
        head_light->setActive(true);
    } else if (on == 1) {
        prefs.setInt("Controlhead", 0);
        head_light->setActive(false);
    }
}

void gameplay::mirror() {
    button_click->play();
    auto& prefs = engine().prefs();
    int on = prefs.getInt("Controlmirror");
    if (on == 0) {
        cam_cube->setActive(true);
        video_cube->setActive(false);
        prefs.setInt("Controlmirror", 1);
    } else if (on == 1) {
        prefs.setInt("Controlmirror", 0);
        cam_cube->setActive(false);
        video_cube->setActive(true);
    }
}

void gameplay::indicator(const char* key, const ObjectRef& dashLamp, const ObjectRef& otherDashLamp,
                         const ObjectRef& busLamp, const ObjectRef& otherBusLamp) {
    button_click->play();
    auto& prefs = engine().prefs();
    int on = prefs.getInt(key);
    if (on == 0) {
        prefs.setInt(key, 1);
        dashLamp->setActive(true);
        otherDashLamp->setActive(false);
        busLamp->setActive(true);
        otherBusLamp->setActive(false);
        ind_sound->setActive(true);
    } else if (on == 1) {
        prefs.setInt(key, 0);
        lft_ind_light->setActive(false);
        rght_ind_light->setActive(false);
        left_ind_light->setActive(false);
        right_ind_light->setActive(false);
        ind_sound->setActive(false);
    }
}

void gameplay::leftind() {
    indicator("Controlleft", lft_ind_light, rght_ind_light, left_ind_light, right_ind_light);
}

void gameplay::rightind() {
    indicator("Controlright", rght_ind_light, lft_ind_light, right_ind_light, left_ind_light);
}

void gameplay::rewardedadforcamerachange() {
    requestRewardedVideo(*this, &gameplay::switchcamera);
}

void gameplay::switchcamera() {
    button_click->play();
    auto& prefs = engine().prefs();
    auto setSound = [&](const EngineSound& s) {
        pitch_low->minEngineSoundPitch = s.minPitch;
        pitch_high->maxEngineSoundPitch = s.maxPitch;
        sound_low->minEngineSoundVolume = s.minVolume;
        sound_high->maxEngineSoundVolume = s.maxVolume;
    };
    int cam = prefs.getInt("Controlcam");
    if (cam == 0) {
        time_txt->setEnabled(true);
        mirror_button->setActive(true);
        prefs.setInt("Controlcam", 1);
        setSound(kInteriorSound);
        in_camera->setActive(true);
        rc_camera->setActive(false);
    } else if (cam == 1) {
        mirror_button->setActive(false);
        time_txt->setEnabled(false);
        setSound(kExteriorSound);
        prefs.setInt("Controlcam", 0);
        rc_camera->setActive(true);
        in_camera->setActive(false);
    }
}

void gameplay::dooranimation() {
    arrow_door->setActive(false);
    button_click->play();
    door_button->setActive(false);
    door_sound->setActive(true);
    anim->setEnabled(true);
    arrow_door1->setActive(true);
    arrow_door2->setActive(false);
    if (door == 2) {
        door_camera->setActive(true);
        way_p->setActive(true);
    }
    startRoutine(loaddoor());
}

// At a bus stop the passengers board for 13 seconds after the door has opened; anywhere else the door
// only swings for 2 seconds.
engine::Routine gameplay::loaddoor() {
    co_await wait(2.0);
    if (door == 2) {
        anim->setEnabled(false);
        co_await wait(13.0);
        freezeBus(false);
        cam_bt->interactable = true;
        born_bt->interactable = true;
        drive_safe_sound->setActive(true);
        arrow_door1->setActive(false);
        arrow_door2->setActive(true);
        if (engine().prefs().getInt("Controlcam") == 1) time_txt->setEnabled(true);
    }
    door_sound->setActive(false);
    door_button->setActive(true);
    anim->setEnabled(false);
    if (engine().prefs().getInt("Controlcam") == 1)
        in_camera->setActive(true);
    else
        rc_camera->setActive(true);
    door_camera->setActive(false);
    way_p->setActive(false);
    door = 1;
}

// ---- route events ----

void gameplay::onTriggerEnter(engine::SceneObject& other) {
    // Whatever goes wrong while handling one zone (a reference the level left out) ends the handling of
    // that zone quietly; the next zone is handled as usual.
    try {
        dispatchTrigger(other);
    } catch (...) {
    }
}

void gameplay::dispatchTrigger(engine::SceneObject& other) {
    for (const TriggerReaction& row : kTriggerReactions) {
        if (other.compareTag(row.tag)) {
            (this->*row.react)(other);
            return;
        }
    }
    relocate(other.tag());
}

void gameplay::onTriggerExit(engine::SceneObject& other) {
    if (other.compareTag("pbus")) beep_sound->stop();
}

void gameplay::onTurnLeft(engine::SceneObject& trigger) {
    trigger.setActive(false);
    turnleft_sound->play();
}

void gameplay::onTurnRight(engine::SceneObject& trigger) {
    trigger.setActive(false);
    turnright_sound->play();
}

void gameplay::onMotorCars(engine::SceneObject& trigger) {
    trigger.setActive(false);
    if (picklevellockimg::PickLevels == 2)
        motor_cars->setActive(true);
    else if (picklevellockimg::PickLevels == 4)
        motor_cars2->setActive(true);
}

void gameplay::onBusZone(engine::SceneObject&) {
    beep_sound->play();
}

void gameplay::onArrive(engine::SceneObject& trigger) {
    canvs->setActive(false);
    ar = 1;
    stopPedals();
    bt->interactable = false;
    time_txt->setEnabled(false);
    trb->turbo = false;
    trigger.setActive(false);
    freezeBus(true);
    arrive_sound->setActive(true);
    startRoutine(loadpick_last());
}

void gameplay::onPassing(engine::SceneObject&) {}

void gameplay::onArrow(engine::SceneObject& trigger) {
    trigger.setActive(false);
}

void gameplay::onCityHide(engine::SceneObject& trigger) {
    setFarClip(90);
    trigger.setActive(false);
    city->setActive(false);
}

void gameplay::onCamCube(engine::SceneObject& trigger) {
    stooop->setActive(true);
    trigger.setActive(false);
    if (picklevellockimg::PickLevels == 1) {
        city->setActive(false);
        m_env->setActive(false);
        setFarClip(140);
    } else if (picklevellockimg::PickLevels == 4) {
        city->setActive(false);
        setFarClip(150);
    }
}

void gameplay::onCityShow(engine::SceneObject& trigger) {
    mountain_trafic->setActive(false);
    setFarClip(100);
    trigger.setActive(false);
    city->setActive(true);
}

void gameplay::onBusStop(engine::SceneObject& trigger) {
    Door_Buttonnn->interactable = true;
    trigger.setActive(false);
    freezeBus(true);
    door = 2;
    door_camera->setActive(true);
    rc_camera->setActive(false);
    in_camera->setActive(false);
    cam_bt->interactable = false;
    born_bt->interactable = false;
    time_txt->setEnabled(false);
    arrow_door->setActive(true);
    please_door_sound->setActive(true);
    AdvertisingPanel->setActive(true);
    startRoutine(interstitialdelay());
}

engine::Routine gameplay::interstitialdelay() {
    co_await wait(2.0);
    if (auto* manager = AdmobAdManager::instance.get()) manager->ShowAdmobInterstitialAd();
    AdvertisingPanel->setActive(false);
}

void gameplay::onParkingBay(engine::SceneObject& trigger) {
    trb->turbo = false;
    time_txt->setEnabled(false);
    canvs->setActive(false);
    stopPedals();
    particals->setActive(true);
    freezeBus(true);
    last_camera->setActive(true);
    rc_camera->setActive(false);
    engine().world().destroy(trigger);  // the bay completes the level once
    startRoutine(loadparking_last());
}

bool gameplay::relocate(const std::string& tag) {
    for (const Relocation& row : kRelocations) {
        if (tag != row.tag) continue;
        const ObjectRef& point =
            picklevellockimg::PickLevels == 3 ? this->*row.onLevel3 : this->*row.otherwise;
        placeOn(*myplayer, *point);
        return true;
    }
    return false;
}

void gameplay::onCollisionEnter(engine::SceneObject& other) {
    if (other.compareTag("parkingfail")) {
        engine().device().vibrate();
        fail_count -= 1;
        if (fail_count <= 0) {
            freezeBus(true);
            alarm_sound->setActive(true);
            startRoutine(loadparking_fail());
        }
    } else if (other.compareTag("plz")) {
        please->play();
    }
}

// ---- outcome ----

engine::Routine gameplay::loadpick_last() {
    last_camera->setActive(true);
    rc_camera->setActive(false);
    in_camera->setActive(false);
    fire_works->setActive(true);
    co_await wait(6.0);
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

// ---- progression ----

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
    freezeBus(true);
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
    freezeBus(false);
    if (auto* a = ads()) a->showAdMobBannerTopLeft();
}

// ---- cross-promotion ----

void gameplay::GameAdButton() {
    openLink(engine(), gameAdLink);
}
void gameplay::GameAdButton2() {
    openLink(engine(), gameAdLink2);
}

// ---- reflection ----

void gameplay::reflect(engine::TypeBuilder<gameplay>& t) {
    // vehicle controller references
    t.field("strt", &gameplay::strt)
        .field("geaar", &gameplay::geaar)
        .field("carspeed", &gameplay::carspeed)
        .field("pitch_high", &gameplay::pitch_high)
        .field("pitch_low", &gameplay::pitch_low)
        .field("sound_high", &gameplay::sound_high)
        .field("sound_low", &gameplay::sound_low)
        .field("rr", &gameplay::rr)
        .field("trb", &gameplay::trb)
        .field("b1", &gameplay::b1)
        .field("b2", &gameplay::b2)
        .field("rcc", &gameplay::rcc);
    // sound sources
    t.field("busstart", &gameplay::busstart)
        .field("turnleft_sound", &gameplay::turnleft_sound)
        .field("turnright_sound", &gameplay::turnright_sound)
        .field("beep_sound", &gameplay::beep_sound)
        .field("button_click", &gameplay::button_click)
        .field("anu", &gameplay::anu)
        .field("horn_sound", &gameplay::horn_sound)
        .field("please", &gameplay::please)
        .field("chair_sound", &gameplay::chair_sound)
        .field("brake", &gameplay::brake);
    // sound objects
    t.field("door_sound", &gameplay::door_sound)
        .field("gear_sound", &gameplay::gear_sound)
        .field("arrive_sound", &gameplay::arrive_sound)
        .field("ind_sound", &gameplay::ind_sound)
        .field("drive_safe_sound", &gameplay::drive_safe_sound)
        .field("please_door_sound", &gameplay::please_door_sound)
        .field("alarm_sound", &gameplay::alarm_sound)
        .field("reverse_sound", &gameplay::reverse_sound)
        .field("parkingend_sound", &gameplay::parkingend_sound)
        .field("seat_belt_sound", &gameplay::seat_belt_sound);
    // lights
    t.field("left_ind_light", &gameplay::left_ind_light)
        .field("right_ind_light", &gameplay::right_ind_light)
        .field("lft_ind_light", &gameplay::lft_ind_light)
        .field("rght_ind_light", &gameplay::rght_ind_light)
        .field("head_light", &gameplay::head_light);
    // cabin display and buttons
    t.field("start_button", &gameplay::start_button)
        .field("start_button2", &gameplay::start_button2)
        .field("door_button", &gameplay::door_button)
        .field("Door_Buttonnn", &gameplay::Door_Buttonnn)
        .field("seat_belt_button", &gameplay::seat_belt_button)
        .field("mirror_button", &gameplay::mirror_button)
        .field("bt", &gameplay::bt)
        .field("cam_bt", &gameplay::cam_bt)
        .field("born_bt", &gameplay::born_bt)
        .field("handbreak", &gameplay::handbreak)
        .field("gas", &gameplay::gas)
        .field("up_ring", &gameplay::up_ring)
        .field("down_ring", &gameplay::down_ring)
        .field("green", &gameplay::green)
        .field("canvs", &gameplay::canvs)
        .field("chance_img", &gameplay::chance_img)
        .field("parking_m", &gameplay::parking_m)
        .field("fail_txt", &gameplay::fail_txt)
        .field("levelno_txt", &gameplay::levelno_txt)
        .field("time_txt", &gameplay::time_txt)
        .field("arrow_start", &gameplay::arrow_start)
        .field("arrow_door", &gameplay::arrow_door)
        .field("arrow_door1", &gameplay::arrow_door1)
        .field("arrow_door2", &gameplay::arrow_door2)
        .field("NextButtonLoading", &gameplay::NextButtonLoading)
        .field("AdvertisingPanel", &gameplay::AdvertisingPanel);
    // cameras and views
    t.field("rc_camera", &gameplay::rc_camera)
        .field("in_camera", &gameplay::in_camera)
        .field("door_camera", &gameplay::door_camera)
        .field("last_camera", &gameplay::last_camera)
        .field("camm", &gameplay::camm)
        .field("cammm", &gameplay::cammm)
        .field("f", &gameplay::f)
        .field("ff", &gameplay::ff)
        .field("cam_cube", &gameplay::cam_cube)
        .field("video_cube", &gameplay::video_cube);
    // panels
    t.field("pausepanel", &gameplay::pausepanel)
        .field("pk_cmpltpanel", &gameplay::pk_cmpltpanel)
        .field("pr_failpanel", &gameplay::pr_failpanel)
        .field("pr_cmpltpanel", &gameplay::pr_cmpltpanel);
    // level sets
    t.field("pk_level1", &gameplay::pk_level1)
        .field("pk_level2", &gameplay::pk_level2)
        .field("pk_level3", &gameplay::pk_level3)
        .field("pk_level4", &gameplay::pk_level4)
        .field("pk_level5", &gameplay::pk_level5)
        .field("pk_level6", &gameplay::pk_level6)
        .field("pk_level7", &gameplay::pk_level7)
        .field("pk_level8", &gameplay::pk_level8)
        .field("pk_level9", &gameplay::pk_level9)
        .field("pk_level10", &gameplay::pk_level10)
        .field("pr_level1", &gameplay::pr_level1)
        .field("pr_level2", &gameplay::pr_level2)
        .field("pr_level3", &gameplay::pr_level3)
        .field("pr_level4", &gameplay::pr_level4)
        .field("pr_level5", &gameplay::pr_level5)
        .field("pr_level6", &gameplay::pr_level6)
        .field("pr_level7", &gameplay::pr_level7)
        .field("pr_level8", &gameplay::pr_level8)
        .field("pr_level9", &gameplay::pr_level9)
        .field("pr_level10", &gameplay::pr_level10)
        .field("PickPositions", &gameplay::PickPositions)
        .field("ParkingPositions", &gameplay::ParkingPositions)
        .field("myplayer", &gameplay::myplayer);
    // scenery
    t.field("city", &gameplay::city)
        .field("m_env", &gameplay::m_env)
        .field("new_env", &gameplay::new_env)
        .field("car2", &gameplay::car2)
        .field("motor_cars", &gameplay::motor_cars)
        .field("motor_cars2", &gameplay::motor_cars2)
        .field("floor_cube", &gameplay::floor_cube)
        .field("mountain_trafic", &gameplay::mountain_trafic)
        .field("stooop", &gameplay::stooop)
        .field("way_p", &gameplay::way_p)
        .field("particals", &gameplay::particals)
        .field("fire_works", &gameplay::fire_works);
    // bus appearance
    t.field("mat", &gameplay::mat)
        .field("texture1", &gameplay::texture1)
        .field("texture2", &gameplay::texture2)
        .field("texture3", &gameplay::texture3)
        .field("texture4", &gameplay::texture4)
        .field("floor_mat", &gameplay::floor_mat)
        .field("ftexture1", &gameplay::ftexture1)
        .field("ftexture2", &gameplay::ftexture2)
        .field("ftexture3", &gameplay::ftexture3)
        .field("ftexture4", &gameplay::ftexture4)
        .field("bus", &gameplay::bus)
        .field("bus2", &gameplay::bus2)
        .field("steering1", &gameplay::steering1)
        .field("steering2", &gameplay::steering2)
        .field("steering3", &gameplay::steering3)
        .field("steering4", &gameplay::steering4)
        .field("steering5", &gameplay::steering5);
    // animation controllers
    t.field("anim", &gameplay::anim).field("flip", &gameplay::flip);
    // relocation points
    t.field("sp1", &gameplay::sp1)
        .field("sp2", &gameplay::sp2)
        .field("sp3", &gameplay::sp3)
        .field("sp4", &gameplay::sp4)
        .field("sp5", &gameplay::sp5)
        .field("sp6", &gameplay::sp6)
        .field("sp7", &gameplay::sp7)
        .field("sp8", &gameplay::sp8)
        .field("sp9", &gameplay::sp9)
        .field("sp10", &gameplay::sp10)
        .field("sp11", &gameplay::sp11)
        .field("sp12", &gameplay::sp12)
        .field("re", &gameplay::re);
    // path mover
    t.field("stp", &gameplay::stp);
    // state
    t.field("door", &gameplay::door)
        .field("fail_count", &gameplay::fail_count)
        .field("belt_count", &gameplay::belt_count)
        .field("ar", &gameplay::ar)
        .field("time", &gameplay::time);
    // cross-promotion links
    t.field("gameAdLink", &gameplay::gameAdLink).field("gameAdLink2", &gameplay::gameAdLink2);

    t.action("Method1", &gameplay::Method1)
        .action("startbus", &gameplay::startbus)
        .action("upp", &gameplay::upp)
        .action("downn", &gameplay::downn)
        .action("breek", &gameplay::breek)
        .action("re_born", &gameplay::re_born)
        .action("stoooooop", &gameplay::stoooooop)
        .action("seat", &gameplay::seat)
        .action("annucement", &gameplay::annucement)
        .action("horndown", &gameplay::horndown)
        .action("hornup", &gameplay::hornup)
        .action("rewardedadforcontrolchange", &gameplay::rewardedadforcontrolchange)
        .action("controlchange", &gameplay::controlchange)
        .action("headlights", &gameplay::headlights)
        .action("mirror", &gameplay::mirror)
        .action("dooranimation", &gameplay::dooranimation)
        .action("rewardedadforcamerachange", &gameplay::rewardedadforcamerachange)
        .action("switchcamera", &gameplay::switchcamera)
        .action("leftind", &gameplay::leftind)
        .action("rightind", &gameplay::rightind)
        .action("pk_nxtlevel", &gameplay::pk_nxtlevel)
        .action("pr_nxtlevel", &gameplay::pr_nxtlevel)
        .action("restart", &gameplay::restart)
        .action("gametomain", &gameplay::gametomain)
        .action("pause", &gameplay::pause)
        .action("resume", &gameplay::resume)
        .action("GameAdButton", &gameplay::GameAdButton)
        .action("GameAdButton2", &gameplay::GameAdButton2);
}

}  // namespace game
