// The pick-mode level list: ten level buttons that open as levels are completed, and the advertising
// moment between choosing a level and the route scene.
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/core/script.h"

namespace game {

class picklevellockimg : public engine::Script {
public:
    // The chosen pick level number 1 to 10; 0 until the first choice of the run.
    static int PickLevels;

    engine::Ref<engine::SceneObject> PickLevel_Panel;
    engine::Ref<engine::SceneObject> loading_panel;
    engine::Ref<engine::SceneObject> adsloading;
    std::vector<engine::Ref<engine::SceneObject>> levels;  // entry 0 is level 1

    void onStart() override;

    void Selectlevel(int level2);
    void GameAdButton();
    void loadloadinginter();

    static void reflect(engine::TypeBuilder<picklevellockimg>& t);
};

}  // namespace game
