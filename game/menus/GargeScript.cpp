/*
 * Defines this garage's skin number and leaves reflection to the shared template.
 */
#include "game/menus/GargeScript.h"

namespace game {

int GargeScript::bustextures = 0;

void GargeScript::reflect(engine::TypeBuilder<GargeScript>& t) {
    reflectGarage(t);
}

}  // namespace game
