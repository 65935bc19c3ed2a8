/*
 * Paints a minimap into an ImGui draw list from back to front: streets, route, target, then the
 * vehicle, so each later mark covers the earlier ones. Every world point goes through one
 * MapFrame, which places it in window pixels. Street width follows the map's metres, while the
 * other marks are sized by the canvas scale.
 */
#include "engine/window/map_painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <imgui.h>
#include <glm/trigonometric.hpp>

#include "engine/ui/minimap.h"

namespace engine::window {

namespace {

ImU32 colour(glm::vec4 c) {
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

struct MapFrame {
    const Minimap& map;
    glm::vec2 topLeft, size;
    float aspect;

    // World X/Z to window pixels.
    ImVec2 operator()(glm::vec2 world) const {
        // The unit square has y upwards and the window has it downwards, hence the flip: u.y = 1
        // lands on topLeft.y.
        glm::vec2 u = map.toUnit(world, aspect);
        return {topLeft.x + u.x * size.x, topLeft.y + (1.0f - u.y) * size.y};
    }
    float pixelsPerMetre() const { return size.x / std::max(map.span, 1.0f); }
};

void drawVehicle(ImDrawList* list, ImVec2 at, float headingDegrees, float length, ImU32 fill) {
    // Heading 0 faces north (up on the map); the yaw turns towards the west (left) as it grows.
    float a = glm::radians(headingDegrees);
    // Heading 0 gives (0, -1), up the window; 90 gives (-1, 0), to the left.
    glm::vec2 forward(-std::sin(a), -std::cos(a));  // window pixels, y down
    glm::vec2 right(-forward.y, forward.x);
    glm::vec2 c(at.x, at.y);
    // With length 22 the tip lies 13.2 ahead of the point and the base 8.8 behind it, 17.6 wide.
    glm::vec2 tip = c + forward * length * 0.6f;
    glm::vec2 back = c - forward * length * 0.4f;
    ImVec2 p1(tip.x, tip.y), p2((back + right * length * 0.4f).x, (back + right * length * 0.4f).y),
        p3((back - right * length * 0.4f).x, (back - right * length * 0.4f).y);
    list->AddTriangleFilled(p1, p2, p3, fill);
    list->AddTriangle(p1, p2, p3, IM_COL32(20, 20, 24, 255), 1.5f);
}

}  // namespace

void paintMinimap(ImDrawList* list, const Minimap& map, glm::vec2 topLeft, glm::vec2 bottomRight,
                  float pixelsPerUnit) {
    glm::vec2 size = bottomRight - topLeft;
    // Leaving before PushClipRect keeps the clip stack balanced, and the aspect below never
    // divides by zero.
    if (size.x < 2 || size.y < 2) return;
    MapFrame frame{map, topLeft, size, size.x / size.y};
    list->PushClipRect(ImVec2(topLeft.x, topLeft.y), ImVec2(bottomRight.x, bottomRight.y), true);
    float street = std::max(2.0f, map.streetWidth * frame.pixelsPerMetre());
    // Streets are stored as pairs of end points; an odd last point is ignored.
    for (std::size_t i = 0; i + 1 < map.streets.size(); i += 2)
        list->AddLine(frame(map.streets[i]), frame(map.streets[i + 1]), colour(map.streetColor), street);
    if (map.route.size() >= 2) {
        std::vector<ImVec2> line;
        for (glm::vec2 p : map.route)
            line.push_back(frame(p));
        list->AddPolyline(line.data(), static_cast<int>(line.size()), colour(map.routeColor), 0,
                          std::max(2.0f, 4.0f * pixelsPerUnit));
    }
    if (map.showTarget) {
        ImVec2 t = frame(map.target);
        float r = 7.0f * pixelsPerUnit;
        list->AddCircleFilled(t, r, colour(map.targetColor));
        list->AddCircle(t, r + 2.0f * pixelsPerUnit, IM_COL32(255, 255, 255, 255), 0, 2.0f * pixelsPerUnit);
    }
    drawVehicle(list, frame(map.centre), map.heading, 22.0f * pixelsPerUnit, colour(map.vehicleColor));
    list->PopClipRect();
}

}  // namespace engine::window
