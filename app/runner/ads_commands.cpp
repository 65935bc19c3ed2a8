#include "app/runner/runner.h"

namespace runner {

void installAdsCommands(Runner& /*runner*/) {}

}  // namespace runner
