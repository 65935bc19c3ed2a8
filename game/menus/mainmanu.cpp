#include "game/menus/mainmanu.h"

namespace game {

int mainmanu::forbus = 0;
int mainmanu::formode = 0;
bool mainmanu::forsound = false;

void mainmanu::reflect(engine::TypeBuilder<mainmanu>& t) {
    t.staticValue("forbus", &forbus)
        .staticValue("formode", &formode)
        .staticValue("forsound", &forsound)
        .resetStatics([] {
            forbus = 0;
            formode = 0;
            forsound = false;
        });
}

}  // namespace game
