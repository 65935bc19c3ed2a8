// The second subsystem's script classes, registered with the reflection registry.
#include "engine/core/reflection.h"

namespace game {

void registerSecondTypes() {}

}  // namespace game
