// The second scene's controller, on the player's bus: it sets the chosen level up when the scene starts
// (bus look, level root, sky and lights, start pose), completes the level when the bus reaches the
// finish, and carries the scene's buttons: engine start, pause and resume, next level, restart, back to
// the menu, the rewarded control and camera changes, and the cross-promotion link.
#pragma once

#include <vector>

#include "engine/core/assets.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/core/script.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/ui/ui.h"

namespace game {

class GamePlay2 : public engine::Script {
public:
    // Positions in `Panels`.
    static constexpr int kCompletePanel = 0;
    static constexpr int kPausePanel = 1;
    static constexpr int kAdCover = 2;
    static constexpr int kLoadingPanel = 3;
    static constexpr int kLastLevel = 9;

    std::vector<engine::Ref<engine::SceneObject>> levels;  // one root per level index, all hidden
    std::vector<engine::Ref<engine::SceneObject>> Panels;
    engine::Ref<engine::Text> level;       // level number shown to the player (index + 1)
    engine::Ref<engine::Text> totalCoins;  // on the completion panel: the stored "TotalCash"
    engine::Ref<engine::SceneObject> rccam;
    engine::Ref<engine::SceneObject> intcam1, intcam2, intcam3, intcam4, intcam5;
    engine::Ref<engine::Material> mat;  // body of bus model one
    engine::Ref<engine::Texture> texture1, texture2, texture3, texture4;
    engine::Ref<engine::SceneObject> bus;   // model one
    engine::Ref<engine::SceneObject> bus2;  // model two
    engine::Ref<engine::VehicleController> startengine;
    engine::Ref<engine::SceneObject> startbtnarrow;
    engine::Ref<engine::SceneObject> directionlight;
    engine::Ref<engine::SceneObject> headlights;
    engine::Ref<engine::SceneObject> player;                 // the bus placed at the level's start
    std::vector<engine::Ref<engine::SceneObject>> position;  // start marker per level index
    engine::Ref<engine::Material> mat1;                      // day sky
    engine::Ref<engine::Material> mat2;                      // night sky
    engine::Ref<engine::VehicleSettings> rcc;

    void onStart() override;

    // Buttons.
    void enginestart();
    void Next();
    void Restart();
    void Pause();
    void Resume();
    void Home();
    void GameAdButton();
    void rewardedadforcontrolchange();
    void rewardedadforcamerachange();
    void rewardedadforcamerachange1();

    // The bus reached the finish (called by the bus's trigger handler).
    void completeee();

    // Rewards: run only when a rewarded video was watched to its end.
    void controlchange();
    void cahngecamera();
    void cahngecamera1();

    // Night levels: the sun goes out, the headlights come on and the night sky is used.
    static bool isNightLevel(int levelIndex);

    static void reflect(engine::TypeBuilder<GamePlay2>& t);

private:
    engine::Routine showcomplete();
    engine::Routine showpause();
    engine::Routine loadingscene();
    engine::Routine loadmenu();

    void dressBus(int busNumber);
    void setSound(int on);
    void runTime();
    engine::SceneObject& panel(int index);
};

}  // namespace game
