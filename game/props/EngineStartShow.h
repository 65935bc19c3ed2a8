// Shows the engine start button (and whatever else the scene lists) only while the bus's engine is off:
// once the engine runs, a start button left on the screen reads as if nothing had happened.
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/script.h"
#include "engine/physics/vehicle_controller.h"

namespace game {

class EngineStartShow : public engine::Script {
public:
    engine::Ref<engine::VehicleController> vehicle;
    std::vector<engine::Ref<engine::SceneObject>> whileOff;

    void onUpdate() override;
    static void reflect(engine::TypeBuilder<EngineStartShow>& t);
};

}  // namespace game
