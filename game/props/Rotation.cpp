/*
 * Turns the object by a fixed step per update, so its speed follows the frame rate.
 */
#include "game/props/Rotation.h"

#include "engine/core/transform.h"

namespace game {

void Rotation::onUpdate() {
    transform().rotateLocal({0, 0, 1}, -1.0f);
}

void Rotation::reflect(engine::TypeBuilder<Rotation>&) {}

}  // namespace game
