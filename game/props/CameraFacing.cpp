#include "game/props/CameraFacing.h"

#include "engine/core/engine.h"

namespace game {

void CameraFacing::onCreated() {
    if (auto* main = engine::Camera::main(engine().world())) cameraToLookAt = main;
}

void CameraFacing::onUpdate() {
    // A board created before any camera was active in the scene picks the main camera up later.
    if (!cameraToLookAt) onCreated();
    auto* camera = cameraToLookAt.get();
    if (!camera) return;
    glm::vec3 seen = camera->transform().position();
    seen.y = transform().position().y;
    transform().lookAt(seen, {0, 1, 0});
}

void CameraFacing::reflect(engine::TypeBuilder<CameraFacing>& t) {
    t.field("cameraToLookAt", &CameraFacing::cameraToLookAt);
}

}  // namespace game
