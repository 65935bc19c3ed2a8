#if BUSLINE_HAS_WINDOW
// The game's models (content/models/*.gltf, written by tools/content/make_models.py) and the reading of
// glTF files: every model the content declares reads, stands on the ground the way the scenes place it,
// and faces outwards; a file that is not a model is refused with its name.
#include "engine/window/models.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include <glm/geometric.hpp>

#include "engine/core/test_support.h"

namespace {

using engine::window::loadModel;

std::filesystem::path content() {
    return BUSLINE_CONTENT_DIR;
}

// The normal (as wound) of the first triangle a ray from `o` along `dir` meets; none when it meets none.
std::optional<glm::vec3> nearestFace(const engine::window::ModelData& m, glm::vec3 o, glm::vec3 dir) {
    float best = 1e30f;
    std::optional<glm::vec3> normal;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        glm::vec3 p0 = m.vertices[m.indices[i]].position;
        glm::vec3 e1 = m.vertices[m.indices[i + 1]].position - p0;
        glm::vec3 e2 = m.vertices[m.indices[i + 2]].position - p0;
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
    return normal;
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
                            auto normal = nearestFace(*m, o, dir);
                            if (!normal) continue;
                            ++met;
                            if (glm::dot(*normal, dir) < 0) ++facing;
                        }
        EXPECT_GT(met, 60) << file;
        EXPECT_EQ(facing, met) << file << ": surfaces seen from outside that face away";
    }
}

// A model spread over the city is read as parts, one a node of the file, in the file's order: together
// they hold every triangle once, and each one's box is the box of its own triangles. A model of one
// node is one part.
TEST(Models, AModelOfSeveralNodesIsReadAsItsParts) {
    for (auto [file, several] :
         {std::pair{"route_streets.gltf", true}, std::pair{"route_city_floor.gltf", true},
          std::pair{"route_grass_east.gltf", true}, std::pair{"bus_city.gltf", false}}) {
        std::string error;
        auto m = loadModel(content() / "models" / file, error);
        ASSERT_TRUE(m.has_value()) << error;
        if (!several) {
            ASSERT_EQ(m->parts.size(), 1u) << file;
            EXPECT_EQ(m->parts[0].count, m->indices.size()) << file;
            continue;
        }
        ASSERT_GT(m->parts.size(), 10u) << file;
        std::uint32_t next = 0;
        std::set<std::string> names;
        for (const auto& part : m->parts) {
            EXPECT_EQ(part.first, next) << file << " " << part.name;
            EXPECT_EQ(part.count % 3, 0u);
            next = part.first + part.count;
            names.insert(part.name);
            glm::vec3 lo(1e9f), hi(-1e9f);
            for (std::uint32_t i = part.first; i < next && i < m->indices.size(); ++i) {
                lo = glm::min(lo, m->vertices[m->indices[i]].position);
                hi = glm::max(hi, m->vertices[m->indices[i]].position);
            }
            EXPECT_EQ(part.min, lo) << file << " " << part.name;
            EXPECT_EQ(part.max, hi) << file << " " << part.name;
            EXPECT_LT(glm::distance(lo, hi), 0.5f * glm::distance(m->min, m->max))
                << file << " " << part.name;
        }
        EXPECT_EQ(next, m->indices.size()) << file;
        EXPECT_EQ(names.size(), m->parts.size()) << file << ": each part has its own name";
    }
}

