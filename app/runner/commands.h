// Every subsystem's runner commands are installed from here. A subsystem adds one file
// (app/runner/<subsystem>_commands.cpp) with an install function, and one line in commands.cpp.
#pragma once

namespace runner {

class Runner;

void installCommands(Runner& runner);

void installCoreCommands(Runner& runner);

}  // namespace runner
