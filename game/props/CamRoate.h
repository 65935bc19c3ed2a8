// Orbit camera: spins around the bus (the object tagged "Player"), steered by a one-finger horizontal
// drag, idling with a slow spin when nobody touches the screen, and easing its field of view between a
// close 50 degrees while dragged and a wide 60 degrees at rest.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/script.h"

namespace game {

class CamRoate : public engine::Script {
public:
    float cameraRotateSpeed = 3;  // gain from drag pixels to spin
    engine::Ref<engine::SceneObject> vehicleRoot;
    float x = 0;  // current spin, degrees per frame

    void onUpdate() override;

    static void reflect(engine::TypeBuilder<CamRoate>& t);

private:
    bool reportedNoCentre_ = false;
};

}  // namespace game
