/*
 * Maps world positions into the minimap's unit square and registers the component's fields by name
 * for reflection.
 */
#include "engine/ui/minimap.h"

#include <algorithm>

namespace engine {

glm::vec2 Minimap::toUnit(glm::vec2 world, float aspect) const {
    // The lower limits prevent division by zero. With span 360 and aspect 2, down is 180, so a
    // point 90 m east and 45 m north of centre gives (0.75, 0.75).
    float across = std::max(span, 1.0f);
    float down = across / std::max(aspect, 1e-3f);
    // East (+X) is right and north (-Z) is up.
    return {0.5f + (world.x - centre.x) / across, 0.5f - (world.y - centre.y) / down};
}

void Minimap::reflect(TypeBuilder<Minimap>& t) {
    t.field("streets", &Minimap::streets)
        .field("streetWidth", &Minimap::streetWidth)
        .field("route", &Minimap::route)
        .field("centre", &Minimap::centre)
        .field("heading", &Minimap::heading)
        .field("target", &Minimap::target)
        .field("showTarget", &Minimap::showTarget)
        .field("span", &Minimap::span)
        .field("streetColor", &Minimap::streetColor)
        .field("routeColor", &Minimap::routeColor)
        .field("targetColor", &Minimap::targetColor)
        .field("vehicleColor", &Minimap::vehicleColor);
}

}  // namespace engine
