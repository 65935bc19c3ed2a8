// The route controller's reactions to the tagged zones and obstacles the bus meets.
#include "game/route/gameplay.h"

#include "engine/core/engine.h"
#include "game/ads/AdmobAdManager.h"
#include "game/core/freeze_bus.h"
#include "game/menus/picklevellockimg.h"
#include "game/route/gameplay_shared.h"

namespace game {

using gameplay_detail::placeOn;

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

void gameplay::onTriggerEnter(engine::SceneObject& other) {
    // Whatever goes wrong while handling one zone (a reference the level left out) ends the handling of
    // that zone quietly; the next zone is handled as usual.
    try {
        dispatchTrigger(other);
    } catch (...) {
    }
}

// At most one reaction runs for each contact. Relocation tags are tried only when no table row
// matches, and a tag unknown to both has no effect.
void gameplay::dispatchTrigger(engine::SceneObject& other) {
    for (const TriggerReaction& row : kTriggerReactions) {
        if (other.compareTag(row.tag)) {
            (this->*row.react)(other);
            return;
        }
    }
    relocate(other.tag());
}

// Ends the beep that onBusZone starts on entry. That zone is not switched off, so the pair works
// again on every visit.
void gameplay::onTriggerExit(engine::SceneObject& other) {
    if (other.compareTag("pbus")) beep_sound->stop();
}

void gameplay::onTurnLeft(engine::SceneObject& trigger) {
    // The zone is switched off before the sound plays, so it stays used up even if the sound
    // reference is missing and the handling ends there.
    trigger.setActive(false);
    turnleft_sound->play();
}

void gameplay::onTurnRight(engine::SceneObject& trigger) {
    trigger.setActive(false);
    turnright_sound->play();
}

// Traffic appears only on pick levels 2 and 4, each with its own set. On other levels the zone is
// just used up.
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

// Ends a pick level. Pedals, turbo and bus are stopped before loadpick_last() takes over, and the
// zone is switched off so that arrival is not handled twice.
void gameplay::onArrive(engine::SceneObject& trigger) {
    canvs->setActive(false);
    ar = 1;
    stopPedals();
    bt->interactable = false;
    time_txt->setEnabled(false);
    trb->turbo = false;
    trigger.setActive(false);
    freezeBus(*this, true);
    arrive_sound->setActive(true);
    startRoutine(loadpick_last());
}

void gameplay::onPassing(engine::SceneObject&) {}

void gameplay::onArrow(engine::SceneObject& trigger) {
    trigger.setActive(false);
}

void gameplay::onCityHide(engine::SceneObject& trigger) {
    // The shorter view distance goes with the hidden city. onCityShow sets 100 when it brings the
    // city back.
    setFarClip(90);
    trigger.setActive(false);
    city->setActive(false);
}

// Level 1 hides the city and m_env with a view distance of 140, and level 4 hides only the city
// with 150. Other levels keep their scenery and view distance.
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

// Prepares the stop and leaves the rest to the door button: dooranimation() opens the door, and
// loaddoor() releases the bus after boarding.
void gameplay::onBusStop(engine::SceneObject& trigger) {
    Door_Buttonnn->interactable = true;
    trigger.setActive(false);
    freezeBus(*this, true);
    // This value makes loaddoor() take the boarding path. Without it the bus would stay frozen
    // after the door sequence.
    door = 2;
    door_camera->setActive(true);
    rc_camera->setActive(false);
    in_camera->setActive(false);
    // Changing the view now would switch on a cabin or outside camera during the door view, so the
    // button stays disabled until loaddoor() enables it.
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
    // Without an ad manager the call is skipped, but the panel still disappears after its 2
    // seconds.
    if (auto* manager = AdmobAdManager::instance.get()) manager->ShowAdmobInterstitialAd();
    AdvertisingPanel->setActive(false);
}

void gameplay::onParkingBay(engine::SceneObject& trigger) {
    trb->turbo = false;
    time_txt->setEnabled(false);
    canvs->setActive(false);
    stopPedals();
    particals->setActive(true);
    freezeBus(*this, true);
    last_camera->setActive(true);
    rc_camera->setActive(false);
    engine().world().destroy(trigger);  // the bay completes the level once
    startRoutine(loadparking_last());
}

bool gameplay::relocate(const std::string& tag) {
    for (const Relocation& row : kRelocations) {
        if (tag != row.tag) continue;
        // Each row holds member pointers that are resolved on this object. For example, cube2
        // leads to sp2 on pick level 3 and to sp8 on level 5.
        const ObjectRef& point =
            picklevellockimg::PickLevels == 3 ? this->*row.onLevel3 : this->*row.otherwise;
        placeOn(*myplayer, *point);
        return true;
    }
    return false;
}

// Handles solid contacts, not zones, and has no catch of its own as onTriggerEnter does.
void gameplay::onCollisionEnter(engine::SceneObject& other) {
    if (other.compareTag("parkingfail")) {
        engine().device().vibrate();
        fail_count -= 1;
        // With 2 chances left, the first hit leaves 1 and driving goes on. The second leaves 0,
        // which freezes the bus and starts the failure routine.
        if (fail_count <= 0) {
            freezeBus(*this, true);
            alarm_sound->setActive(true);
            startRoutine(loadparking_fail());
        }
    } else if (other.compareTag("plz")) {
        please->play();
    }
}

}  // namespace game
