#include "game/menus/LevelSelection.h"

namespace game {

int LevelSelection::Levelno = 0;

void LevelSelection::reflect(engine::TypeBuilder<LevelSelection>& t) {
    t.staticValue("Levelno", &Levelno).resetStatics([] { Levelno = 0; });
}

}  // namespace game
