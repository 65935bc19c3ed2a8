// Registers every scene script class of the game with the reflection registry (idempotent).
#pragma once

namespace game {

void registerGameTypes();

}  // namespace game
