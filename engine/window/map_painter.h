// Draws a Minimap component (engine/ui/minimap.h) into its rect on the screen: the streets as grey
// bands, the way ahead as a bright line, the next place as a ringed dot and the vehicle as an arrow in
// the middle, turned by its heading. Everything is clipped to the map's rect.
#pragma once

#include <glm/vec2.hpp>

struct ImDrawList;

namespace engine {
class Minimap;
}

namespace engine::window {

// `topLeft` and `bottomRight` in window pixels; `pixelsPerUnit` is the canvas scale.
void paintMinimap(ImDrawList* list, const Minimap& map, glm::vec2 topLeft, glm::vec2 bottomRight,
                  float pixelsPerUnit);

}  // namespace engine::window
