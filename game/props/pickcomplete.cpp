#include "game/props/pickcomplete.h"

#include <string>

#include "engine/core/engine.h"
#include "game/core/prefs_keys.h"
#include "game/menus/picklevellockimg.h"

namespace game {

// Each activation writes again; a flag that is already 1 stays 1.
void pickcomplete::onEnable() {
    keys::pickLevelDone.write(engine().prefs(), picklevellockimg::PickLevels, 1);
}

void pickcomplete::reflect(engine::TypeBuilder<pickcomplete>&) {}

}  // namespace game
