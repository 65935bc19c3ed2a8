// Draws the laid-out UI (ui_layout.h) through Dear ImGui's draw lists, with the DejaVu Sans font:
//   Image        its sprite's texture (a PNG or a pattern) or flat colour, times the image colour; sprite
//                shapes (circle, coin, star, arrow, lock) and labels are drawn by the window build
//   Text         word-wrapped in its rect, aligned left, centre or right, centred vertically
//   Button       tints the image on its object: hovered, pressed; a button that is not interactable is
//                drawn greyed and half transparent, with everything on it
//   InputField   a box with its text (or the placeholder) and, while it is being edited, a blinking caret
//   SteeringWheel  a rim with spokes, turned by the wheel's angle
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/window/ui_layout.h"

struct ImDrawList;
struct ImFont;

namespace engine {
class Log;
class Sprite;
}  // namespace engine

namespace engine::window {

class TextureCache;

// What the pointer and the keyboard are doing to the UI this frame.
struct UiState {
    const SceneObject* hovered = nullptr;
    const SceneObject* pressed = nullptr;
    const SceneObject* editing = nullptr;  // the input field being typed into
    std::string editText;
    std::size_t caret = 0;  // byte offset in editText
    double time = 0;        // real seconds, for the caret's blink
};

// The fonts, loaded into ImGui's atlas at a few sizes; the nearest larger one draws each text.
class Fonts {
public:
    // Call between ImGui::CreateContext and the renderer's first frame. Logs and falls back to ImGui's
    // own font when DejaVu Sans is not installed.
    static Fonts load(Log& log);
    ImFont* forSize(float pixels) const;

private:
    ImFont* fonts_[4] = {};
    float sizes_[4] = {};
    int count_ = 0;
};

// The colours the painter gives texts it draws itself: a sprite's label on its colour, an input field's
// typed text and placeholder on the field.
glm::vec4 labelColourOn(glm::vec4 background);
// WCAG's relative luminance and contrast ratio of two sRGB colours (components 0..1).
float relativeLuminance(glm::vec3 srgb);
float contrastRatio(glm::vec3 a, glm::vec3 b);
glm::vec4 fieldBackground(const UiElement& e);
glm::vec4 fieldTextColour(const UiElement& e);
glm::vec4 fieldPlaceholderColour(const UiElement& e);

// A text broken into the lines the painter draws: at newlines and, when wrapping, at the word boundaries
// where a line would leave its rect (a word wider than the rect is broken where it leaves it). Sizes in
// window pixels.
struct TextBlock {
    ImFont* font = nullptr;
    float pixels = 0;  // the font size, also the line height
    std::vector<std::pair<const char*, const char*>> lines;
    std::vector<float> widths;
    float height() const { return pixels * static_cast<float>(lines.size()); }
    float widest() const;
};
TextBlock layOutText(const Fonts& fonts, const std::string& text, float pixels, float widthPixels, bool wrap);

// A text an element draws, in canvas units: its rect, size, colour (alpha included) and alignment.
struct DrawnText {
    std::string text;
    glm::vec2 min{0.0f}, max{0.0f};
    float size = 0;
    glm::vec4 colour{1.0f};
    std::string align = "center";
    bool wrap = true;
};
// The colour an element's image is drawn in (its sprite's colour, dimmed, hovered or pressed).
glm::vec4 imageColour(const UiElement& e, const UiState& state);
// The texts an element draws, in drawing order: a sprite's label, an input field's text (or its
// placeholder), the element's Text.
std::vector<DrawnText> textsOf(const UiElement& e, const UiState& state);

// The DejaVu Sans file shipped by Debian's fonts-dejavu-core, or "" when it is not there.
std::string findDejaVuSans();

class UiPainter {
public:
    UiPainter(TextureCache& textures, const Fonts& fonts) : textures_(textures), fonts_(fonts) {}

    // Drawing goes to `list` between begin and end. Flat colour is drawn with the plain white texture,
    // which the UI renderer draws without sampling.
    void begin(ImDrawList* list, const CanvasScale& canvas);
    void end();
    void drawLayout(const UiLayout& layout, const UiState& state);

    // ---- primitives, in canvas units (also used by the advert overlay) ----
    void fillRect(glm::vec2 min, glm::vec2 max, glm::vec4 colour, float rounding = 0);
    void outlineRect(glm::vec2 min, glm::vec2 max, glm::vec4 colour, float thickness);
    // Text in a canvas rect; size in canvas units.
    void text(const std::string& text, glm::vec2 min, glm::vec2 max, float size, glm::vec4 colour,
              const std::string& align = "center", bool wrap = true);

private:
    void drawElement(const UiElement& e, const UiState& state);
    void drawImage(const UiElement& e, glm::vec4 colour);
    void drawShape(const UiElement& e, const std::string& shape, glm::vec4 colour);
    void drawWheel(const UiElement& e, glm::vec4 colour);
    void drawField(const UiElement& e, const UiState& state, bool dimmed);
    glm::vec2 toWindow(const UiElement& e, glm::vec2 unit) const;  // a point of the element's unit square

    TextureCache& textures_;
    const Fonts& fonts_;
    ImDrawList* list_ = nullptr;
    CanvasScale canvas_;
};

}  // namespace engine::window
