// The speedometer: turns the dashboard needle every frame by the bus's speed, three degrees per km/h on
// the metric dial or 0.62 degrees per mph on the imperial one. The needle is not stopped at the end of
// the dial.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/script.h"
#include "engine/physics/vehicle_controller.h"

namespace game {

class spd : public engine::Script {
public:
    engine::Ref<engine::SceneObject> KMHNeedle;  // may be left empty: then nothing turns
    engine::Ref<engine::VehicleController> activePlayerVehicle;
    engine::Ref<engine::VehicleSettings> u;
    float KMH = 0;                // last speed reading
    float KMHNeedleRotation = 0;  // last needle angle, degrees

    void onUpdate() override;

    static float needleAngle(float speed, engine::SpeedUnit unit);

    static void reflect(engine::TypeBuilder<spd>& t);
};

}  // namespace game
