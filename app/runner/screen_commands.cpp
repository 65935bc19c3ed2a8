// The runner's look at the screen:
//   screen    print what is on screen: the scene, the time scale and whoever holds it, the advert and the
//             visible banners, the panels that are up, and every button a finger can reach with the
//             actions it is bound to (lines starting "== screen: ")
#include <cstdio>

#include "app/runner/runner.h"
#include "app/runner/screen_listing.h"

namespace runner {

void installScreenCommands(Runner& runner) {
    runner.addCommand("screen", [](Runner& r, const Line& line) {
        if (line.tokens.size() != 1) Runner::syntax(line, "write: screen");
        for (const auto& text : listScreen(r).lines())
            std::printf("%s\n", text.c_str());
        std::fflush(stdout);
    });
}

}  // namespace runner
