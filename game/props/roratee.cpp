/*
 * Turns the object about one local axis by a step that is not scaled by frame time: at the default
 * of 2 degrees, 60 updates a second make 120 degrees. With no axis set nothing moves.
 */
#include "game/props/roratee.h"

#include "engine/core/transform.h"

namespace game {

void roratee::onUpdate() {
    if (rotateX)
        transform().rotateLocal({1, 0, 0}, rotateSpeed);
    else if (rotateY)
        transform().rotateLocal({0, 1, 0}, rotateSpeed);
    else if (rotateZ)
        transform().rotateLocal({0, 0, 1}, rotateSpeed);
}

void roratee::reflect(engine::TypeBuilder<roratee>& t) {
    t.field("rotateSpeed", &roratee::rotateSpeed)
        .field("rotateX", &roratee::rotateX)
        .field("rotateY", &roratee::rotateY)
        .field("rotateZ", &roratee::rotateZ);
}

}  // namespace game
