#include "game/menus/picklevellockimg.h"

namespace game {

int picklevellockimg::PickLevels = 0;

void picklevellockimg::reflect(engine::TypeBuilder<picklevellockimg>& t) {
    t.staticValue("PickLevels", &PickLevels).resetStatics([] { PickLevels = 0; });
}

}  // namespace game
