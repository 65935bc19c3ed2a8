// The pictures of texture assets drawn without a file: a flat colour, or one period of a procedural
// pattern (stripes, checks, road markings, bricks, grass, windows) that repeats across the surface.
//
// `patternScale` says how many periods cover a surface (a mesh face or a UI image): stripes and road
// markings repeat along the surface's height (v), the others in both directions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {
class Texture;
}

namespace engine::window {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows from the top
    glm::vec2 repeat{1.0f};          // periods across a surface, in u and v

    glm::vec4 pixel(int x, int y) const;
};

// The patterns this build can draw; "" is a flat colour.
bool isKnownPattern(const std::string& pattern);

// One period of the texture's pattern (a 1x1 picture for a flat colour or an unknown pattern).
Picture makePatternPicture(const Texture& texture);

}  // namespace engine::window
