/*
 * Holds a separate skin number, so the two garages do not share one.
 */
#include "game/menus/GargeScript1.h"

namespace game {

int GargeScript1::bustextures = 0;

void GargeScript1::reflect(engine::TypeBuilder<GargeScript1>& t) {
    reflectGarage(t);
}

}  // namespace game
