// The core subsystem's script classes, registered with the reflection registry.
#include "engine/core/reflection.h"
#include "game/core/SplashScreen.h"
#include "game/core/StartLoading.h"
#include "game/core/starr.h"

namespace game {

void registerCoreTypes() {
    engine::types().add<SplashScreen>("SplashScreen");
    engine::types().add<StartLoading>("StartLoading");
    engine::types().add<starr>("starr");
}

}  // namespace game
