#include "game/game_types.h"

#include "engine/modules.h"

namespace game {

// Each subsystem lists its script classes in its own file (game/<subsystem>/<subsystem>_types.cpp).
void registerCoreTypes();
void registerRouteTypes();
void registerSecondTypes();
void registerMenusTypes();
void registerAdsTypes();
void registerPropsTypes();

void registerGameTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::registerEngineTypes();
    registerCoreTypes();
    registerRouteTypes();
    registerSecondTypes();
    registerMenusTypes();
    registerAdsTypes();
    registerPropsTypes();
}

}  // namespace game
