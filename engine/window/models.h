// Models read from glTF 2.0 files (content/models/*.gltf) into one vertex list with colours, ready to
// draw. Every triangle primitive of every node of the file's scene is taken, in the node's place.
//
// A vertex's colour carries where its colour comes from in its alpha: kFixed keeps the colour (the
// primitive's COLOR_0 times its material's base colour), kPaint and kBand are drawn in the skin's colour
// and its second colour (materials named "paint" and "paint_band").
//
// A surface may carry a pattern drawn per pixel (windows over a facade, a tiled floor), so that it is one
// quad however many windows or tiles it shows: TEXCOORD_0 places its vertices in the pattern's cells,
// TEXCOORD_1 is the share of a cell (across, up) that is glass (0, 0 none; negative: every other cell, a
// checkerboard), COLOR_1 the colour of the glass or of every other tile.
//
// A closed room names in its mesh's extras the box of the eyes that see nothing but its inner faces
// whichever way they look: `"extras": {"inside": {"min": [x, y, z], "max": [x, y, z]}}`. No sky shows to
// an eye in there, and every pixel of its picture is the room's or of something standing in the room.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine::window {

struct ModelVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;  // the cell of the pattern
    glm::vec4 colour;
    glm::vec2 share{0.0f};  // of a cell that is glass
    glm::vec3 glass{0.0f};
};

constexpr float kFixed = 1.0f;
constexpr float kPaint = 0.5f;
constexpr float kBand = 0.0f;

struct Box {
    glm::vec3 min{0.0f}, max{0.0f};
};

// The triangles of one node of the file (a model spread over a large area, such as a street network, is
// one node a street so that the game can leave out the parts out of view).
struct ModelPart {
    std::string name;
    std::uint32_t first = 0, count = 0;  // its indices
    glm::vec3 min{0.0f}, max{0.0f};      // the box around its vertices
};

struct ModelData {
    std::vector<ModelVertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles, counter-clockwise seen from outside
    glm::vec3 min{0.0f}, max{0.0f};      // the box around every vertex
    bool patterned = false;              // some surface has a pattern
    std::vector<ModelPart> parts;        // by node, in the order of the indices; those with triangles
    std::optional<Box> inside;           // a closed room: where an eye sees only its inner faces
};

// The model in a file; none, with `error` naming the file and what is wrong, when it cannot be read.
std::optional<ModelData> loadModel(const std::filesystem::path& file, std::string& error);

}  // namespace engine::window
