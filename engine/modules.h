// The engine's parts registered in one place: reflected types, and the services and frame systems that
// every engine gets (physics, advertising network, remote configuration).
#pragma once

namespace engine {

class Engine;

// Registers every engine type with the reflection registry (idempotent).
void registerEngineTypes();
// Gives a new engine its services and systems.
void installEngineModules(Engine& engine);

}  // namespace engine
