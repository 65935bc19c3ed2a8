// The menus subsystem's script classes, registered with the reflection registry.
#include "engine/core/reflection.h"
#include "game/menus/LevelSelection.h"
#include "game/menus/mainmanu.h"
#include "game/menus/parkinglevelockimg.h"
#include "game/menus/picklevellockimg.h"

namespace game {

void registerMenusTypes() {
    engine::types().add<mainmanu>("mainmanu");
    engine::types().add<picklevellockimg>("picklevellockimg");
    engine::types().add<parkinglevelockimg>("parkinglevelockimg");
    engine::types().add<LevelSelection>("LevelSelection");
}

}  // namespace game
