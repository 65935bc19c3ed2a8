// The route subsystem's script classes, registered with the reflection registry.
#include "engine/core/reflection.h"
#include "game/route/gameplay.h"
#include "game/route/splinstop.h"
#include "game/route/toool.h"
#include "game/route/traficstop.h"
#include "game/route/train.h"
#include "game/route/whel.h"

namespace game {

void registerRouteTypes() {
    engine::types().add<gameplay>("gameplay");
    engine::types().add<toool>("toool");
    engine::types().add<train>("train");
    engine::types().add<traficstop>("traficstop");
    engine::types().add<splinstop>("splinstop");
    engine::types().add<whel>("whel");
}

}  // namespace game
