#include "app/runner/runner.h"

namespace runner {

void installPhysicsCommands(Runner& /*runner*/) {}

}  // namespace runner
