// Freezing the bus: its rigid body becomes kinematic and stands still at once; releasing it makes the
// body dynamic again. Every script that holds the bus (the two scene controllers, the toll gate, the
// second scene's trigger handler) sits on the bus object itself and freezes the body found there.
#pragma once

namespace engine {
class Script;
}

namespace game {

// Throws engine::MissingReference, naming the object, when the script's object carries no rigid body.
void freezeBus(engine::Script& onTheBus, bool frozen);

}  // namespace game
