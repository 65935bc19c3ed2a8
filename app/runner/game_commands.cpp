#include "app/runner/runner.h"

namespace runner {

void installGameCommands(Runner& /*runner*/) {}

}  // namespace runner
