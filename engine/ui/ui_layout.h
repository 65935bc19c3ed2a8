// Lays the scene's UI out on the reference canvas, for the window that draws it and for every headless
// check of what a player can reach (screen.h): every Canvas root active in the scene, its objects in
// draw order (parents before children, later siblings on top, canvases by their order), each with its rect
// from RectPlacement and the 2D transform of its object (rotation about Z and scale, about the pivot).
//
// Canvas units are reference pixels with the origin at the bottom left and y up. The canvas keeps the
// 1280x720 reference layout on any window: it is scaled by the geometric mean of the width and height
// ratios, and its size in canvas units is the window's size divided by that scale, so anchored elements
// stay at their corners and stretched panels fill the window.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

namespace engine {
class World;
class SceneObject;
class RectPlacement;
class Image;
class Text;
class Button;
class InputField;
class SteeringWheel;
class HoldButton;
class Minimap;

struct CanvasScale {
    float scale = 1.0f;         // window pixels per canvas unit
    glm::vec2 size{1280, 720};  // canvas units covering the window

    static CanvasScale forWindow(int widthPixels, int heightPixels);
    // Window pixels (origin top left, y down) to canvas units and back.
    glm::vec2 toCanvas(glm::vec2 windowPixel) const;
    glm::vec2 toWindow(glm::vec2 canvasPoint) const;
};

struct UiElement {
    SceneObject* object = nullptr;
    int parent = -1;  // index in the layout, -1 for a canvas root
    int depth = 0;
    glm::vec2 min{0.0f}, max{0.0f};  // the rect in the element's own frame
    glm::mat3 toCanvas{1.0f};        // the element's frame to canvas units
    float rotation = 0;              // degrees counter-clockwise, accumulated from the root

    Image* image = nullptr;
    Text* text = nullptr;
    Button* button = nullptr;
    InputField* field = nullptr;
    SteeringWheel* wheel = nullptr;
    HoldButton* hold = nullptr;
    Minimap* map = nullptr;
    // Inside a button that is not interactable (drawn dimmed).
    bool insideDisabledButton = false;

    // Canvas corners: bottom left, bottom right, top right, top left.
    std::array<glm::vec2, 4> corners() const;
    glm::vec2 centre() const;
    glm::vec2 canvasSize() const;  // the rect's size after scaling
    bool contains(glm::vec2 canvasPoint) const;
    // Catches pointer presses (an image, a button, an input field, a wheel or a held button).
    bool catchesPointer() const;
    // Reacts to pointer presses.
    bool handlesPointer() const;
};

class UiLayout {
public:
    using Filter = std::function<bool(const SceneObject&)>;

    // Objects for which `hide` answers true are left out with everything below them.
    void build(const World& world, glm::vec2 canvasSize, const Filter& hide = {});
    const std::vector<UiElement>& elements() const { return elements_; }

    // The topmost element under a canvas point that catches the pointer, or -1.
    int hit(glm::vec2 canvasPoint) const;
    // The element itself or its nearest ancestor that reacts to the pointer, or -1: a press on a label
    // goes to the button it sits on.
    int handlerFor(int element) const;
    int find(const SceneObject& object) const;

private:
    void add(SceneObject& object, int parent, glm::vec2 parentMin, glm::vec2 parentMax,
             const glm::mat3& parentToCanvas, float parentRotation, bool disabled, const Filter& hide);
    std::vector<UiElement> elements_;
};

}  // namespace engine
