/*
 * Looks the rigid body up at each call instead of caching it, and throws before anything changes
 * when there is none.
 */
#include "game/core/freeze_bus.h"

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/script.h"
#include "engine/physics/rigidbody.h"

namespace game {

void freezeBus(engine::Script& onTheBus, bool frozen) {
    auto* body = onTheBus.object().getComponent<engine::Rigidbody>();
    if (!body)
        throw engine::MissingReference("the bus object '" + onTheBus.object().name() + "' has no Rigidbody");
    body->setKinematic(frozen);
}

}  // namespace game
