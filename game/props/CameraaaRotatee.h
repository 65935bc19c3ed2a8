// Turntable camera: circles a target at a steady rate while looking at it (showroom and menu views).
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/script.h"

namespace game {

class CameraaaRotatee : public engine::Script {
public:
    engine::Ref<engine::SceneObject> target;
    float speedMod = 0.6f;  // the camera turns 20 x speedMod degrees per second
    glm::vec3 point{0.0f};  // where the target stood when the scene started; later moves are not followed

    void onStart() override;
    void onUpdate() override;

    static void reflect(engine::TypeBuilder<CameraaaRotatee>& t);
};

}  // namespace game
