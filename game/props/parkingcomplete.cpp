#include "game/props/parkingcomplete.h"

#include <string>

#include "engine/core/engine.h"
#include "game/menus/parkinglevelockimg.h"

namespace game {

void parkingcomplete::onEnable() {
    engine().prefs().setInt("levelss" + std::to_string(parkinglevelockimg::parkinglevel), 1);
}

void parkingcomplete::reflect(engine::TypeBuilder<parkingcomplete>&) {}

}  // namespace game
