// The parking-mode level list: the same locks and advertising moment as the pick list, for the parking
// levels of the route scene.
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/core/script.h"

namespace game {

class parkinglevelockimg : public engine::Script {
public:
    // The chosen parking level number 1 to 10; 0 until the first choice of the run.
    static int parkinglevel;

    engine::Ref<engine::SceneObject> parking_level;
    engine::Ref<engine::SceneObject> loading_panel;
    engine::Ref<engine::SceneObject> adsloading;
    std::vector<engine::Ref<engine::SceneObject>> levels;  // entry 0 is level 1

    void onStart() override;

    void Selectlevel(int level1);
    void loadparkinginterstitial();

    static void reflect(engine::TypeBuilder<parkinglevelockimg>& t);
};

}  // namespace game
