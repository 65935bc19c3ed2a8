#if BUSLINE_HAS_WINDOW
// The game's models (content/models/*.gltf, written by tools/content/make_models.py) and the reading of
// glTF files: every model the content declares reads, stands on the ground the way the scenes place it,
// and faces outwards; a file that is not a model is refused with its name.
#include "engine/window/models.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include <glm/geometric.hpp>

#include "engine/core/test_support.h"

namespace {

using engine::window::loadModel;

std::filesystem::path content() {
    return BUSLINE_CONTENT_DIR;
}

TEST(Models, EveryModelOfTheContentReadsWithTrianglesFacingOutwards) {
    std::ifstream in(content() / "assets" / "models.json");
    ASSERT_TRUE(in) << "content/assets/models.json";
    auto list = nlohmann::json::parse(in)["assets"];
    ASSERT_GE(list.size(), 6u);
    for (const auto& asset : list) {
        std::string file = asset["file"];
        std::string error;
        auto model = loadModel(content() / "models" / file, error);
        ASSERT_TRUE(model.has_value()) << error;
        EXPECT_GT(model->indices.size(), 30u) << file;
        // Flat faces: a triangle's winding agrees with its vertices' normals.
        int wrong = 0;
        for (std::size_t i = 0; i < model->indices.size(); i += 3) {
            const auto& a = model->vertices[model->indices[i]];
            const auto& b = model->vertices[model->indices[i + 1]];
            const auto& c = model->vertices[model->indices[i + 2]];
            glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
            if (glm::length(n) > 1e-8f && glm::dot(n, a.normal) <= 0) ++wrong;
            EXPECT_NEAR(glm::length(a.normal), 1.0f, 1e-3f) << file;
        }
        EXPECT_EQ(wrong, 0) << file;
    }
}

// The buses stand on the ground at their origin with the wheels' places free, front toward -Z, and
// their bodies are painted in the skin: the paint and band parts carry no colour of their own.
TEST(Models, BusesStandOnTheGroundAndCarryTheSkinsParts) {
    for (const char* file : {"bus_city.gltf", "bus_coach.gltf"}) {
        std::string error;
        auto bus = loadModel(content() / "models" / file, error);
        ASSERT_TRUE(bus.has_value()) << error;
        EXPECT_NEAR(bus->min.y, 0.3f, 0.05f) << file << ": the body's floor over the ground";
        EXPECT_GT(bus->max.y, 3.0f) << file;
        EXPECT_LT(bus->min.z, -5.5f) << file;
        EXPECT_GT(bus->max.z, 5.5f) << file;
        int paint = 0, band = 0;
        for (const auto& v : bus->vertices) {
            if (v.colour.a == engine::window::kPaint) ++paint;
            if (v.colour.a == engine::window::kBand) ++band;
        }
        EXPECT_GT(paint, 0) << file;
        EXPECT_GT(band, 0) << file;

        // Each outside mirror's glass is on its housing's back, the side the driver looks at: nothing of
        // the mirror (housing, arm) stands behind the glass's rearward face.
        const glm::vec3 glass(0.55f, 0.62f, 0.7f);
        for (float side : {-1.0f, 1.0f}) {
            float glassBack = -1e9f, glassX = 0;
            for (const auto& v : bus->vertices)
                if (v.position.x * side > 0 && glm::distance(glm::vec3(v.colour), glass) < 0.01f &&
                    v.normal.z > 0.9f) {
                    glassBack = std::max(glassBack, v.position.z);
                    glassX = v.position.x;
                }
            ASSERT_GT(glassBack, -1e8f) << file << ": a mirror's glass facing back on side " << side;
            int covering = 0;
            for (const auto& v : bus->vertices)
                if (std::abs(v.position.x - glassX) < 0.1f &&
                    glm::distance(glm::vec3(v.colour), glass) >= 0.01f && v.position.z < 0 &&
                    v.position.z >= glassBack)
                    ++covering;
            EXPECT_EQ(covering, 0) << file << ": corners of the mirror behind its glass on side " << side;
        }
    }
}

// The office blocks' windows and the showroom's tiles are patterns drawn per pixel: the facades carry
// their glass share and colour, the floor a checkerboard of two shades; the rest of each model none.
TEST(Models, OfficeWindowsAndShowroomTilesArePatternsWithTheirOwnColours) {
    for (const char* file :
         {"office_ribbon.gltf", "office_tower.gltf", "office_brick.gltf", "office_stepped.gltf",
          "office_glass.gltf", "office_low.gltf", "second_office_low.gltf", "second_office_mid_long.gltf",
          "second_office_high_long.gltf", "second_office_tower_long.gltf", "menu_showroom.gltf"}) {
        std::string error;
        auto model = loadModel(content() / "models" / file, error);
        ASSERT_TRUE(model.has_value()) << error;
        EXPECT_TRUE(model->patterned) << file;
        bool checker = std::string(file) == "menu_showroom.gltf";
        int patterned = 0, plain = 0;
        for (const auto& v : model->vertices) {
            if (v.share == glm::vec2(0.0f)) {
                ++plain;
                continue;
            }
            ++patterned;
            if (checker) {
                EXPECT_LT(v.share.x, 0.0f) << file;
            } else {
                EXPECT_GT(v.share.x, 0.3f) << file << ": the glass's share across a cell";
                EXPECT_LE(v.share.x, 1.0f) << file;
                EXPECT_GT(v.share.y, 0.3f) << file << ": the glass's share up a storey";
                EXPECT_LT(v.share.y, 1.0f) << file << ": a wall between the storeys";
            }
            EXPECT_GT(glm::distance(v.glass, glm::vec3(v.colour)), 0.04f)
                << file << ": glass and wall differ";
        }
        EXPECT_GT(patterned, 0) << file;
        EXPECT_GT(plain, 0) << file << ": walls at the corners and over the windows, roofs";
    }
}

// Seen from outside, the first surface a ray meets faces the one looking (back faces are not drawn, so
// a body turned inside out shows its far side): rays from above and from the four sides onto each model
// (they stand on the ground: no one looks at them from below).
TEST(Models, FromOutsideTheNearestSurfaceFacesTheViewer) {
    for (const char* file : {"bus_city.gltf", "bus_coach.gltf", "traffic_car.gltf", "office_tower.gltf"}) {
        std::string error;
        auto m = loadModel(content() / "models" / file, error);
        ASSERT_TRUE(m.has_value()) << error;
        glm::vec3 centre = (m->min + m->max) * 0.5f, half = (m->max - m->min) * 0.5f;
        int met = 0, facing = 0;
        for (int axis = 0; axis < 3; ++axis)
            for (float sign : {-1.0f, 1.0f})
                if (axis != 1 || sign > 0)
                    for (float a : {-0.6f, -0.3f, 0.0f, 0.3f, 0.6f})
                        for (float b : {-0.6f, -0.3f, 0.0f, 0.3f, 0.6f}) {
                            glm::vec3 dir(0.0f), o = centre;
                            dir[axis] = -sign;
                            o[axis] += sign * (half[axis] + 5.0f);
                            o[(axis + 1) % 3] += a * half[(axis + 1) % 3];
                            o[(axis + 2) % 3] += b * half[(axis + 2) % 3];
                            float best = 1e30f;
                            glm::vec3 normal(0.0f);
                            for (std::size_t i = 0; i < m->indices.size(); i += 3) {
                                glm::vec3 p0 = m->vertices[m->indices[i]].position;
                                glm::vec3 e1 = m->vertices[m->indices[i + 1]].position - p0;
                                glm::vec3 e2 = m->vertices[m->indices[i + 2]].position - p0;
                                glm::vec3 p = glm::cross(dir, e2);
                                float det = glm::dot(e1, p);
                                if (std::abs(det) < 1e-9f) continue;
                                glm::vec3 s = o - p0;
                                float u = glm::dot(s, p) / det;
                                glm::vec3 q = glm::cross(s, e1);
                                float v = glm::dot(dir, q) / det;
                                float t = glm::dot(e2, q) / det;
                                if (u < 0 || v < 0 || u + v > 1 || t <= 0 || t >= best) continue;
                                best = t;
                                normal = glm::cross(e1, e2);
                            }
                            if (best == 1e30f) continue;
                            ++met;
                            if (glm::dot(normal, dir) < 0) ++facing;
                        }
        EXPECT_GT(met, 60) << file;
        EXPECT_EQ(facing, met) << file << ": surfaces seen from outside that face away";
    }
}

TEST(Models, AFileThatIsNotAModelIsRefusedWithItsName) {
    auto dir = test::freshDataDir("models-bad");
    std::filesystem::create_directories(dir);
    struct Case {
        const char* name;
        const char* text;
        const char* reason;
    };
    for (const Case& c : {
             Case{"broken.gltf", "{ not json", "broken.gltf"},
             Case{"empty.gltf", R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": []}], "scene": 0})",
                  "no triangles"},
             Case{"missing.gltf", nullptr, "missing.gltf"},
         }) {
        if (c.text) std::ofstream(dir / c.name) << c.text;
        std::string error;
        EXPECT_FALSE(loadModel(dir / c.name, error).has_value()) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
#endif
