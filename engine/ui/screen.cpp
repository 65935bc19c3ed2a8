/*
 * Answers what a press at a canvas point would reach. Building takes a snapshot: the vehicles'
 * unused steering is collected first, the UI is laid out without it, and the advert flag and the
 * rects of visible banners are read from the advertising service. Point queries then test these
 * layers from the top down, and the reachability and naming queries build on the point query.
 * Because the snapshot is not refreshed by queries, it has to be built again after the scene or
 * the adverts change.
 */
#include "engine/ui/screen.h"

#include <algorithm>

#include "engine/ads/ad_network.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/vehicle_controller.h"

namespace engine {

namespace {

// Depth first, an object's own components before its children, so the result follows the scene
// order. An inactive or destroyed object ends the walk for its whole branch.
void collectVehicles(const SceneObject& o, std::vector<VehicleController*>& out) {
    if (o.destroyed() || !o.activeInHierarchy()) return;
    for (const auto& c : o.components())
        if (auto* vc = dynamic_cast<VehicleController*>(c.get()); vc && c->alive()) out.push_back(vc);
    for (const auto& child : o.children())
        collectVehicles(*child, out);
}

// The on-screen steering shows as the vehicle settings' control scheme says: the wheel for the wheel
// scheme, the left and right buttons for the button scheme, neither for tilt.
std::vector<const SceneObject*> steeringLeftOut(const World& world) {
    std::vector<const SceneObject*> hidden;
    for (VehicleController* vc : activeVehicles(world)) {
        // A vehicle without settings counts as using the wheel scheme, so its wheel stays and its
        // two buttons are hidden.
        ControlScheme scheme = vc->settings ? vc->settings->controlScheme : ControlScheme::Wheel;
        if (scheme != ControlScheme::Wheel)
            if (SteeringWheel* w = vc->steeringWheel.get()) hidden.push_back(&w->object());
        // The two tests are independent: a scheme that is neither wheel nor buttons passes both
        // and hides all three controls.
        if (scheme != ControlScheme::Buttons) {
            if (SteerButton* l = vc->steerLeft.get()) hidden.push_back(&l->object());
            if (SteerButton* r = vc->steerRight.get()) hidden.push_back(&r->object());
        }
    }
    return hidden;
}

// Points across an element's rect, its middle first: a finger may press any part that shows.
std::vector<glm::vec2> samplePoints(const UiElement& e) {
    constexpr int kSteps = 4;
    std::vector<glm::vec2> points{e.centre()};
    auto c = e.corners();
    for (int i = 0; i <= kSteps; ++i)
        for (int j = 0; j <= kSteps; ++j) {
            // A little inside the edges, where a press still lands on the element.
            float u = (0.05f + 0.9f * i / kSteps), v = (0.05f + 0.9f * j / kSteps);
            // Walks along the bottom edge (corners 0 to 1) and the top edge (corners 3 to 2), then
            // between them, so the points stay on the element when it is rotated or scaled.
            glm::vec2 bottom = c[0] + (c[1] - c[0]) * u, top = c[3] + (c[2] - c[3]) * u;
            points.push_back(bottom + (top - bottom) * v);
        }
    return points;
}

}  // namespace

std::vector<VehicleController*> activeVehicles(const World& world) {
    std::vector<VehicleController*> out;
    for (const SceneObject* root : world.roots())
        collectVehicles(*root, out);
    return out;
}

// Works in canvas units with y up, so the top edge is at the large y. A 320x50 banner at the
// bottom of a 1280x720 canvas gets the rect (480, 0) to (800, 50).
CanvasRect bannerRect(const ads::BannerView& banner, glm::vec2 canvas) {
    ads::AdSize size = banner.size();
    glm::vec2 s(size.adaptive ? canvas.x : static_cast<float>(size.width), static_cast<float>(size.height));
    // Clamping keeps the offsets below from going negative when the banner is larger than the
    // canvas.
    s = glm::min(s, canvas);
    float left = 0, centreX = (canvas.x - s.x) * 0.5f, right = canvas.x - s.x;
    float top = canvas.y - s.y, middle = (canvas.y - s.y) * 0.5f, bottom = 0;
    glm::vec2 at;
    switch (banner.position()) {
        case ads::AdPosition::Top:
            at = {centreX, top};
            break;
        case ads::AdPosition::Bottom:
            at = {centreX, bottom};
            break;
        case ads::AdPosition::TopLeft:
            at = {left, top};
            break;
        case ads::AdPosition::TopRight:
            at = {right, top};
            break;
        case ads::AdPosition::BottomLeft:
            at = {left, bottom};
            break;
        case ads::AdPosition::BottomRight:
            at = {right, bottom};
            break;
        case ads::AdPosition::Center:
            at = {centreX, middle};
            break;
    }
    return {at, at + s};
}

void Screen::build(Engine& engine, glm::vec2 canvasSize) {
    size_ = canvasSize;
    // Has to come before the layout, whose filter looks objects up in this list by address.
    std::vector<const SceneObject*> hidden = steeringLeftOut(engine.world());
    layout_.build(engine.world(), canvasSize, [&](const SceneObject& o) {
        return std::find(hidden.begin(), hidden.end(), &o) != hidden.end();
    });
    // Reset first, so that without an advertising service no advert or banner remains from an
    // earlier build.
    advertShowing_ = false;
    banners_.clear();
    if (auto* network = engine.service<ads::AdNetwork>()) {
        advertShowing_ = network->showing().has_value();
        for (const auto& banner : network->banners())
            if (banner->visible()) banners_.push_back(bannerRect(*banner, canvasSize));
    }
}

Screen::Receiver Screen::at(glm::vec2 p) const {
    Receiver r;
    if (advertShowing_) {
        r.kind = Receiver::Kind::Advert;
        return r;
    }
    // Indices refer to the visible banners kept by the build, not to the network's full list.
    // Where two overlap, the earlier one wins.
    for (std::size_t i = 0; i < banners_.size(); ++i)
        if (banners_[i].contains(p)) {
            r.kind = Receiver::Kind::Banner;
            r.banner = static_cast<int>(i);
            return r;
        }
    r.element = layout_.hit(p);
    // An element can catch the press with no handler, as a plain image does; the kind is then
    // still Element, with the handler left at -1.
    if (r.element < 0) return r;
    r.kind = Receiver::Kind::Element;
    r.handler = layout_.handlerFor(r.element);
    return r;
}

// Returns the first sample whose handler is the object itself. A press on a label or icon inside a
// button therefore counts for the button, while an object that does not react to the pointer never
// matches.
std::optional<glm::vec2> Screen::pointReaching(const SceneObject& object) const {
    int index = layout_.find(object);
    if (index < 0) return std::nullopt;
    for (glm::vec2 p : samplePoints(layout_.elements()[index])) {
        Receiver r = at(p);
        if (r.kind == Receiver::Kind::Element && r.handler == index) return p;
    }
    return std::nullopt;
}

// Looks at the centre only. If nothing covers it there, the answer is the object's own path, or
// that of the ancestor that handles its presses.
std::string Screen::coverOf(const SceneObject& object) const {
    int index = layout_.find(object);
    if (index < 0) return "nothing on screen";
    return describe(at(layout_.elements()[index].centre()));
}

std::string Screen::describe(const Receiver& r) const {
    switch (r.kind) {
        case Receiver::Kind::Nothing:
            return "nothing";
        case Receiver::Kind::Advert:
            return "the advert on screen";
        case Receiver::Kind::Banner:
            return "a banner";
        case Receiver::Kind::Element:
            break;
    }
    // Prefers the handler, so a press on an icon within a button is reported as the button.
    int shown = r.handler >= 0 ? r.handler : r.element;
    return layout_.elements()[shown].object->path();
}

}  // namespace engine