// The city's paved floor is cut out where the streets cover it: every point of its area shows either
// the floor, a road (the scene's planes) or a pavement's top (the street model), also just beside each
// edge of the floor's pieces, where a gap between two pieces or between a piece and a street would let
// the background through. Points every metre, and beside every edge.
TEST(Models, TheCityFloorLeavesNoGapBesideTheStreets) {
    std::ifstream in(content() / "scenes" / "gameplay.json");
    ASSERT_TRUE(in);
    auto scene = nlohmann::json::parse(in);
    auto child = [](const nlohmann::json& node, const std::string& name) {
        for (const auto& c : node["children"])
            if (c["name"] == name) return c;
        ADD_FAILURE() << "no " << name;
        return nlohmann::json::object();
    };
    nlohmann::json world;
    for (const auto& o : scene["objects"])
        if (o["name"] == "World") world = o;
    auto vec = [](const nlohmann::json& v) { return glm::vec3(v[0], v[1], v[2]); };
    nlohmann::json ground = child(world, "Ground");
    glm::vec3 floorAt = vec(ground["position"]) + vec(child(ground, "CityFloor")["position"]);

    // Areas in the ground's plane (x, z): the floor's and the pavements' triangles, the roads' rectangles.
    struct Triangle {
        glm::vec2 a, b, c;
    };
    std::vector<Triangle> covers, floor;
    auto upward = [](const std::string& file, glm::vec3 at, float above, std::vector<Triangle>& out) {
        std::string error;
        auto m = loadModel(content() / "models" / file, error);
        ASSERT_TRUE(m.has_value()) << error;
        for (std::size_t i = 0; i < m->indices.size(); i += 3) {
            const auto& v = m->vertices;
            const auto& a = v[m->indices[i]];
            if (a.normal.y < 0.99f || a.position.y < above || a.position.y > above + 0.3f) continue;
            auto xz = [&](std::uint32_t k) {
                return glm::vec2(v[k].position.x + at.x, v[k].position.z + at.z);
            };
            out.push_back({xz(m->indices[i]), xz(m->indices[i + 1]), xz(m->indices[i + 2])});
        }
    };
    upward("route_city_floor.gltf", floorAt, 0.0f, floor);
    upward("route_streets.gltf", glm::vec3(0.0f), 0.1f, covers);  // the pavements' tops
    ASSERT_GT(floor.size(), 100u);
    ASSERT_GT(covers.size(), 50u);
    nlohmann::json roads = child(world, "Roads");
    for (const auto& road : roads["children"]) {
        if (!road["components"][0].contains("shape")) continue;
        glm::vec3 at = vec(road["position"]), size = vec(road["components"][0]["size"]);
        bool turned = road.contains("rotation") && std::abs(float(road["rotation"][1]) - 90.0f) < 1.0f;
        glm::vec2 half = turned ? glm::vec2(size.z, size.x) * 0.5f : glm::vec2(size.x, size.z) * 0.5f;
        glm::vec2 lo(at.x - half.x, at.z - half.y), hi(at.x + half.x, at.z + half.y);
        covers.push_back({lo, {hi.x, lo.y}, hi});
        covers.push_back({lo, hi, {lo.x, hi.y}});
    }
    covers.insert(covers.end(), floor.begin(), floor.end());

    auto inside = [](const Triangle& t, glm::vec2 p) {
        auto side = [](glm::vec2 a, glm::vec2 b, glm::vec2 q) {
            return (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
        };
        float d1 = side(t.a, t.b, p), d2 = side(t.b, t.c, p), d3 = side(t.c, t.a, p);
        return (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
    };
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const auto& t : floor)
        for (glm::vec2 p : {t.a, t.b, t.c}) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    EXPECT_GT(hi.x - lo.x, 400.0f);
    EXPECT_GT(hi.y - lo.y, 400.0f);
    // The triangles by 10 m cells, for the look-up.
    constexpr float kCell = 10.0f;
    std::map<std::pair<int, int>, std::vector<const Triangle*>> cells;
    for (const auto& t : covers) {
        glm::vec2 a = glm::min(glm::min(t.a, t.b), t.c), b = glm::max(glm::max(t.a, t.b), t.c);
        for (int i = int(std::floor(a.x / kCell)); i <= int(std::floor(b.x / kCell)); ++i)
            for (int j = int(std::floor(a.y / kCell)); j <= int(std::floor(b.y / kCell)); ++j)
                cells[{i, j}].push_back(&t);
    }
    auto covered = [&](glm::vec2 p) {
        auto it = cells.find({int(std::floor(p.x / kCell)), int(std::floor(p.y / kCell))});
        if (it == cells.end()) return false;
        return std::any_of(it->second.begin(), it->second.end(),
                           [&](const Triangle* t) { return inside(*t, p); });
    };
    std::vector<glm::vec2> points;
    for (float x = lo.x + 0.5f; x < hi.x; x += 1.0f)
        for (float z = lo.y + 0.5f; z < hi.y; z += 1.0f)
            points.emplace_back(x, z);
    for (const auto& t : floor)
        for (auto [a, b, c] :
             {std::array{t.a, t.b, t.c}, std::array{t.b, t.c, t.a}, std::array{t.c, t.a, t.b}}) {
            glm::vec2 along = glm::normalize(b - a), out(along.y, -along.x);
            if (glm::dot(out, c - a) > 0) out = -out;
            for (float s : {0.1f, 0.5f, 0.9f}) {
                glm::vec2 p = glm::mix(a, b, s) + out * 0.05f;
                if (p.x > lo.x && p.x < hi.x && p.y > lo.y && p.y < hi.y) points.push_back(p);
            }
        }
    int bare = 0;
    for (glm::vec2 p : points)
        if (!covered(p) && ++bare <= 5)
            ADD_FAILURE() << "nothing covers the ground at " << p.x << ", " << p.y;
    EXPECT_EQ(bare, 0) << "of " << points.size() << " points";
}

// The showroom is a closed room: from anywhere in the box its file names as inside (its middle, near its
// corners high and low), a ray in any direction meets one of its faces, turned to the eye (the game then
// draws no sky behind it); and that box lies within the room's walls, floor and ceiling.
TEST(Models, TheShowroomIsClosedAroundTheBoxItNamesAsInside) {
    std::string error;
    auto room = loadModel(content() / "models" / "menu_showroom.gltf", error);
    ASSERT_TRUE(room.has_value()) << error;
    ASSERT_TRUE(room->inside.has_value()) << "menu_showroom.gltf names no inside box";
    const engine::window::Box& inside = *room->inside;
    EXPECT_TRUE(glm::all(glm::lessThanEqual(room->min, inside.min)) &&
                glm::all(glm::lessThanEqual(inside.max, room->max)));
    std::vector<glm::vec3> eyes{(inside.min + inside.max) * 0.5f};
    for (int k = 0; k < 8; ++k)
        eyes.push_back(
            glm::mix(inside.min, inside.max,
                     glm::vec3(k & 1 ? 0.98f : 0.02f, k & 2 ? 0.98f : 0.02f, k & 4 ? 0.98f : 0.02f)));
    for (glm::vec3 eye : eyes) {
        int missed = 0, away = 0, rays = 0;
        // Directions over the whole sphere: 12 bands from straight down to straight up, 24 round each.
        for (int band = 0; band <= 12; ++band)
            for (int round = 0; round < 24; ++round, ++rays) {
                float up = glm::radians(-90.0f + 15.0f * band), turn = glm::radians(15.0f * round + 7.0f);
                glm::vec3 dir(std::cos(up) * std::cos(turn), std::sin(up), std::cos(up) * std::sin(turn));
                auto normal = nearestFace(*room, eye, dir);
                if (!normal)
                    ++missed;
                else if (glm::dot(*normal, dir) >= 0)
                    ++away;
            }
        EXPECT_EQ(missed, 0) << "rays from (" << eye.x << ", " << eye.y << ", " << eye.z
                             << ") that leave the room";
        EXPECT_EQ(away, 0) << "faces turned away from (" << eye.x << ", " << eye.y << ", " << eye.z << ")";
    }
}

// A glTF file of one triangle whose mesh's extras name `inside` as given, placed by one node or by two.
std::string triangleRoom(const std::string& inside, bool twice = false) {
    return std::string(R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": )") +
           (twice ? R"([0, 1]}], "nodes": [{"mesh": 0}, {"mesh": 0, "translation": [9, 0, 0]}],)"
                  : R"([0]}], "nodes": [{"mesh": 0}],)") +
           R"("meshes": [{"name": "room", "extras": {"inside": )" + inside +
           R"(}, "primitives": [{"attributes": {"POSITION": 0}}]}],)"
           R"("accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"}],)"
           R"("bufferViews": [{"buffer": 0, "byteLength": 36}], "buffers": [{"byteLength": 36, "uri":)"
           R"("data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAA"}]})";
}

TEST(Models, AFileThatIsNotAModelIsRefusedWithItsName) {
    auto dir = test::freshDataDir("models-bad");
    std::filesystem::create_directories(dir);
    // The triangle reads with a box that is one.
    std::ofstream(dir / "room.gltf") << triangleRoom(R"({"min": [0, 0, 0], "max": [4, 3, 4]})");
    std::string fine;
    auto room = loadModel(dir / "room.gltf", fine);
    ASSERT_TRUE(room.has_value()) << fine;
    ASSERT_TRUE(room->inside.has_value());
    EXPECT_EQ(room->inside->max, glm::vec3(4, 3, 4));
    std::string flatRoom = triangleRoom(R"({"min": [0, 0, 0], "max": [4, 0, 4]})"),
                shortRoom = triangleRoom(R"({"min": [0, 0], "max": [4, 3, 4]})"),
                wordRoom = triangleRoom(R"("everywhere")"),
                twoRooms = triangleRoom(R"({"min": [0, 0, 0], "max": [4, 3, 4]})", true);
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
             // A triangle whose mesh names a closed room's inside box wrongly.
             Case{"flat_room.gltf", flatRoom.c_str(), "mesh \"room\": extras \"inside\""},
             Case{"short_room.gltf", shortRoom.c_str(), "mesh \"room\": extras \"inside\""},
             Case{"word_room.gltf", wordRoom.c_str(), "mesh \"room\": extras \"inside\""},
             Case{"two_rooms.gltf", twoRooms.c_str(), "a second room"},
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
