// The route scene's controller, attached to the player's bus. It dresses the chosen bus and switches on
// the chosen pick or parking level when the scene starts, runs the cabin (engine, gears, belt, lamps,
// mirror, cameras, door), keeps the dashboard in step every frame, reacts to the tagged zones and
// obstacles the bus meets, and plays the end of a level, pause, next level, restart and the way back to
// the menu.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/assets.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/core/script.h"
#include "engine/physics/path_movers.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/core/prefs_keys.h"

namespace game {

class gameplay : public engine::Script {
public:
    using ObjectRef = engine::Ref<engine::SceneObject>;
    using VehicleRef = engine::Ref<engine::VehicleController>;
    using SoundRef = engine::Ref<engine::AudioSource>;

    // ---- vehicle controller references (the bus's controller, one name per use) ----
    VehicleRef strt;
    VehicleRef geaar;
    VehicleRef carspeed;
    VehicleRef pitch_high;
    VehicleRef pitch_low;
    VehicleRef sound_high;
    VehicleRef sound_low;
    VehicleRef rr;
    VehicleRef trb;
    engine::Ref<engine::PedalButton> b1;
    engine::Ref<engine::PedalButton> b2;
    engine::Ref<engine::VehicleSettings> rcc;

    // ---- sound sources ----
    SoundRef busstart;
    SoundRef turnleft_sound;
    SoundRef turnright_sound;
    SoundRef beep_sound;
    SoundRef button_click;
    SoundRef anu;
    SoundRef horn_sound;
    SoundRef please;
    SoundRef chair_sound;
    SoundRef brake;

    // ---- sound objects (a sound plays while the object is shown) ----
    ObjectRef door_sound;
    ObjectRef gear_sound;
    ObjectRef arrive_sound;
    ObjectRef ind_sound;
    ObjectRef drive_safe_sound;
    ObjectRef please_door_sound;
    ObjectRef alarm_sound;
    ObjectRef reverse_sound;
    ObjectRef parkingend_sound;
    ObjectRef seat_belt_sound;

    // ---- lights ----
    ObjectRef left_ind_light;
    ObjectRef right_ind_light;
    ObjectRef lft_ind_light;
    ObjectRef rght_ind_light;
    ObjectRef head_light;

    // ---- cabin display and buttons ----
    ObjectRef start_button;
    ObjectRef start_button2;
    ObjectRef door_button;
    engine::Ref<engine::Button> Door_Buttonnn;
    ObjectRef seat_belt_button;
    ObjectRef mirror_button;
    engine::Ref<engine::Button> bt;
    engine::Ref<engine::Button> cam_bt;
    engine::Ref<engine::Button> born_bt;
    ObjectRef handbreak;
    ObjectRef gas;
    ObjectRef up_ring;
    ObjectRef down_ring;
    ObjectRef green;
    ObjectRef canvs;
    ObjectRef chance_img;
    ObjectRef parking_m;
    engine::Ref<engine::Text> fail_txt;
    engine::Ref<engine::Text> levelno_txt;
    engine::Ref<engine::Text> time_txt;
    ObjectRef arrow_start;
    ObjectRef arrow_door;
    ObjectRef arrow_door1;
    ObjectRef arrow_door2;
    ObjectRef NextButtonLoading;
    ObjectRef AdvertisingPanel;

    // ---- cameras and views ----
    ObjectRef rc_camera;
    ObjectRef in_camera;
    ObjectRef door_camera;
    ObjectRef last_camera;
    ObjectRef camm;
    ObjectRef cammm;
    engine::Ref<engine::Camera> f;   // the camera of `camm`, found when the scene starts
    engine::Ref<engine::Camera> ff;  // the camera of `cammm`
    ObjectRef cam_cube;
    ObjectRef video_cube;

    // ---- panels ----
    ObjectRef pausepanel;
    ObjectRef pk_cmpltpanel;
    ObjectRef pr_failpanel;
    ObjectRef pr_cmpltpanel;

    // ---- level sets ----
    ObjectRef pk_level1, pk_level2, pk_level3, pk_level4, pk_level5;
    ObjectRef pk_level6, pk_level7, pk_level8, pk_level9, pk_level10;
    ObjectRef pr_level1, pr_level2, pr_level3, pr_level4, pr_level5;
    ObjectRef pr_level6, pr_level7, pr_level8, pr_level9, pr_level10;
    // Start points indexed by the level number itself (entry 0 is never read).
    std::vector<ObjectRef> PickPositions;
    std::vector<ObjectRef> ParkingPositions;
    ObjectRef myplayer;

    // ---- scenery switched per level or by triggers ----
    ObjectRef city;
    ObjectRef m_env;
    ObjectRef new_env;
    ObjectRef car2;
    ObjectRef motor_cars;
    ObjectRef motor_cars2;
    ObjectRef floor_cube;
    ObjectRef mountain_trafic;
    ObjectRef stooop;
    ObjectRef way_p;
    ObjectRef particals;
    ObjectRef fire_works;

    // ---- bus appearance ----
    engine::Ref<engine::Material> mat;
    engine::Ref<engine::Texture> texture1, texture2, texture3, texture4;
    engine::Ref<engine::Material> floor_mat;
    engine::Ref<engine::Texture> ftexture1, ftexture2, ftexture3, ftexture4;
    ObjectRef bus;
    ObjectRef bus2;
    ObjectRef steering1, steering2, steering3, steering4, steering5;

