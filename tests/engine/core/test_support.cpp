/*
 * Registers the game's types, then Recorder, and defines Recorder's shared counter.
 */
#include "engine/core/test_support.h"

#include "game/game_types.h"

namespace test {

int Recorder::counter = 0;

void registerTestTypes() {
    game::registerGameTypes();
    engine::types().add<Recorder>("Recorder");
}

}  // namespace test
