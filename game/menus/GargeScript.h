// The garage of the alternate menu: four skins on the garage bus and the garage panels.
#pragma once

#include "game/menus/garage_screen.h"

namespace game {

class GargeScript : public GarageScreen<GargeScript> {
public:
    // The skin 1 to 4 on the garage bus; reset to 1 whenever this garage starts.
    static int bustextures;

    static void reflect(engine::TypeBuilder<GargeScript>& t);
};

}  // namespace game
