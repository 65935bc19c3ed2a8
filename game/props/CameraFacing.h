// A billboard: turns its object about the vertical axis so that its forward axis points at the main
// camera, without ever tilting (name boards, signs, tree cards).
#pragma once

#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/script.h"
#include "engine/render/render.h"

namespace game {

class CameraFacing : public engine::Script {
public:
    engine::Ref<engine::Camera> cameraToLookAt;

    void onCreated() override;
    void onUpdate() override;

    static void reflect(engine::TypeBuilder<CameraFacing>& t);
};

}  // namespace game
