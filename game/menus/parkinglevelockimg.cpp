#include "game/menus/parkinglevelockimg.h"

namespace game {

int parkinglevelockimg::parkinglevel = 0;

void parkinglevelockimg::reflect(engine::TypeBuilder<parkinglevelockimg>& t) {
    t.staticValue("parkinglevel", &parkinglevel).resetStatics([] { parkinglevel = 0; });
}

}  // namespace game
