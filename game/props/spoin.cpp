/*
 * Turns the pick level and the mode into a sky index, an ambient level and a sun flag when the
 * scene starts, and applies them to the world's render settings. It then sets the time scale to 1
 * and hides the scenery in parking mode. The static PickLevels and formode have to be set before
 * the scene starts, as they are read just once.
 */
#include "game/props/spoin.h"

#include <string>

#include "engine/core/engine.h"
#include "game/core/route_mode.h"
#include "game/menus/mainmanu.h"
#include "game/menus/picklevellockimg.h"

namespace game {

// The pick level number decides even in parking mode: a parking level played after a pick level of the
// same run keeps that level's sky.
spoin::Lighting spoin::lightingFor(int pickLevel, int mode) {
    switch (pickLevel) {
        case 1:
        case 3:
        case 7:
        case 9:
        case 10:
            return {1, 2.3f, true};
        case 2:
        case 5:
        case 8:
            return {0, 0.4f, false};
        default:
            break;
    }
    // Reached by pick levels outside both groups above: level 4 in parking mode gets sky 2, while
    // level 1 in parking mode has already returned sky 1.
    if (is(mode, RouteMode::parking)) return {2, 2.3f, true};
    if (pickLevel == 4 || pickLevel == 6) return {3, 2.3f, true};
    // The default index of -1 makes onStart() leave the sky, the ambient light and the sun alone.
    return {};
}

void spoin::onStart() {
    Lighting light = lightingFor(picklevellockimg::PickLevels, mainmanu::formode);
    if (light.skybox >= 0) {
        auto& render = engine().world().render();
        render.ambient = light.ambient;
        d_light->setActive(light.sun);
        // Ambient light and sun are already applied by now, so a missing entry costs the sky
        // alone.
        if (light.skybox < static_cast<int>(skybox1.size()))
            render.sky = skybox1[light.skybox];
        else
            engine().log().error("spoin on " + object().name() + ": skybox1 has no entry " +
                                 std::to_string(light.skybox) + " (it holds " +
                                 std::to_string(skybox1.size()) + "); the sky stays as it is");
    }
    // Done whichever lighting was chosen, even when the scene's own is kept.
    engine().time().setTimeScale(1);
    if (is(mainmanu::formode, RouteMode::parking)) {
        trafic->setActive(false);
        city->setActive(false);
        mountains->setActive(false);
    }
}

void spoin::reflect(engine::TypeBuilder<spoin>& t) {
    t.field("skybox1", &spoin::skybox1)
        .field("d_light", &spoin::d_light)
        .field("city", &spoin::city)
        .field("mountains", &spoin::mountains)
        .field("trafic", &spoin::trafic);
}

}  // namespace game
