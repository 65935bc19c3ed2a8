// A small map drawn in a UI rect: streets as lines, a highlighted way ahead, a marker for the place
// being driven to, and the vehicle as an arrow in the middle. Positions are world X/Z in metres; the map
// is drawn north (-Z) up, centred on `centre`, `span` metres across its width. The streets are scene
// data; whoever guides the player keeps the rest up to date every frame.
#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace engine {

class Minimap : public Component {
public:
    std::vector<glm::vec2> streets;  // two points per street: its ends on the centre line
    float streetWidth = 12.0f;       // metres
    std::vector<glm::vec2> route;    // the way ahead, as a line of points
    glm::vec2 centre{0.0f};          // world X/Z in the map's middle (the vehicle)
    float heading = 0.0f;            // the vehicle's yaw, degrees (0 faces north, -Z; 90 faces west)
    glm::vec2 target{0.0f};
    bool showTarget = false;
    float span = 360.0f;  // metres across the map's width
    glm::vec4 streetColor{0.55f, 0.58f, 0.63f, 1.0f};
    glm::vec4 routeColor{1.0f, 0.82f, 0.1f, 1.0f};
    glm::vec4 targetColor{0.95f, 0.25f, 0.2f, 1.0f};
    glm::vec4 vehicleColor{1.0f, 1.0f, 1.0f, 1.0f};

    // A world X/Z point in the map's unit square (0,0 bottom left, 1,1 top right) for a rect of the
    // given aspect (width / height); points outside the map fall outside the square.
    glm::vec2 toUnit(glm::vec2 world, float aspect) const;
    static void reflect(TypeBuilder<Minimap>& t);
};

}  // namespace engine
