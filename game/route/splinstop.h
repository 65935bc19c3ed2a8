// A traffic stopper on a spline path: the vehicle pauses while an obstacle tagged "backcube" is inside
// the stopper's trigger and resumes when it has gone.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/script.h"
#include "engine/physics/path_movers.h"

namespace game {

class splinstop : public engine::Script {
public:
    engine::Ref<engine::SplineMover> stp;

    void onTriggerEnter(engine::SceneObject& other) override;
    void onTriggerExit(engine::SceneObject& other) override;

    static void reflect(engine::TypeBuilder<splinstop>& t);
};

}  // namespace game
