#if BUSLINE_HAS_WINDOW
#include "engine/window/meshes.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

namespace {

using engine::MeshRenderer;
using engine::window::MeshData;

const char* nameOf(MeshRenderer::Shape s) {
    switch (s) {
        case MeshRenderer::Shape::Box:
            return "box";
        case MeshRenderer::Shape::Cylinder:
            return "cylinder";
        case MeshRenderer::Shape::Plane:
            return "plane";
        case MeshRenderer::Shape::Sphere:
            return "sphere";
    }
    return "?";
}

// Back faces are culled when drawing: every triangle must wind counter-clockwise seen from outside,
// which for these shapes (all around the origin) means its face normal points away from the centre and
// along the vertex normals.
TEST(Meshes, EveryTriangleFacesOutwards) {
    for (auto shape : {MeshRenderer::Shape::Box, MeshRenderer::Shape::Cylinder, MeshRenderer::Shape::Plane,
                       MeshRenderer::Shape::Sphere}) {
        MeshData m = engine::window::makeShape(shape);
        ASSERT_EQ(m.indices.size() % 3, 0u) << nameOf(shape);
        int wrong = 0, degenerate = 0;
        for (std::size_t i = 0; i < m.indices.size(); i += 3) {
            const auto& a = m.vertices[m.indices[i]];
            const auto& b = m.vertices[m.indices[i + 1]];
            const auto& c = m.vertices[m.indices[i + 2]];
            glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
            if (glm::length(n) < 1e-7f) {
                ++degenerate;
                continue;
            }
            glm::vec3 vertexNormal = a.normal + b.normal + c.normal;
            if (glm::dot(n, vertexNormal) <= 0) ++wrong;
        }
        EXPECT_EQ(wrong, 0) << nameOf(shape);
        // A sphere's poles have zero-area slivers; anything else would be a fault.
        if (shape != MeshRenderer::Shape::Sphere) {
            EXPECT_EQ(degenerate, 0) << nameOf(shape);
        }
    }
}

// A plane cut into cells is the same surface: same corners and texture coordinates, facing up, and its
// cells tile it without gaps (the areas add up to the whole).
TEST(Meshes, APlaneGridCoversTheUnitPlane) {
    for (auto [columns, rows] : {std::pair{1, 1}, std::pair{24, 1}, std::pair{7, 32}}) {
        MeshData m = engine::window::makePlaneGrid(columns, rows);
        ASSERT_EQ(m.indices.size(), static_cast<std::size_t>(columns * rows * 6));
        float area = 0;
        for (std::size_t i = 0; i < m.indices.size(); i += 3) {
            const auto& a = m.vertices[m.indices[i]];
            const auto& b = m.vertices[m.indices[i + 1]];
            const auto& c = m.vertices[m.indices[i + 2]];
            glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
            EXPECT_GT(n.y, 0) << "counter-clockwise from above";
            area += 0.5f * glm::length(n);
            // u runs along +X and v along -Z, as on the one-cell plane.
            EXPECT_NEAR(a.uv.x, a.position.x + 0.5f, 1e-5f);
            EXPECT_NEAR(a.uv.y, 0.5f - a.position.z, 1e-5f);
        }
        EXPECT_NEAR(area, 1.0f, 1e-4f) << columns << "x" << rows;
    }
    EXPECT_EQ(engine::window::planeCells({600, 0.02f, 12}), glm::ivec2(24, 1));
    EXPECT_EQ(engine::window::planeCells({1900, 0.02f, 1200}), glm::ivec2(32, 32));
    EXPECT_EQ(engine::window::planeCells({3, 0.02f, 3}), glm::ivec2(1, 1));
}

// A cylinder's two ends are each covered once by its cap's triangles, for any number of sides: their
// areas add up to the polygon's, each faces out of its end, and all lie on it.
TEST(Meshes, ACylindersCapsCoverItsEndsOnce) {
    for (int sides : {3, 5, 8, 24, 31}) {
        MeshData m = engine::window::makeCylinder(sides);
        float top = 0, bottom = 0;
        int slivers = 0;
        for (std::size_t i = 0; i < m.indices.size(); i += 3) {
            const auto& a = m.vertices[m.indices[i]];
            const auto& b = m.vertices[m.indices[i + 1]];
            const auto& c = m.vertices[m.indices[i + 2]];
            if (std::abs(a.normal.y) < 0.5f) continue;  // the side
            EXPECT_TRUE(a.position.y == b.position.y && b.position.y == c.position.y) << sides;
            glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
            if (glm::length(n) < 1e-7f) ++slivers;
            (a.normal.y > 0 ? top : bottom) += 0.5f * glm::dot(n, a.normal);
        }
        float polygon = 0.5f * sides * 0.25f * std::sin(6.28318530718f / sides);
        EXPECT_NEAR(top, polygon, 1e-5f) << sides << " sides, top";
        EXPECT_NEAR(bottom, polygon, 1e-5f) << sides << " sides, bottom";
        EXPECT_EQ(slivers, 0) << sides;
    }
}

TEST(Meshes, UnitShapesSpanOneOnEachAxisWithUnitNormals) {
    for (auto shape :
         {MeshRenderer::Shape::Box, MeshRenderer::Shape::Cylinder, MeshRenderer::Shape::Sphere}) {
        MeshData m = engine::window::makeShape(shape);
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const auto& v : m.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << nameOf(shape);
        }
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(lo[k], -0.5f, 1e-4f) << nameOf(shape) << " axis " << k;
            EXPECT_NEAR(hi[k], 0.5f, 1e-4f) << nameOf(shape) << " axis " << k;
        }
    }
}

TEST(Meshes, PlaneLiesFlatAndItsTextureRunsForward) {
    MeshData m = engine::window::makePlane();
    for (const auto& v : m.vertices) {
        EXPECT_EQ(v.position.y, 0.0f);
        EXPECT_EQ(v.normal, glm::vec3(0, 1, 0));
        // v grows towards -Z, the forward axis: a road's markings run along the road.
        EXPECT_NEAR(v.uv.y, 0.5f - v.position.z, 1e-6f);
        EXPECT_NEAR(v.uv.x, 0.5f + v.position.x, 1e-6f);
    }
    EXPECT_EQ(engine::window::shapeScale(MeshRenderer::Shape::Plane, {10, 3, 400}), glm::vec3(10, 1, 400));
    EXPECT_EQ(engine::window::shapeScale(MeshRenderer::Shape::Box, {10, 3, 400}), glm::vec3(10, 3, 400));
}

}  // namespace
#endif
