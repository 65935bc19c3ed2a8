// The route controller's cabin: the dashboard kept in step every frame and the cabin buttons (engine,
// gears, belt, horn, lamps, mirror, cameras, control type, door and boarding).
#include "game/route/gameplay.h"

#include "engine/core/engine.h"
#include "game/core/control_cycle.h"
#include "game/core/freeze_bus.h"
#include "game/core/prefs_keys.h"
#include "game/core/route_mode.h"
#include "game/menus/mainmanu.h"
#include "game/route/gameplay_shared.h"

namespace game {

using gameplay_detail::placeOn;

namespace {

// Engine sound limits of the two camera views: inside the cabin the engine is quieter and lower.
struct EngineSound {
    float minPitch, maxPitch, minVolume, maxVolume;
};
constexpr EngineSound kInteriorSound{0.227f, 1.27f, 0.05f, 0.2f};
constexpr EngineSound kExteriorSound{0.75f, 1.75f, 1.143f, 0.306f};

}  // namespace

// The dashboard follows the vehicle controller every frame. Each step stands alone: a reference the
// scene left out is reported once and the other steps keep running.
void gameplay::onUpdate() {
    guardedStep("clock", [&] {
        // The text is also kept in the time member, so the last shown clock stays readable outside
        // this step.
        engine::LocalDateTime now = engine().clock().nowLocal();
        time = clockText(now.hour, now.minute, now.second);
        time_txt->text = time;
    });
    // Chances exist only in parking mode. onCollisionEnter lowers fail_count, and this step brings
    // the new number to the screen on the next frame.
    if (is(mainmanu::formode, RouteMode::parking))
        guardedStep("chances text", [&] { fail_txt->text = std::to_string(fail_count); });
    guardedStep("gear sound", [&] {
        int gear = geaar->currentGear();
        if (gear == 1) {
            gear_sound->setActive(true);
            startRoutine(loadgear());
        }
        if (gear == 0) gear_sound->setActive(false);
    });
    // Only a count of exactly 1 shows the reminder, and it is set again on every frame while that
    // lasts. Button and sound have separate guards, so a missing button does not silence the
    // sound.
    if (belt_count == 1) {
        guardedStep("belt reminder", [&] { seat_belt_button->setActive(true); });
        guardedStep("belt reminder", [&] { seat_belt_sound->setActive(true); });
    }
    guardedStep("speed display", [&] {
        // The speed is read outside the inner guards, so a missing controller ends the whole
        // display step, while a missing lamp or button skips only itself.
        float s = carspeed->speed();
        if (s > 5) {
            guardedStep("speed display", [&] { green->setActive(true); });
            guardedStep("speed display", [&] { flip->setEnabled(true); });
            guardedStep("speed display", [&] { start_button->setActive(false); });
            guardedStep("speed display", [&] { start_button2->setActive(false); });
        } else if (s < 5) {
            // A speed of exactly 5 matches neither branch and keeps the last display: going from
            // 5.1 to 5.0 leaves the lamp on, and 4.9 turns it off.
            guardedStep("speed display", [&] { green->setActive(false); });
            guardedStep("speed display", [&] { flip->setEnabled(false); });
            // At low speed the stop button comes back only while the engine counts as started.
            // With the engine off, startbus() has already chosen which button shows.
            if (keys::engineStarted.read(engine().prefs()) == 1)
                guardedStep("speed display", [&] { start_button2->setActive(true); });
        }
    });
}

engine::Routine gameplay::loadgear() {
    co_await wait(1.0);
    gear_sound->setActive(false);
}

// One entry point serves both start and stop, and the stored engine state decides which. A stored
// value other than 0 or 1 makes the press do nothing.
void gameplay::startbus() {
    auto& prefs = engine().prefs();
    int control = keys::engineStarted.read(prefs);
    if (control == 0) {
        arrow_start->setActive(false);
        belt_count += 1;
        // The state is stored before the 2-second wait, so a second press during the wait is taken
        // as a stop and not as another start.
        keys::engineStarted.write(prefs, 1);
        busstart->play();
        start_button->setActive(false);
        start_button2->setActive(true);
        // With the ticket at 0, this start carries 1, a stop moves it to 2 and the next start
        // carries 3. When the first routine wakes, 1 no longer equals 3 and it gives up.
        startRoutine(loadeng(++engineTicket_));
    } else if (control == 1) {
        start_button2->setActive(false);
        start_button->setActive(true);
        keys::engineStarted.write(prefs, 0);
        ++engineTicket_;  // a start still waiting for its 2 seconds never runs the engine
        strt->engineRunning = false;
    }
}

// The engine catches 2 seconds after the start button, unless the engine was stopped (or started
// again) meanwhile.
engine::Routine gameplay::loadeng(unsigned ticket) {
    co_await wait(2.0);
    // The stored state alone is not enough: after a quick stop and restart it reads 1 again, and
    // only the ticket tells the old start from the new one.
    if (ticket != engineTicket_ || keys::engineStarted.read(engine().prefs()) != 1) co_return;
    strt->engineRunning = true;
}

// Selects forward driving. downn() sets the same seven things to the opposite values, so a line
// added to one needs its counterpart in the other.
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

// Plays only the brake sound, and only above the speed of 5 that the dashboard also uses. It does
// not slow the bus itself.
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
    // Moves the count on from 1. Without it onUpdate would show the button and play the reminder
    // again on the next frame.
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

// Passes controlchange as a callback, so this press does not advance the control type by itself.
void gameplay::rewardedadforcontrolchange() {
    requestRewardedVideo(*this, &gameplay::controlchange);
}

void gameplay::controlchange() {
    advanceControlType(engine().prefs(), *rcc);
}

void gameplay::headlights() {
    button_click->play();
    auto& prefs = engine().prefs();
    int on = keys::headlights.read(prefs);
    if (on == 0) {
        keys::headlights.write(prefs, 1);
        head_light->setActive(true);
    } else if (on == 1) {
        keys::headlights.write(prefs, 0);
        head_light->setActive(false);
    }
}

void gameplay::mirror() {
    button_click->play();
    auto& prefs = engine().prefs();
    int on = keys::mirrorView.read(prefs);
    if (on == 0) {
        cam_cube->setActive(true);
        video_cube->setActive(false);
        keys::mirrorView.write(prefs, 1);
    } else if (on == 1) {
        keys::mirrorView.write(prefs, 0);
        cam_cube->setActive(false);
        video_cube->setActive(true);
    }
}

// Serves both sides: the caller passes its own lamp before the opposite one, first for the
// dashboard and then for the bus. Lighting one side therefore darkens the other.
void gameplay::indicator(IntKey key, const ObjectRef& dashLamp, const ObjectRef& otherDashLamp,
                         const ObjectRef& busLamp, const ObjectRef& otherBusLamp) {
    button_click->play();
    auto& prefs = engine().prefs();
    int on = key.read(prefs);
    if (on == 0) {
        key.write(prefs, 1);
        dashLamp->setActive(true);
        otherDashLamp->setActive(false);
        busLamp->setActive(true);
        otherBusLamp->setActive(false);
        ind_sound->setActive(true);
    } else if (on == 1) {
        key.write(prefs, 0);
        // Switching off names all four lamps directly instead of using the parameters, so the
        // result is the same whichever side was pressed.
        lft_ind_light->setActive(false);
        rght_ind_light->setActive(false);
        left_ind_light->setActive(false);
        right_ind_light->setActive(false);
        ind_sound->setActive(false);
    }
}

void gameplay::leftind() {
    indicator(keys::leftIndicator, lft_ind_light, rght_ind_light, left_ind_light, right_ind_light);
}

void gameplay::rightind() {
    indicator(keys::rightIndicator, rght_ind_light, lft_ind_light, right_ind_light, left_ind_light);
}

void gameplay::rewardedadforcamerachange() {
    requestRewardedVideo(*this, &gameplay::switchcamera);
}

void gameplay::switchcamera() {
    button_click->play();
    auto& prefs = engine().prefs();
    // The lower limits go through the low references and the upper limits through the high ones.
    // All four must change together, or the engine would mix the sound of both views.
    auto setSound = [&](const EngineSound& s) {
        pitch_low->minEngineSoundPitch = s.minPitch;
        pitch_high->maxEngineSoundPitch = s.maxPitch;
        sound_low->minEngineSoundVolume = s.minVolume;
        sound_high->maxEngineSoundVolume = s.maxVolume;
    };
    // The stored value is 1 for the cabin view and 0 for the outside view. loaddoor() reads it
    // later to restore the right camera after a door sequence.
    int cam = keys::interiorCamera.read(prefs);
    if (cam == 0) {
        time_txt->setEnabled(true);
        mirror_button->setActive(true);
        keys::interiorCamera.write(prefs, 1);
        setSound(kInteriorSound);
        in_camera->setActive(true);
        rc_camera->setActive(false);
    } else if (cam == 1) {
        mirror_button->setActive(false);
        time_txt->setEnabled(false);
        setSound(kExteriorSound);
        keys::interiorCamera.write(prefs, 0);
        rc_camera->setActive(true);
        in_camera->setActive(false);
    }
}

void gameplay::dooranimation() {
    arrow_door->setActive(false);
    button_click->play();
    // The button stays hidden until loaddoor() shows it again, so it cannot start a second door
    // sequence while one is running.
    door_button->setActive(false);
    door_sound->setActive(true);
    anim->setEnabled(true);
    arrow_door1->setActive(true);
    arrow_door2->setActive(false);
    // Only onBusStop sets door to 2, so the door camera and way_p appear at a stop and the normal
    // view stays elsewhere.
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
    // The state is tested after the wait, so a stop reached during those 2 seconds also leads to
    // boarding. The sequence then takes 2 + 13 = 15 seconds in total.
    if (door == 2) {
        anim->setEnabled(false);
        co_await wait(13.0);
        // Undoes what onBusStop did: the bus is released and the two buttons it disabled work
        // again.
        freezeBus(*this, false);
        cam_bt->interactable = true;
        born_bt->interactable = true;
        drive_safe_sound->setActive(true);
        arrow_door1->setActive(false);
        arrow_door2->setActive(true);
        if (keys::interiorCamera.read(engine().prefs()) == 1) time_txt->setEnabled(true);
    }
    door_sound->setActive(false);
    door_button->setActive(true);
    anim->setEnabled(false);
    // onBusStop hides both cameras, so the stored view decides which one returns. It is switched
    // on before the door camera goes off.
    if (keys::interiorCamera.read(engine().prefs()) == 1)
        in_camera->setActive(true);
    else
        rc_camera->setActive(true);
    door_camera->setActive(false);
    way_p->setActive(false);
    // Leaves the waiting state, so the next door press takes the short path until another stop
    // sets 2 again.
    door = 1;
}

}  // namespace game
