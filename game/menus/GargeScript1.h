// The second garage variant, for scenes that need two garages: the same behaviour as GargeScript with a
// skin number of its own.
#pragma once

#include "game/menus/garage_screen.h"

namespace game {

class GargeScript1 : public GarageScreen<GargeScript1> {
public:
    // The skin 1 to 4 on this garage's bus; reset to 1 whenever this garage starts.
    static int bustextures;

    static void reflect(engine::TypeBuilder<GargeScript1>& t);
};

}  // namespace game
