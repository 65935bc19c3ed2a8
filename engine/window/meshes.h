// The four mesh shapes a MeshRenderer can have, built once as unit shapes centred on the origin
// (extent 1 on every axis) and scaled by the renderer's size when drawn.
//   box       faces with their own 0..1 texture coordinates, v up on the sides
//   cylinder  axis along Y; the side wraps u once around, v up
//   plane     in XZ facing +Y; u along +X, v along -Z (forward), so a road plane runs along v
//   sphere    latitude/longitude
#pragma once

#include <cstdint>
#include <vector>

#include <glm/ext/vector_int2.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/render.h"

namespace engine::window {

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;  // counter-clockwise seen from outside
};

MeshData makeBox();
MeshData makeCylinder(int segments = 24);
MeshData makePlane();
// The unit plane cut into `columns` x `rows` cells (same corners, normals and texture coordinates as
// makePlane): fog worked out per vertex then follows a long road or a wide field closely enough.
MeshData makePlaneGrid(int columns, int rows);
MeshData makeSphere(int rings = 12, int segments = 24);
MeshData makeShape(MeshRenderer::Shape shape);

// The scale that turns the unit shape into the renderer's size (a plane is flat: its size is x by z).
glm::vec3 shapeScale(MeshRenderer::Shape shape, const glm::vec3& size);

// The cells a plane of `size` (metres, x by z) is cut into: about one per `cell` metres, 1 to 32 a side.
constexpr float kPlaneCell = 25.0f;
glm::ivec2 planeCells(const glm::vec3& size, float cell = kPlaneCell);

}  // namespace engine::window
