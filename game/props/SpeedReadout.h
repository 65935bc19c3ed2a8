// The speedometer's digital readout and scale: writes the bus's speed reading, rounded, with the
// settings' unit under the dial's centre, and shows the scale of that unit (the figures and ticks
// around the dial, placed where the needle points at each speed). The needle itself is `spd`'s.
#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/script.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/ui/ui.h"

namespace game {

class SpeedReadout : public engine::Script {
public:
    engine::Ref<engine::VehicleController> vehicle;
    engine::Ref<engine::VehicleSettings> settings;
    engine::Ref<engine::Text> readout;
    engine::Ref<engine::SceneObject> kmhScale;
    engine::Ref<engine::SceneObject> mphScale;

    void onUpdate() override;
    static std::string describe(float speed, engine::SpeedUnit unit);
    static void reflect(engine::TypeBuilder<SpeedReadout>& t);
};

}  // namespace game
