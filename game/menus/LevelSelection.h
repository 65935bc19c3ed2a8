// The second scene's level list: a level's button opens once that level has been completed (the levels
// are played in order through the second scene's next action), and choosing one runs the advertising
// moment before "gameplay 8".
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/core/script.h"

namespace game {

class LevelSelection : public engine::Script {
public:
    // The chosen second-scene level index 0 to 9; 0 until the first choice of the run.
    static int Levelno;

    std::vector<engine::Ref<engine::SceneObject>> LevelButton;  // entry 0 is level index 0
    engine::Ref<engine::SceneObject> Loading;
    engine::Ref<engine::SceneObject> adsloading;

    void onStart() override;

    void Selectlevel(int level);

    static void reflect(engine::TypeBuilder<LevelSelection>& t);

private:
    engine::Routine Loading1();
};

}  // namespace game
