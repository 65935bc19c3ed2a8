// The railway crossing, attached to the bus: at a crossing trigger an interstitial is requested behind
// the ad cover, a train passes for 20 seconds, then the barriers rise and the light turns green.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/core/script.h"
#include "engine/render/render.h"

namespace game {

class train : public engine::Script {
public:
    engine::Ref<engine::SceneObject> traain;
    engine::Ref<engine::SceneObject> t_sound;  // the crossing bell, rings while shown
    engine::Ref<engine::SceneObject> green_light;
    engine::Ref<engine::SceneObject> red_light;
    engine::Ref<engine::SceneObject> m_env;
    engine::Ref<engine::SceneObject> stp_8;
    engine::Ref<engine::SceneObject> adloadingpanel;
    engine::Ref<engine::Animator> b1;
    engine::Ref<engine::Animator> b2;

    void onStart() override;
    void onTriggerEnter(engine::SceneObject& other) override;

    engine::Routine load_train();

    static void reflect(engine::TypeBuilder<train>& t);
};

}  // namespace game
