/*
 * Aims the object once at the spot where the target stands at start, stores that spot in point,
 * then orbits it about the vertical axis.
 */
#include "game/props/CameraaaRotatee.h"

#include "engine/core/engine.h"

namespace game {

void CameraaaRotatee::onStart() {
    point = target->transform().position();
    transform().lookAt(point);
}

void CameraaaRotatee::onUpdate() {
    // Scaling by the frame time keeps the pace independent of the frame rate: the default speedMod
    // of 0.6 gives 12 degrees a second, a full circle in 30 seconds.
    float degrees = static_cast<float>(engine().time().delta()) * 20.0f * speedMod;
    transform().rotateAround(point, {0, 1, 0}, degrees);
}

void CameraaaRotatee::reflect(engine::TypeBuilder<CameraaaRotatee>& t) {
    t.field("target", &CameraaaRotatee::target)
        .field("speedMod", &CameraaaRotatee::speedMod)
        .field("point", &CameraaaRotatee::point);
}

}  // namespace game
