// A traffic stopper on a waypoint path: the vehicle halts while an obstacle tagged "backcube" is inside
// the stopper's trigger and drives on at speed 5 when it has gone.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/script.h"
#include "engine/physics/path_movers.h"

namespace game {

class traficstop : public engine::Script {
public:
    engine::Ref<engine::NavigationMover> stp;

    static constexpr float kResumeSpeed = 5.0f;

    void onTriggerEnter(engine::SceneObject& other) override;
    void onTriggerExit(engine::SceneObject& other) override;

    static void reflect(engine::TypeBuilder<traficstop>& t);
};

}  // namespace game
