#include "engine/window/meshes.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::window {

namespace {

constexpr float kTau = 6.28318530718f;

// A quad from four corners given counter-clockwise from outside, bottom-left first.
void quad(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 normal) {
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({a, normal, {0, 0}});
    m.vertices.push_back({b, normal, {1, 0}});
    m.vertices.push_back({c, normal, {1, 1}});
    m.vertices.push_back({d, normal, {0, 1}});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        m.indices.push_back(base + i);
}

// The triangles of a convex polygon whose `count` corners, from `first` on, go counter-clockwise round it
// (clockwise when `reversed`): a triangle of corners a third of the way round from each other, then each
// arc left over halved again and again. A fan from the middle would meet there in thin slivers, and a
// software rasteriser pays for every screen tile that an edge crosses; a large cap (the showroom's
// turntable) is then mostly a few big triangles.
void capTriangles(std::vector<std::uint32_t>& out, std::uint32_t first, int count, bool reversed) {
    auto add = [&](int a, int b, int c) {
        if (reversed) std::swap(b, c);
        for (int k : {a, b, c})
            out.push_back(first + static_cast<std::uint32_t>(k % count));
    };
    auto halve = [&](auto& self, int a, int b) -> void {
        if (b - a < 2) return;
        int middle = (a + b) / 2;
        add(a, middle, b);
        self(self, a, middle);
        self(self, middle, b);
    };
    int third = count / 3, twoThirds = 2 * count / 3;
    add(0, third, twoThirds);
    halve(halve, 0, third);
    halve(halve, third, twoThirds);
    halve(halve, twoThirds, count);
}

}  // namespace

MeshData makeBox() {
    MeshData m;
    const float h = 0.5f;
    quad(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});       // back (+Z)
    quad(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});  // front (-Z)
    quad(m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});       // right
    quad(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});  // left
    quad(m, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});       // top
    quad(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});  // bottom
    return m;
}

MeshData makePlane() {
    MeshData m;
    const float h = 0.5f;
    quad(m, {-h, 0, h}, {h, 0, h}, {h, 0, -h}, {-h, 0, -h}, {0, 1, 0});
    return m;
}

MeshData makePlaneGrid(int columns, int rows) {
    MeshData m;
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= columns; ++i) {
            float u = static_cast<float>(i) / columns, v = static_cast<float>(j) / rows;
            m.vertices.push_back({{u - 0.5f, 0, 0.5f - v}, {0, 1, 0}, {u, v}});
        }
    auto row = static_cast<std::uint32_t>(columns + 1);
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            std::uint32_t a = j * row + i, b = a + row;
            m.indices.insert(m.indices.end(), {a, a + 1, b + 1, a, b + 1, b});
        }
    return m;
}

MeshData makeCylinder(int segments) {
    MeshData m;
    const float r = 0.5f, h = 0.5f;
    // Side: a ring of vertex pairs, the seam duplicated so that u runs 0..1.
    for (int i = 0; i <= segments; ++i) {
        float u = static_cast<float>(i) / segments;
        float a = u * kTau;
        glm::vec3 n{std::cos(a), 0, -std::sin(a)};
        m.vertices.push_back({{n.x * r, -h, n.z * r}, n, {u, 0}});
        m.vertices.push_back({{n.x * r, h, n.z * r}, n, {u, 1}});
    }
    for (int i = 0; i < segments; ++i) {
        auto b = static_cast<std::uint32_t>(i * 2);
        for (std::uint32_t k : {0u, 2u, 3u, 0u, 3u, 1u})
            m.indices.push_back(b + k);
    }
    // Caps: their corners cut into fat triangles (see capTriangles).
    for (int side = 0; side < 2; ++side) {
        float y = side == 0 ? h : -h;
        glm::vec3 n{0, side == 0 ? 1.0f : -1.0f, 0};
        auto first = static_cast<std::uint32_t>(m.vertices.size());
        for (int i = 0; i < segments; ++i) {
            float a = static_cast<float>(i) / segments * kTau;
            float x = std::cos(a), z = -std::sin(a);
            m.vertices.push_back({{x * r, y, z * r}, n, {0.5f + x * 0.5f, 0.5f - z * 0.5f}});
        }
        capTriangles(m.indices, first, segments, side == 1);
    }
    return m;
}

MeshData makeSphere(int rings, int segments) {
    MeshData m;
    for (int j = 0; j <= rings; ++j) {
        float v = static_cast<float>(j) / rings;
        float polar = v * kTau * 0.5f;  // 0 at the bottom
        float y = -std::cos(polar), ring = std::sin(polar);
        for (int i = 0; i <= segments; ++i) {
            float u = static_cast<float>(i) / segments;
            float a = u * kTau;
            glm::vec3 n{std::cos(a) * ring, y, -std::sin(a) * ring};
            m.vertices.push_back({n * 0.5f, n, {u, v}});
        }
    }
    auto row = static_cast<std::uint32_t>(segments + 1);
    for (int j = 0; j < rings; ++j)
        for (int i = 0; i < segments; ++i) {
            std::uint32_t a = j * row + i, b = a + row;
            m.indices.insert(m.indices.end(), {a, a + 1, b + 1, a, b + 1, b});
        }
    return m;
}

MeshData makeShape(MeshRenderer::Shape shape) {
    switch (shape) {
        case MeshRenderer::Shape::Box:
            return makeBox();
        case MeshRenderer::Shape::Cylinder:
            return makeCylinder();
        case MeshRenderer::Shape::Plane:
            return makePlane();
        case MeshRenderer::Shape::Sphere:
            return makeSphere();
    }
    return makeBox();
}

glm::ivec2 planeCells(const glm::vec3& size, float cell) {
    auto cells = [&](float metres) {
        return std::clamp(static_cast<int>(std::ceil(std::abs(metres) / cell)), 1, 32);
    };
    return {cells(size.x), cells(size.z)};
}

glm::vec3 shapeScale(MeshRenderer::Shape shape, const glm::vec3& size) {
    if (shape == MeshRenderer::Shape::Plane) return {size.x, 1.0f, size.z};
    return size;
}

}  // namespace engine::window
