// The route scene's sky chooser: when the scene starts it picks the sky, the ambient light and the sun
// by the pick level number and the mode, and clears the city, mountains and traffic out of the parking
// ground.
#pragma once

#include <vector>

#include "engine/core/assets.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/script.h"

namespace game {

class spoin : public engine::Script {
public:
    // Position 0 night, 1 day, 2 the parking ground's sky, 3 the sky of levels 4 and 6.
    std::vector<engine::Ref<engine::Material>> skybox1;
    engine::Ref<engine::SceneObject> d_light;
    engine::Ref<engine::SceneObject> city;
    engine::Ref<engine::SceneObject> mountains;
    engine::Ref<engine::SceneObject> trafic;

    void onStart() override;

    // The lighting the chooser picks; `skybox` < 0 when the scene's lighting stays as it is.
    struct Lighting {
        int skybox = -1;
        float ambient = 0;
        bool sun = false;
    };
    static Lighting lightingFor(int pickLevel, int mode);

    static void reflect(engine::TypeBuilder<spoin>& t);
};

}  // namespace game
