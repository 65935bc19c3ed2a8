// The route subsystem's script classes, registered with the reflection registry.
#include "engine/core/reflection.h"

namespace game {

void registerRouteTypes() {}

}  // namespace game
