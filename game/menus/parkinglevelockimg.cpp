/*
 * Opens the buttons of the parking levels already reached and carries a chosen level through to
 * the route scene. A choice is left in two places, the static level number and the stored route
 * mode, before the panels change and a two-second wait leads to the shared advert and loading
 * sequence.
 */
#include "game/menus/parkinglevelockimg.h"

#include "engine/core/engine.h"
#include "game/core/prefs_keys.h"
#include "game/core/route_mode.h"
#include "game/menus/level_buttons.h"

namespace game {

int parkinglevelockimg::parkinglevel = 0;

void parkinglevelockimg::onStart() {
    unlockLevelButtons(engine(), levels, keys::parkingLevelDone, "parkinglevelockimg");
}

void parkinglevelockimg::Selectlevel(int level1) {
    parkinglevel = level1;
    // The pick list writes the same key with its own mode, so without this write the mode chosen
    // last would stay in force.
    keys::pickNew.write(engine().prefs(), number(RouteMode::parking));
    parking_level->setActive(false);
    adsloading->setActive(true);
    invoke(2.0, &parkinglevelockimg::loadparkinginterstitial);
}

// The same loading as the pick list's.
void parkinglevelockimg::loadparkinginterstitial() {
    loadRouteSceneAfterAdverts(*this, adsloading, loading_panel);
}

void parkinglevelockimg::reflect(engine::TypeBuilder<parkinglevelockimg>& t) {
    // The static outlives the scene, so it is given a reset to 0, the value for no choice yet.
    t.staticValue("parkinglevel", &parkinglevel).resetStatics([] { parkinglevel = 0; });
    t.field("parking_level", &parkinglevelockimg::parking_level)
        .field("loading_panel", &parkinglevelockimg::loading_panel)
        .field("adsloading", &parkinglevelockimg::adsloading)
        .field("levels", &parkinglevelockimg::levels)
        .action("Selectlevel", &parkinglevelockimg::Selectlevel)
        .action("loadparkinginterstitial", &parkinglevelockimg::loadparkinginterstitial);
}

}  // namespace game
