#include "app/runner/commands.h"

namespace runner {

// Each subsystem's commands live in a file of their own (app/runner/<subsystem>_commands.cpp).
void installPhysicsCommands(Runner& runner);
void installAdsCommands(Runner& runner);
void installGameCommands(Runner& runner);
void installRouteCommands(Runner& runner);
void installReplayCommands(Runner& runner);
void installScreenCommands(Runner& runner);

void installCommands(Runner& runner) {
    installCoreCommands(runner);
    installPhysicsCommands(runner);
    installAdsCommands(runner);
    installGameCommands(runner);
    installRouteCommands(runner);
    installReplayCommands(runner);
    installScreenCommands(runner);
}

}  // namespace runner
