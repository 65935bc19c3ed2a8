// The screen as a finger finds it: the scene's UI laid out on the canvas (ui_layout.h), with the on-screen
// steering that the vehicle's control scheme leaves out, and above it the advertising layer: a full-screen
// advert covers everything, a banner covers what lies under it. The window sends each press to what this
// says receives it; headless, the runner refuses to tap a button that no finger could reach.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/ui.h"
#include "engine/ui/ui_layout.h"

namespace engine {

class Engine;
class VehicleController;
class World;
namespace ads {
class BannerView;
}

struct CanvasRect {
    glm::vec2 min{0.0f}, max{0.0f};
    bool contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// Where a banner of the advertising network sits on a canvas of the given size.
CanvasRect bannerRect(const ads::BannerView& banner, glm::vec2 canvasSize);

// The vehicles on active objects, in the world's order (as World::findComponents finds them). The walk
// leaves out inactive branches whole, as nothing under an inactive object is active: most of a city
// scene is parked away inactive, and the UI and the player's controls look for the vehicle every frame.
std::vector<VehicleController*> activeVehicles(const World& world);

class Screen {
public:
    // What a press at a point reaches.
    struct Receiver {
        enum class Kind { Nothing, Advert, Banner, Element };
        Kind kind = Kind::Nothing;
        int element = -1;  // Element: the topmost element under the point that catches presses
        int handler = -1;  // Element: the element that reacts to it (the element or an ancestor), or -1
        int banner = -1;   // Banner: its index among the visible banners
    };

    // Lays out what is on screen now, on a canvas of the given size (the reference 1280x720 by default).
    void build(Engine& engine, glm::vec2 canvasSize = {kReferenceWidth, kReferenceHeight});
    const UiLayout& layout() const { return layout_; }
    glm::vec2 canvasSize() const { return size_; }
    bool advertShowing() const { return advertShowing_; }
    // The banners on screen.
    const std::vector<CanvasRect>& banners() const { return banners_; }

    Receiver at(glm::vec2 canvasPoint) const;
    // A point where a press reaches the element of `object` (the object itself reacts to it), or none:
    // the object is not on screen, or something drawn above covers every part of it.
    std::optional<glm::vec2> pointReaching(const SceneObject& object) const;
    // What a finger aiming at the middle of `object` touches instead, in words: "the advert on screen",
    // "banner 2", the path of the covering element, or "nothing on screen" when it is not laid out.
    std::string coverOf(const SceneObject& object) const;
    std::string describe(const Receiver& receiver) const;

private:
    UiLayout layout_;
    glm::vec2 size_{kReferenceWidth, kReferenceHeight};
    bool advertShowing_ = false;
    std::vector<CanvasRect> banners_;
};

}  // namespace engine
