// The bus's trigger handling in the second scene. Three kinds of zone lie along a level's route:
//   "toolo"    a toll gate: the bus waits behind an advert cover until the player pays 100 coins, which
//              opens the level's barrier and lets the bus go;
//   "pickkk"   a passenger stop: the bus waits, the door button appears, the doors open, a passenger
//              boards and the bus is released 15 seconds later;
//   "Finishh"  the finish: the bus stops and the scene controller completes the level.
// It also carries the toll panel's pay and home buttons and the door button.
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/core/script.h"
#include "engine/render/render.h"

namespace game {

class GamePlay2;

class player : public engine::Script {
public:
    static constexpr int kToll = 100;
    // Positions in `panel`.
    static constexpr int kTollPanel = 0;
    static constexpr int kTollCover = 1;
    static constexpr double kBoardingSeconds = 15.0;

    std::vector<engine::Ref<engine::SceneObject>> panel;
    std::vector<engine::Ref<engine::Animator>> barrier;  // the toll barriers of every level
    engine::Ref<engine::SceneObject> doorarrow;
    engine::Ref<engine::SceneObject> dor;                     // the door button
    std::vector<engine::Ref<engine::SceneObject>> passanger;  // boarding passenger of buses 1 to 4
    engine::Ref<engine::SceneObject> RCcamm1;                 // the exterior camera
    engine::Ref<engine::SceneObject> camm2, camm3;
    engine::Ref<engine::SceneObject> DRcamm4;  // the door camera
    engine::Ref<GamePlay2> game;
    engine::Ref<engine::Animator> dorani, dorani2;
    int chance = 0;  // on level index 5: 0 until the first toll is paid
    engine::Ref<engine::SceneObject> advertisementpanel;

    void onTriggerEnter(engine::SceneObject& other) override;

    // Buttons.
    void toolcash();
    void home();
    void door();

    // Scheduled 15 seconds after the doors opened.
    void delayyy();

    // The barrier position that paying opens on a level index, or -1 where paying only releases the bus.
    // On level index 5 it depends on whether the first toll has been paid (`firstPaid`).
    static int barrierFor(int levelIndex, bool firstPaid);

    static void reflect(engine::TypeBuilder<player>& t);

private:
    void onTollZone(engine::SceneObject& zone);
    void onPassengerStop(engine::SceneObject& stop);
    void onFinish();
    engine::Routine tollcover();
    engine::Routine stopcover();

    // The passenger who boards the current bus, or null for a bus without one (bus 5).
    engine::SceneObject* boardingPassenger();
};

}  // namespace game
