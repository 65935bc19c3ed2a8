// The second subsystem's script classes, registered with the reflection registry.
#include "engine/core/reflection.h"
#include "game/second/GamePlay2.h"
#include "game/second/player.h"

namespace game {

void registerSecondTypes() {
    engine::types().add<GamePlay2>("GamePlay2");
    engine::types().add<player>("player");
}

}  // namespace game
