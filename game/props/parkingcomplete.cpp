/*
 * Writes 1 to the done flag for the current parkinglevel whenever the object is enabled; repeats
 * store the same value.
 */
#include "game/props/parkingcomplete.h"

#include <string>

#include "engine/core/engine.h"
#include "game/core/prefs_keys.h"
#include "game/menus/parkinglevelockimg.h"

namespace game {

void parkingcomplete::onEnable() {
    keys::parkingLevelDone.write(engine().prefs(), parkinglevelockimg::parkinglevel, 1);
}

void parkingcomplete::reflect(engine::TypeBuilder<parkingcomplete>&) {}

}  // namespace game
