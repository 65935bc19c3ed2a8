#include "game/game_types.h"

#include "engine/core/reflection.h"
#include "engine/modules.h"

namespace game {

void registerGameTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::registerEngineTypes();
}

}  // namespace game
