/*
 * Turns the active canvases into one flat list of elements in draw order and answers pointer
 * queries on it. The build collects and sorts the canvases, then adds each tree depth first,
 * handing every child its parent's rect, matrix, rotation and disabled state. Elements refer to
 * their parents by index, so a hit test can walk the list backwards and a handler search can climb
 * it. The elements hold plain pointers to objects and components, so the list describes the scene
 * only as it was at the build.
 */
#include "engine/ui/ui_layout.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/ui/minimap.h"
#include "engine/ui/ui.h"

namespace engine {

namespace {

template <class T>
T* enabledComponent(const SceneObject& o) {
    T* c = o.getComponent<T>();
    return c && c->isEnabled() ? c : nullptr;
}

glm::mat3 translation(glm::vec2 t) {
    glm::mat3 m(1.0f);
    m[2] = glm::vec3(t, 1.0f);
    return m;
}

// Scales first, then rotates. At 90 degrees with scale (2, 1), the point (1, 0) goes to (0, 2).
glm::mat3 rotationScale(float degrees, glm::vec2 scale) {
    float a = glm::radians(degrees);
    float c = std::cos(a), s = std::sin(a);
    glm::mat3 m(1.0f);
    m[0] = glm::vec3(c * scale.x, s * scale.x, 0);
    m[1] = glm::vec3(-s * scale.y, c * scale.y, 0);
    return m;
}

glm::vec2 apply(const glm::mat3& m, glm::vec2 p) {
    return glm::vec2(m * glm::vec3(p, 1.0f));
}

// The Z angle of a rotation, counter-clockwise in degrees, as a UI element turns on the screen.
float screenAngle(const glm::quat& q) {
    glm::vec3 x = q * glm::vec3(1, 0, 0);
    return glm::degrees(std::atan2(x.y, x.x));
}

void collectCanvases(SceneObject& o, std::vector<std::pair<Canvas*, SceneObject*>>& out) {
    if (!o.activeInHierarchy() || o.destroyed()) return;
    if (auto* canvas = enabledComponent<Canvas>(o)) {
        out.emplace_back(canvas, &o);
        // The walk stops at a canvas, so one nested below it is laid out as an ordinary element
        // and its own order is not used. Below a disabled canvas component the search goes on.
        return;
    }
    for (auto& c : o.children())
        collectCanvases(*c, out);
}

}  // namespace

CanvasScale CanvasScale::forWindow(int widthPixels, int heightPixels) {
    CanvasScale c;
    // At least one pixel each way, so a window of zero size does not lead to a division by zero.
    float w = static_cast<float>(std::max(1, widthPixels)), h = static_cast<float>(std::max(1, heightPixels));
    // A 1920x1080 window gives a scale of 1.5 and a 1280x720 canvas; 2560x720 gives about 1.414
    // and a canvas of about 1810x509.
    c.scale = std::sqrt((w / kReferenceWidth) * (h / kReferenceHeight));
    c.size = {w / c.scale, h / c.scale};
    return c;
}

glm::vec2 CanvasScale::toCanvas(glm::vec2 p) const {
    // Flips y, since window pixels count down from the top: at scale 1.5 on a 720-unit canvas,
    // window (0, 0) becomes (0, 720).
    return {p.x / scale, size.y - p.y / scale};
}

glm::vec2 CanvasScale::toWindow(glm::vec2 p) const {
    return {p.x * scale, (size.y - p.y) * scale};
}

std::array<glm::vec2, 4> UiElement::corners() const {
    return {apply(toCanvas, min), apply(toCanvas, {max.x, min.y}), apply(toCanvas, max),
            apply(toCanvas, {min.x, max.y})};
}

glm::vec2 UiElement::centre() const {
    return apply(toCanvas, (min + max) * 0.5f);
}

glm::vec2 UiElement::canvasSize() const {
    auto c = corners();
    // Measures the bottom and left edges, so rotation does not change the result as a bounding box
    // would.
    return {glm::length(c[1] - c[0]), glm::length(c[3] - c[0])};
}

bool UiElement::contains(glm::vec2 p) const {
    float det = glm::determinant(toCanvas);
    // An element scaled to nothing has no inverse matrix and cannot be hit.
    if (std::abs(det) < 1e-8f) return false;
    // Brings the point into the element's own frame, where the rect is axis-aligned whatever the
    // rotation.
    glm::vec2 local = apply(glm::inverse(toCanvas), p);
    return local.x >= min.x && local.x <= max.x && local.y >= min.y && local.y <= max.y;
}

bool UiElement::catchesPointer() const {
    // An image catches presses without reacting to them, so a panel shields what lies behind it.
    // Text or a minimap alone lets them through.
    return image || handlesPointer();
}

bool UiElement::handlesPointer() const {
    return button || field || wheel || hold;
}

void UiLayout::build(const World& world, glm::vec2 canvasSize, const Filter& hide) {
    elements_.clear();
    std::vector<std::pair<Canvas*, SceneObject*>> canvases;
    for (SceneObject* root : world.roots())
        collectCanvases(*root, canvases);
    // Stable, so canvases of equal order keep the order in which the scene walk found them.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const auto& a, const auto& b) { return a.first->order < b.first->order; });
    for (auto& [canvas, object] : canvases) {
        if (hide && hide(*object)) continue;
        // The root takes the whole canvas with an identity matrix; its object's own placement and
        // transform are not read.
        UiElement root;
        root.object = object;
        root.min = {0, 0};
        root.max = canvasSize;
        root.image = enabledComponent<Image>(*object);
        root.text = enabledComponent<Text>(*object);
        elements_.push_back(root);
        int index = static_cast<int>(elements_.size()) - 1;
        for (auto& child : object->children())
            add(*child, index, root.min, root.max, root.toCanvas, 0.0f, false, hide);
    }
}

void UiLayout::add(SceneObject& o, int parent, glm::vec2 parentMin, glm::vec2 parentMax,
                   const glm::mat3& parentToCanvas, float parentRotation, bool disabled, const Filter& hide) {
    if (!o.activeInHierarchy() || o.destroyed()) return;
    if (hide && hide(o)) return;
    UiElement e;
    e.object = &o;
    e.parent = parent;
    e.depth = elements_[parent].depth + 1;

    glm::vec2 pivotPoint;
    auto* placement = o.getComponent<RectPlacement>();
    if (!placement || placement->stretch) {
        // Objects without a placement (groups) and stretched panels fill their parent.
        e.min = parentMin;
        e.max = parentMax;
        glm::vec2 pivot = placement ? placement->pivot : glm::vec2(0.5f);
        // Where the pivot lies matters even for a filled rect, because rotation and scale below
        // are applied about it.
        pivotPoint = parentMin + pivot * (parentMax - parentMin);
    } else {
        glm::vec2 anchorPoint = parentMin + placement->anchor * (parentMax - parentMin);
        glm::vec3 local = o.transform().localPosition();
        // The object's local position adds to the placement's. In a 1280x720 parent at the origin,
        // anchor (1, 0), position (-100, 80) and no local offset put the pivot point at (1180,
        // 80); size 160x80 with a centred pivot then spans (1100, 40) to (1260, 120).
        pivotPoint = anchorPoint + placement->position + glm::vec2(local.x, local.y);
        e.min = pivotPoint - placement->pivot * placement->size;
        e.max = e.min + placement->size;
    }
    float angle = screenAngle(o.transform().localRotation());
    glm::vec2 scale(o.transform().localScale());
    // Read from right to left: move the pivot to the origin, scale and rotate, move it back, then
    // apply the parent's matrix. The pivot itself stays in place.
    e.toCanvas =
        parentToCanvas * translation(pivotPoint) * rotationScale(angle, scale) * translation(-pivotPoint);
    e.rotation = parentRotation + angle;

    e.image = enabledComponent<Image>(o);
    e.text = enabledComponent<Text>(o);
    e.button = enabledComponent<Button>(o);
    e.field = enabledComponent<InputField>(o);
    e.wheel = enabledComponent<SteeringWheel>(o);
    e.hold = enabledComponent<HoldButton>(o);
    e.map = enabledComponent<Minimap>(o);
    // Changes the parameter, so the flag covers this button and everything passed on to below it.
    if (e.button && !e.button->interactable) disabled = true;
    e.insideDisabledButton = disabled;

    elements_.push_back(e);
    // Children get an index and not a pointer, as adding them may move the vector's storage.
    int index = static_cast<int>(elements_.size()) - 1;
    glm::vec2 min = e.min, max = e.max;
    glm::mat3 toCanvas = e.toCanvas;
    float rotation = e.rotation;
    for (auto& child : o.children())
        add(*child, index, min, max, toCanvas, rotation, disabled, hide);
}

int UiLayout::hit(glm::vec2 p) const {
    // Later elements are drawn on top, so the first match from the end is the topmost. Canvas
    // roots are skipped, so an image on the canvas object does not swallow every press.
    for (int i = static_cast<int>(elements_.size()) - 1; i >= 0; --i) {
        const UiElement& e = elements_[i];
        if (e.parent >= 0 && e.catchesPointer() && e.contains(p)) return i;
    }
    return -1;
}

// The interactable flag plays no part: a disabled button is still returned, and refusing the press
// is left to the button.
int UiLayout::handlerFor(int element) const {
    for (int i = element; i >= 0; i = elements_[i].parent)
        if (elements_[i].handlesPointer()) return i;
    return -1;
}

// Gives -1 as well for an object that is inactive, filtered out or not under a canvas.
int UiLayout::find(const SceneObject& object) const {
    for (std::size_t i = 0; i < elements_.size(); ++i)
        if (elements_[i].object == &object) return static_cast<int>(i);
    return -1;
}

}  // namespace engine
