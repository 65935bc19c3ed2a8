/*
 * Compares the listed objects with the engine's state on each update and flips the ones that
 * disagree.
 */
#include "game/props/EngineStartShow.h"

namespace game {

void EngineStartShow::onUpdate() {
    const engine::VehicleController* bus = vehicle.get();
    if (!bus) return;
    // An object whose active flag equals engineRunning is in the wrong state, so setActive is not
    // repeated on one that is already right; empty references are skipped.
    for (auto& o : whileOff)
        if (engine::SceneObject* shown = o.get(); shown && shown->activeSelf() == bus->engineRunning)
            shown->setActive(!bus->engineRunning);
}

void EngineStartShow::reflect(engine::TypeBuilder<EngineStartShow>& t) {
    t.field("vehicle", &EngineStartShow::vehicle).field("whileOff", &EngineStartShow::whileOff);
}

}  // namespace game
