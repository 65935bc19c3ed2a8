// The route controller's shared pieces: the pedals, the far clip of both cameras,
// the clock text, reference naming when the scene is created, cross-promotion and the reflection table.
// The set-up, cabin, route events, level outcome and the way on are in gameplay_*.cpp beside it.
#include "game/route/gameplay.h"

#include <cstdio>

#include "engine/core/engine.h"
#include "engine/physics/rigidbody.h"
#include "game/core/links.h"

namespace game {

// Clears the pressed flag on both pedals together, so neither is left held after the call. Just
// the flags change: the bus's speed and gear are not touched here. Both references are used
// without a test, so the scene has to assign them; one it left out is reported by its field name,
// thanks to the pass in onCreated().
void gameplay::stopPedals() {
    b1->pressed = false;
    b2->pressed = false;
}

// Gives both cameras the same distance, so that switching between them does not change how far the
// scene is drawn. The value is handed on unchecked; for a usable view it has to lie beyond the
// cameras' near clip. A change made to one camera alone would be lost at the next call.
void gameplay::setFarClip(float distance) {
    f->farClip = distance;
    ff->farClip = distance;
}

// Turns a 24-hour time into 12-hour text with two digits per part: 0, 5, 9 gives "12:05:09 AM",
// 12, 0, 0 gives "12:00:00 PM" and 13, 7, 0 gives "01:07:00 PM". The caller must pass hours 0 to
// 23 and minutes and seconds 0 to 59, since nothing is carried over: a second of 60 is printed as
// 60.
std::string gameplay::clockText(int hour, int minute, int second) {
    // The remainder is 0 at both midnight and noon, which a 12-hour clock writes as 12. Other
    // hours keep their remainder, so 23 becomes 11.
    int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    // Parts in range need 11 characters and the terminator, 12 bytes in all, which leaves four
    // spare.
    char text[16];
    // The half of the day is taken from the original hour, because hour12 has lost it: 3 and 15
    // both become 3. snprintf stops at the size it is given, so oversized numbers would shorten
    // the text and not run past the buffer.
    std::snprintf(text, sizeof text, "%02d:%02d:%02d %s", hour12, minute, second, hour < 12 ? "AM" : "PM");
    return text;
}

// Works from the field table that reflect() fills, so a reference is covered just when it is
// registered there; a new reference member needs its line in reflect() to be named in reports. The
// class must also be in the type registry before the object is created: if the lookup finds
// nothing, the pass is skipped and the references stay unnamed.
void gameplay::onCreated() {
    // Re-assigning every reference to itself gives it its field's name, so a reference the scene left
    // out is reported by name when it is used.
    if (const engine::TypeInfo* info = engine::types().find(typeid(gameplay))) {
        // No reference ends up pointing elsewhere, as each is written back with the value just
        // read from it. That makes the pass independent of what the scene has assigned, and
        // running it again would change nothing further.
        for (const auto& field : info->fields) {
            auto kind = field.type.kind;
            // Objects, components and assets are the three kinds of reference handled here; fields
            // of another kind are passed over. The write goes through the field entry and not
            // through a plain member assignment, because the entry is what ties the value to its
            // registered name.
            if (kind == engine::FieldType::Kind::ObjectRef || kind == engine::FieldType::Kind::ComponentRef ||
                kind == engine::FieldType::Kind::AssetRef)
                field.set(this, field.get(this));
        }
    }
}

// ---- cross-promotion ----

void gameplay::GameAdButton() {
    // The link is a registered field, so scene data can set it without a change to this code. The
    // method itself is registered as an action at the end of reflect(), which lets a button be
    // tied to it by name.
    openLink(engine(), gameAdLink);
}
void gameplay::GameAdButton2() {
    // Follows the same path as GameAdButton() with the second link, so two buttons can each open
    // their own.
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

    // Actions are registered by string, separately from the fields above. The string is the name a
    // method is reached by, so renaming the C++ method does not alter it, while changing the
    // string cuts off whatever refers to the old one. Spellings such as "upp", "downn", "breek",
    // "stoooooop" and "annucement" are therefore part of the interface and must be kept exactly. A
    // new handler has to be added here before it can be found by name; declaring it in the class
    // is not enough.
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