    // ---- animation controllers ----
    engine::Ref<engine::Animator> anim;  // the door
    engine::Ref<engine::Animator> flip;  // runs only while the bus moves

    // ---- relocation points ----
    ObjectRef sp1, sp2, sp3, sp4, sp5, sp6, sp7, sp8, sp9, sp10, sp11, sp12;
    ObjectRef re;  // where the respawn button puts the bus

    // ---- path mover halted by `stoooooop` ----
    engine::Ref<engine::NavigationMover> stp;

    // ---- state ----
    int door = 0;        // 0 no stop reached yet, 2 waiting for the door at a stop, 1 a door sequence ended
    int fail_count = 0;  // parking chances left
    int belt_count = 0;  // 1 after the first engine start (belt reminder), 2 once the belt is fastened
    int ar = 0;          // 1 once the bus has reached the destination of a pick level
    std::string time;    // the clock text last shown

    // ---- cross-promotion: names of two other games' store listings in the game's links file ----
    std::string gameAdLink = "othergame";
    std::string gameAdLink2 = "othergame2";

    // ---- moments ----
    void onCreated() override;
    void onStart() override;
    void onUpdate() override;
    void onTriggerEnter(engine::SceneObject& other) override;
    void onTriggerExit(engine::SceneObject& other) override;
    void onCollisionEnter(engine::SceneObject& other) override;

    // ---- set-up ----
    void Method1();

    // ---- cabin ----
    void startbus();
    void upp();
    void downn();
    void breek();
    void re_born();
    void stoooooop();
    void seat();
    void annucement();
    void horndown();
    void hornup();
    void rewardedadforcontrolchange();
    void controlchange();
    void headlights();
    void mirror();
    void dooranimation();
    void rewardedadforcamerachange();
    void switchcamera();
    void leftind();
    void rightind();

    // ---- outcome, progression and pause ----
    void pk_nxtlevel();
    void pr_nxtlevel();
    void restart();
    void gametomain();
    void pause();
    void resume();
    void GameAdButton();
    void GameAdButton2();

    // ---- timed routines ----
    engine::Routine loadgear();
    engine::Routine loadeng(unsigned ticket);
    engine::Routine loaddoor();
    engine::Routine interstitialdelay();
    engine::Routine loadpick_last();
    engine::Routine Ad_Loading_Panel();
    engine::Routine loadparking_last();
    engine::Routine delayforparkingcomplete();
    engine::Routine loadparking_fail();
    engine::Routine parkingfail();
    engine::Routine nxtloading();
    engine::Routine menuloading();
    engine::Routine Avertising_Panel();

    // The clock text for a local time: "hh:mm:ss tt" with a 12-hour hour and AM/PM.
    static std::string clockText(int hour, int minute, int second);
    // The ground texture number (1 to 4) of a parking level.
    static int groundTextureFor(int parkingLevel) { return (parkingLevel - 1) % 4 + 1; }

    static void reflect(engine::TypeBuilder<gameplay>& t);

private:
    // Runs one step; a failure (a reference the scene left unassigned) is logged once per scene under
    // `what` and the caller goes on with its next step.
    template <class F>
    void guardedStep(const char* what, F&& step);

    void dressBus();
    void placePickLevel(int level);
    void placeParkingLevel(int level);
    void placeAt(const std::vector<ObjectRef>& positions, int level, const char* listName);
    void setFarClip(float distance);
    void stopPedals();
    void indicator(IntKey key, const ObjectRef& sideLamp, const ObjectRef& otherLamp,
                   const ObjectRef& sideBusLamp, const ObjectRef& otherBusLamp);
    void nextLevel(int& level);
    void hideLevelBanners();

    // Trigger reactions, one per row of the dispatch table.
    void dispatchTrigger(engine::SceneObject& other);
    void onTurnLeft(engine::SceneObject& trigger);
    void onTurnRight(engine::SceneObject& trigger);
    void onMotorCars(engine::SceneObject& trigger);
    void onBusZone(engine::SceneObject& trigger);
    void onArrive(engine::SceneObject& trigger);
    void onPassing(engine::SceneObject& trigger);
    void onArrow(engine::SceneObject& trigger);
    void onCityHide(engine::SceneObject& trigger);
    void onCamCube(engine::SceneObject& trigger);
    void onCityShow(engine::SceneObject& trigger);
    void onBusStop(engine::SceneObject& trigger);
    void onParkingBay(engine::SceneObject& trigger);
    bool relocate(const std::string& tag);

    struct TriggerReaction {
        const char* tag;
        void (gameplay::*react)(engine::SceneObject& trigger);
    };
    static const TriggerReaction kTriggerReactions[];

    struct Relocation {
        const char* tag;
        ObjectRef gameplay::*onLevel3;
        ObjectRef gameplay::*otherwise;
    };
    static const Relocation kRelocations[];

    // Each engine start takes a new ticket; a stop takes one too, so a start still pending its 2 seconds
    // is cancelled by any later press.
    unsigned engineTicket_ = 0;
    std::set<std::string> reported_;
};

}  // namespace game
