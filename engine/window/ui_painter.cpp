/*
 * Turns a laid-out UI into Dear ImGui draw commands. begin stores the draw list and canvas scale
 * that the primitives use, drawLayout passes the elements in layout order to drawElement, and end
 * lets go of the list. Shapes are described in an element's unit square, with y pointing up, and
 * go through the element's matrix and the canvas scale to window pixels. The free functions choose
 * colours, fonts, line breaks and texts without drawing anything, and the painter's methods build
 * on their results.
 */
#include "engine/window/ui_painter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

#include <imgui.h>
#include <glm/trigonometric.hpp>

#include "engine/core/assets.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/platform/log.h"
#include "engine/ui/ui.h"
#include "engine/window/map_painter.h"
#include "engine/window/textures.h"

namespace engine::window {

namespace {

constexpr float kPi = 3.14159265f;
// The looks of a button's states, as multipliers of its image colour.
const glm::vec4 kHovered{0.96f, 0.96f, 0.96f, 1.0f};
const glm::vec4 kPressed{0.78f, 0.78f, 0.78f, 1.0f};
// Also multiplied into field boxes, field texts and wheels that have no image.
const glm::vec4 kDisabled{0.78f, 0.78f, 0.78f, 0.5f};

// Clamping comes first because IM_COL32 shifts each channel into its own byte, and a value above
// 255 would spill into the next one. Adding 0.5 rounds: 0.78 gives 199, where truncation would
// give 198.
ImU32 colourOf(glm::vec4 c) {
    c = glm::clamp(c, glm::vec4(0.0f), glm::vec4(1.0f));
    return IM_COL32(static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f),
                    static_cast<int>(c.b * 255 + 0.5f), static_cast<int>(c.a * 255 + 0.5f));
}

ImVec2 im(glm::vec2 p) {
    return {p.x, p.y};
}

}  // namespace

// Each component is taken from sRGB to linear light, by a straight line near black and a power
// curve above it. The weights add up to 1, so white gives 1 and black 0.
float relativeLuminance(glm::vec3 c) {
    auto linear = [](float v) {
        v = std::clamp(v, 0.0f, 1.0f);
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

// The lighter colour is divided by the darker, so the order of the arguments does not matter.
// White on black gives 1.05 / 0.05 = 21, and equal colours give 1.
float contrastRatio(glm::vec3 a, glm::vec3 b) {
    float la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// Near-black or white, whichever stands out more from the colour.
glm::vec4 labelColourOn(glm::vec4 c) {
    // On mid grey (0.5, luminance about 0.21) dark reaches about 4.4 and white about 4.0, so dark
    // is chosen. The label takes the background's alpha and fades along with it.
    const glm::vec3 dark(0.1f), light(1.0f);
    bool darkWins = contrastRatio(dark, glm::vec3(c)) > contrastRatio(light, glm::vec3(c));
    return darkWins ? glm::vec4(dark, c.a) : glm::vec4(light, c.a);
}

// Typed text is dark on a light field and white on a dark one; the placeholder is a paler shade of it.
glm::vec4 fieldBackground(const UiElement& e) {
    // The same colour that drawField fills its box with when the element has no image.
    if (!e.image) return {0.97f, 0.97f, 0.97f, 1.0f};
    glm::vec4 c = e.image->color;
    if (const Sprite* sprite = e.image->sprite.get()) c *= sprite->color;
    return c;
}

glm::vec4 fieldTextColour(const UiElement& e) {
    return labelColourOn(fieldBackground(e));
}

glm::vec4 fieldPlaceholderColour(const UiElement& e) {
    // labelColourOn returns a red of either 0.1 or 1.0, so a value below 0.5 means dark text was
    // chosen and the field is light.
    bool light = labelColourOn(fieldBackground(e)).r < 0.5f;
    return light ? glm::vec4(0.36f, 0.36f, 0.38f, 1.0f) : glm::vec4(0.74f, 0.76f, 0.8f, 1.0f);
}

// ---- fonts ----

std::string findDejaVuSans() {
    for (const char* path :
         {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/dejavu/DejaVuSans.ttf",
          "/usr/local/share/fonts/DejaVuSans.ttf"}) {
        // With an error code, a path that cannot be examined counts as absent instead of throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    return {};
}

Fonts Fonts::load(Log& log) {
    Fonts f;
    ImGuiIO& io = ImGui::GetIO();
    // Lines are drawn as plain geometry, not from the atlas, so that they need no sampling either.
    io.Fonts->Flags |= ImFontAtlasFlags_NoBakedLines;
    std::string path = findDejaVuSans();
    if (!path.empty()) {
        // The sizes must go up, because forSize takes the first one that is large enough, and
        // there may be no more than the four slots of fonts_. A size that fails to load is skipped
        // without leaving a gap.
        for (float size : {18.0f, 36.0f, 72.0f}) {
            ImFontConfig config;
            config.OversampleH = 2;
            if (ImFont* font = io.Fonts->AddFontFromFileTTF(path.c_str(), size, &config)) {
                f.fonts_[f.count_] = font;
                f.sizes_[f.count_] = size;
                ++f.count_;
            }
        }
    }
    // Guarantees at least one font, which forSize relies on when it indexes count_ - 1.
    if (f.count_ == 0) {
        log.error(
            "window: the DejaVu Sans font (Debian package fonts-dejavu-core) is not installed; texts use "
            "a plain built-in font");
        f.fonts_[0] = io.Fonts->AddFontDefault();
        f.sizes_[0] = 13.0f;
        f.count_ = 1;
    }
    return f;
}

// A font may be enlarged by about a tenth before the next size is taken: 19 pixels use the 18 font
// (19 * 0.9 = 17.1), 21 pixels the 36 one (18.9). Beyond the largest size, the last font is
// stretched.
ImFont* Fonts::forSize(float pixels) const {
    for (int i = 0; i < count_; ++i)
        if (sizes_[i] >= pixels * 0.9f) return fonts_[i];
    return fonts_[count_ - 1];
}

// ---- primitives ----

void UiPainter::begin(ImDrawList* list, const CanvasScale& canvas) {
    list_ = list;
    canvas_ = canvas;
    // ImGui's filled shapes sample the bound texture at its white-pixel coordinates, and a
    // one-texel white texture gives white at any coordinate.
    list_->PushTextureID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(textures_.white().id)));
}

// Pops what begin pushed, so the two must be paired. No primitive may be called until the next
// begin, since list_ is null.
void UiPainter::end() {
    list_->PopTextureID();
    list_ = nullptr;
}

// Canvas y points up and window y down, so the canvas corner (min.x, max.y) becomes the window's
// top left. Rounding is in canvas units too.
void UiPainter::fillRect(glm::vec2 min, glm::vec2 max, glm::vec4 colour, float rounding) {
    glm::vec2 a = canvas_.toWindow({min.x, max.y}), b = canvas_.toWindow({max.x, min.y});
    list_->AddRectFilled(im(a), im(b), colourOf(colour), rounding * canvas_.scale);
}

void UiPainter::outlineRect(glm::vec2 min, glm::vec2 max, glm::vec4 colour, float thickness) {
    glm::vec2 a = canvas_.toWindow({min.x, max.y}), b = canvas_.toWindow({max.x, min.y});
    list_->AddRect(im(a), im(b), colourOf(colour), 0.0f, 0, thickness * canvas_.scale);
}

// The lines are pointers into s, so s must outlive the block and stay unchanged. An empty string
// gives no lines and a height of 0.
TextBlock layOutText(const Fonts& fonts, const std::string& s, float pixels, float widthPixels, bool wrap) {
    TextBlock block;
    block.pixels = std::max(1.0f, pixels);
    block.font = fonts.forSize(block.pixels);
    // Word wrapping measures in the font's loaded size: 27 pixels drawn with the 36 font gives a
    // scale of 0.75.
    float scale = block.pixels / block.font->FontSize;
    float width = std::max(1.0f, widthPixels);
    // Break into lines: at newlines, and at word boundaries where a line would leave the rect.
    const char* p = s.c_str();
    const char* end = p + s.size();
    auto addLine = [&](const char* a, const char* b) {
        block.lines.emplace_back(a, b);
        block.widths.push_back(block.font->CalcTextSizeA(block.pixels, FLT_MAX, 0.0f, a, b).x);
    };
    while (p < end) {
        const char* lineEnd =
            static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        if (!lineEnd) lineEnd = end;
        const char* q = p;
        while (q < lineEnd) {
            const char* cut = wrap ? block.font->CalcWordWrapPositionA(scale, q, lineEnd, width) : lineEnd;
            // Guarantees progress: if the wrap position does not move past q, the rest of the line
            // is taken whole, otherwise this loop would not end.
            if (cut <= q) cut = lineEnd;
            addLine(q, cut);
            q = cut;
            // Spaces at a break are dropped so that the continuation starts at the margin; those
            // at the start of a source line stay.
            while (q < lineEnd && *q == ' ')
                ++q;
        }
        // Keeps blank lines: "a\n\nb" gives three lines. A single newline at the very end adds
        // none.
        if (lineEnd == p) addLine(p, p);
        p = lineEnd + 1;
    }
    return block;
}

float TextBlock::widest() const {
    float w = 0;
    for (float x : widths)
        w = std::max(w, x);
    return w;
}

void UiPainter::text(const std::string& s, glm::vec2 min, glm::vec2 max, float size, glm::vec4 colour,
                     const std::string& align, bool wrap) {
    if (s.empty() || colour.a <= 0.0f) return;
    glm::vec2 topLeft = canvas_.toWindow({min.x, max.y}), bottomRight = canvas_.toWindow({max.x, min.y});
    TextBlock block = layOutText(fonts_, s, size * canvas_.scale, bottomRight.x - topLeft.x, wrap);
    // Centres the block: between 100 and 200, two lines of 20 pixels start at 130. A block taller
    // than the rect sticks out equally above and below, as nothing clips it.
    float y = (topLeft.y + bottomRight.y) * 0.5f - block.height() * 0.5f;
    // Glyphs live in the font atlas, so its texture replaces begin's white one until the pop
    // below.
    list_->PushTextureID(block.font->ContainerAtlas->TexID);
    for (std::size_t i = 0; i < block.lines.size(); ++i) {
        const auto& [a, b] = block.lines[i];
        float w = block.widths[i];
        // Left is the default, and any other unrecognised alignment ends up there too.
        float x = topLeft.x;
        if (align == "center") x = (topLeft.x + bottomRight.x - w) * 0.5f;
        if (align == "right") x = bottomRight.x - w;
        // Whole pixels keep the glyphs sharp. y itself is advanced unrounded, so rounding errors
        // do not build up from line to line.
        list_->AddText(block.font, block.pixels, ImVec2(std::round(x), std::round(y)), colourOf(colour), a,
                       b);
        y += block.pixels;
    }
    list_->PopTextureID();
}

// ---- elements ----

glm::vec2 UiPainter::toWindow(const UiElement& e, glm::vec2 unit) const {
    // Goes from the unit square to the element's own rect, then by its matrix to the canvas, then
    // to the window. In a rect from -50 to 50, a unit x of 0.75 is 25 before the matrix.
    glm::vec2 local = e.min + unit * (e.max - e.min);
    return canvas_.toWindow(glm::vec2(e.toCanvas * glm::vec3(local, 1.0f)));
}

// Later elements cover earlier ones, so the layout's order is the stacking order.
void UiPainter::drawLayout(const UiLayout& layout, const UiState& state) {
    for (const UiElement& e : layout.elements())
        drawElement(e, state);
}

// Needs an element with an image.
glm::vec4 imageColour(const UiElement& e, const UiState& state) {
    glm::vec4 colour = e.image->color;
    if (const Sprite* sprite = e.image->sprite.get()) colour *= sprite->color;
    // At most one tint applies: disabled wins over pressed, and pressed over hovered. Disabling
    // reaches whatever lies inside the button, while the other two touch only the button's own
    // image.
    if (e.insideDisabledButton) {
        colour *= kDisabled;
    } else if (e.button && state.pressed == e.object) {
        colour *= kPressed;
    } else if (e.button && state.hovered == e.object) {
        colour *= kHovered;
    }
    return colour;
}

std::vector<DrawnText> textsOf(const UiElement& e, const UiState& state) {
    std::vector<DrawnText> out;
    glm::vec2 size = e.canvasSize();
    glm::vec2 centre = e.centre();
    // An upright rect around the element's centre; texts do not turn with a rotated element.
    glm::vec2 min = centre - size * 0.5f, max = centre + size * 0.5f;
    bool dimmed = e.insideDisabledButton;
    // A sprite's label, sized to fit its image.
    const Sprite* sprite = e.image ? e.image->sprite.get() : nullptr;
    if (sprite && !sprite->label.empty() && !e.wheel) {
        // Height limits short labels and width long ones. On a 100 by 100 image, a 2-byte label
        // gets min(45, 160 / 3) = 45 and an 8-byte one 160 / 9, about 17.8. The floor of 3 stops
        // one letter from counting as narrower than two.
        float fontSize =
            std::min(size.y * 0.45f, size.x * 1.6f / std::max<std::size_t>(3, sprite->label.size() + 1));
        out.push_back(
            {sprite->label, min, max, fontSize, labelColourOn(imageColour(e, state)), "center", false});
    }
    if (e.field) {
        bool editing = state.editing == e.object;
        glm::vec4 dim = dimmed || !e.field->interactable ? kDisabled : glm::vec4(1.0f);
        const std::string& shown = editing ? state.editText : e.field->text;
        // Size and padding must match drawField, which places the caret from the same figures. A
        // field 100 wide is padded by 5, and from 240 on the padding stays at 12.
        float fontSize = std::clamp(size.y * 0.5f, 10.0f, 48.0f);
        float pad = std::min(12.0f, size.x * 0.05f);
        glm::vec2 textMin(min.x + pad, min.y), textMax(max.x - pad, max.y);
        // The placeholder goes away as soon as editing starts, even while nothing has been typed.
        if (shown.empty() && !editing)
            out.push_back({e.field->placeholder, textMin, textMax, fontSize, fieldPlaceholderColour(e) * dim,
                           "left", false});
        else
            out.push_back({shown, textMin, textMax, fontSize, fieldTextColour(e) * dim, "left", false});
    }
    if (e.text) {
        glm::vec4 colour = e.text->color;
        if (dimmed) colour.a *= 0.5f;
        // Makes the font follow the element's scaling: a rect 100 wide that covers 200 canvas
        // units doubles it. A rect without width falls back to 1 rather than dividing by zero.
        float scale = e.max.x > e.min.x ? size.x / (e.max.x - e.min.x) : 1.0f;
        out.push_back({e.text->text, min, max, e.text->fontSize * scale, colour, e.text->align, true});
    }
    return out;
}

// Draws from back to front: image or wheel, then minimap, then field, and the texts on top.
void UiPainter::drawElement(const UiElement& e, const UiState& state) {
    bool dimmed = e.insideDisabledButton;
    if (e.image) {
        glm::vec4 colour = imageColour(e, state);
        // On a wheel the image only supplies the colour; its sprite's texture or shape is not
        // drawn.
        if (e.wheel)
            drawWheel(e, colour);
        else
            drawImage(e, colour);
    } else if (e.wheel) {
        drawWheel(e, glm::vec4(0.15f, 0.15f, 0.17f, 0.9f) * (dimmed ? kDisabled : glm::vec4(1.0f)));
    }
    if (e.map) paintMinimap(list_, *e.map, toWindow(e, {0, 1}), toWindow(e, {1, 0}), canvas_.scale);
    if (e.field) drawField(e, state, dimmed);
    for (const DrawnText& t : textsOf(e, state))
        text(t.text, t.min, t.max, t.size, t.colour, t.align, t.wrap);
}

void UiPainter::drawImage(const UiElement& e, glm::vec4 colour) {
    if (colour.a <= 0.0f) return;
    const Sprite* sprite = e.image->sprite.get();
    // A sprite's shape takes precedence over its texture.
    std::string shape = sprite ? sprite->shape : "";
    if (!shape.empty()) {
        drawShape(e, shape, colour);
    } else {
        // Without a texture the cache returns plain white, so the quad shows just the image
        // colour.
        const Texture* texture = sprite ? sprite->texture.get() : nullptr;
        const GpuTexture& t = textures_.get(texture);
        // Texture rows run from v = 0 at the bottom; the repeat tiles the pattern across the image.
        list_->AddImageQuad(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(t.id)),
                            im(toWindow(e, {0, 1})), im(toWindow(e, {1, 1})), im(toWindow(e, {1, 0})),
                            im(toWindow(e, {0, 0})), ImVec2(0, t.repeat.y), ImVec2(t.repeat.x, t.repeat.y),
                            ImVec2(t.repeat.x, 0), ImVec2(0, 0), colourOf(colour));
    }
}

void UiPainter::drawShape(const UiElement& e, const std::string& shape, glm::vec4 colour) {
    ImU32 c = colourOf(colour);
    // Points are placed in the unit square and then mapped, so the outline stretches and turns
    // with the element.
    auto ellipse = [&](glm::vec2 centre, glm::vec2 radius, int segments) {
        std::vector<ImVec2> points;
        for (int i = 0; i < segments; ++i) {
            float a = 2 * kPi * static_cast<float>(i) / segments;
            points.push_back(im(toWindow(e, centre + radius * glm::vec2(std::cos(a), std::sin(a)))));
        }
        return points;
    };
    if (shape == "circle" || shape == "coin") {
        auto outer = ellipse({0.5f, 0.5f}, {0.5f, 0.5f}, 40);
        list_->AddConvexPolyFilled(outer.data(), static_cast<int>(outer.size()), c);
        if (shape == "coin") {
            auto ring = ellipse({0.5f, 0.5f}, {0.36f, 0.36f}, 40);
            glm::vec4 darker(glm::vec3(colour) * 0.72f, colour.a);
            list_->AddPolyline(ring.data(), static_cast<int>(ring.size()), colourOf(darker),
                               ImDrawFlags_Closed, std::max(1.0f, e.canvasSize().x * canvas_.scale * 0.06f));
        }
    } else if (shape == "star") {
        glm::vec2 centre(0.5f, 0.5f);
        ImVec2 mid = im(toWindow(e, centre));
        // A star is not convex, so it is filled as two triangles per point, both starting at the
        // centre.
        for (int i = 0; i < 5; ++i) {
            auto at = [&](float k, float r) {
                // k counts tenths of a turn from straight up: tips sit at even k on the full
                // radius, notches at odd k on 0.42 of it.
                float a = kPi / 2 + k * 2 * kPi / 10;
                return im(toWindow(e, centre + glm::vec2(std::cos(a), std::sin(a)) * glm::vec2(0.5f * r)));
            };
            ImVec2 tip = at(2.0f * i, 1.0f), before = at(2.0f * i - 1, 0.42f),
                   after = at(2.0f * i + 1, 0.42f);
            list_->AddTriangleFilled(mid, before, tip, c);
            list_->AddTriangleFilled(mid, tip, after, c);
        }
    } else if (shape == "arrow") {
        // Points to the right of the element; its object's rotation turns it.
        ImVec2 shaft[4] = {im(toWindow(e, {0.08f, 0.38f})), im(toWindow(e, {0.56f, 0.38f})),
                           im(toWindow(e, {0.56f, 0.62f})), im(toWindow(e, {0.08f, 0.62f}))};
        // The shaft runs to 0.56, past the head's base at 0.5, so no gap shows between them.
        list_->AddConvexPolyFilled(shaft, 4, c);
        list_->AddTriangleFilled(im(toWindow(e, {0.5f, 0.12f})), im(toWindow(e, {0.94f, 0.5f})),
                                 im(toWindow(e, {0.5f, 0.88f})), c);
    } else if (shape == "lock") {
        ImVec2 body[4] = {im(toWindow(e, {0.18f, 0.06f})), im(toWindow(e, {0.82f, 0.06f})),
                          im(toWindow(e, {0.82f, 0.56f})), im(toWindow(e, {0.18f, 0.56f}))};
        list_->AddConvexPolyFilled(body, 4, c);
        // Half an ellipse from (0.72, 0.56) over the top at (0.5, 0.88) to (0.28, 0.56). Both ends
        // rest on the body's upper edge, so the line is left open.
        std::vector<ImVec2> shackle;
        for (int i = 0; i <= 16; ++i) {
            float a = kPi * static_cast<float>(i) / 16;
            shackle.push_back(im(toWindow(e, {0.5f + 0.22f * std::cos(a), 0.56f + 0.32f * std::sin(a)})));
        }
        list_->AddPolyline(shackle.data(), static_cast<int>(shackle.size()), c, 0,
                           std::max(1.5f, e.canvasSize().x * canvas_.scale * 0.1f));
        list_->AddCircleFilled(im(toWindow(e, {0.5f, 0.32f})), e.canvasSize().x * canvas_.scale * 0.07f,
                               colourOf(glm::vec4(glm::vec3(colour) * 0.35f, colour.a)));
    } else {
        // A shape this build does not know is drawn as the plain rect.
        ImVec2 quad[4] = {im(toWindow(e, {0, 0})), im(toWindow(e, {1, 0})), im(toWindow(e, {1, 1})),
                          im(toWindow(e, {0, 1}))};
        list_->AddConvexPolyFilled(quad, 4, c);
    }
}

void UiPainter::drawWheel(const UiElement& e, glm::vec4 colour) {
    // The wheel turns clockwise for a positive (rightward) angle.
    float turn = -glm::radians(e.wheel->angle);
    ImU32 c = colourOf(colour);
    // A stroke of 0.09 of the width around a radius of 0.44 reaches about 0.485, which keeps the
    // rim inside the element.
    float thickness = std::max(2.0f, e.canvasSize().x * canvas_.scale * 0.09f);
    std::vector<ImVec2> rim;
    for (int i = 0; i < 48; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / 48;
        rim.push_back(im(toWindow(e, glm::vec2(0.5f) + 0.44f * glm::vec2(std::cos(a), std::sin(a)))));
    }
    list_->AddPolyline(rim.data(), static_cast<int>(rim.size()), c, ImDrawFlags_Closed, thickness);
    ImVec2 hub = im(toWindow(e, glm::vec2(0.5f)));
    // Three spokes a third of a turn apart; the first points at the mark on the rim.
    for (float spoke : {kPi / 2, kPi / 2 + 2 * kPi / 3, kPi / 2 + 4 * kPi / 3}) {
        float a = spoke + turn;
        list_->AddLine(hub, im(toWindow(e, glm::vec2(0.5f) + 0.44f * glm::vec2(std::cos(a), std::sin(a)))), c,
                       thickness * 0.8f);
    }
    list_->AddCircleFilled(hub, e.canvasSize().x * canvas_.scale * 0.12f, c);
    // A mark at the top of the rim shows how far the wheel is turned, and an arc along the rim from the
    // top to the mark shows which way: three quarters of a turn to the right would otherwise look like a
    // quarter turn to the left.
    glm::vec4 markColour(0.95f, 0.3f, 0.2f, colour.a);
    // Uses the rim's density of 48 steps a turn, so a quarter turn gets about 14 points. The extra
    // 2 keeps the divisor arcPoints - 1 at 1 or more.
    int arcPoints = static_cast<int>(std::abs(turn) / (2 * kPi) * 48) + 2;
    if (std::abs(turn) > glm::radians(2.0f)) {
        std::vector<ImVec2> arc;
        for (int i = 0; i < arcPoints; ++i) {
            float a = kPi / 2 + turn * static_cast<float>(i) / static_cast<float>(arcPoints - 1);
            arc.push_back(im(toWindow(e, glm::vec2(0.5f) + 0.44f * glm::vec2(std::cos(a), std::sin(a)))));
        }
        list_->AddPolyline(arc.data(), static_cast<int>(arc.size()), colourOf(markColour), ImDrawFlags_None,
                           thickness * 0.5f);
    }
    // An angle of 90 makes turn a negative quarter circle, which brings the mark from the top to
    // the right.
    float top = kPi / 2 + turn;
    list_->AddCircleFilled(im(toWindow(e, glm::vec2(0.5f) + 0.44f * glm::vec2(std::cos(top), std::sin(top)))),
                           thickness * 0.7f, colourOf(markColour));
}

void UiPainter::drawField(const UiElement& e, const UiState& state, bool dimmed) {
    glm::vec2 size = e.canvasSize();
    glm::vec2 centre = e.centre();
    glm::vec2 min = centre - size * 0.5f, max = centre + size * 0.5f;
    bool editing = state.editing == e.object;
    glm::vec4 dim = dimmed || !e.field->interactable ? kDisabled : glm::vec4(1.0f);
    // An element with an image already has its background, painted by drawElement before this
    // call.
    if (!e.image) fillRect(min, max, glm::vec4(0.97f, 0.97f, 0.97f, 1.0f) * dim, 4.0f);
    if (editing) outlineRect(min, max, glm::vec4(0.2f, 0.55f, 0.95f, 1.0f), 2.0f);
    const std::string& shown = editing ? state.editText : e.field->text;
    float fontSize = std::clamp(size.y * 0.5f, 10.0f, 48.0f);
    float pad = std::min(12.0f, size.x * 0.05f);
    glm::vec2 textMin(min.x + pad, min.y);
    // Shows the caret for the first 0.55 of each second: at 2.3 it is visible, at 2.7 hidden.
    if (editing && std::fmod(state.time, 1.0) < 0.55) {
        // The caret sits after the text before it, measured in the font that draws the field.
        float pixels = fontSize * canvas_.scale;
        ImFont* font = fonts_.forSize(pixels);
        // Limits the offset to the text, so that measuring does not run past the string's end.
        std::size_t caret = std::min(state.caret, shown.size());
        float before = font->CalcTextSizeA(pixels, FLT_MAX, 0.0f, shown.c_str(), shown.c_str() + caret).x;
        glm::vec2 left = canvas_.toWindow({textMin.x, centre.y});
        float x = std::round(left.x + before) + 1.0f;
        // The text is centred vertically in the field, so the caret extends equally above and
        // below that centre line, 1.1 times the font size in all.
        list_->AddLine(ImVec2(x, left.y - pixels * 0.55f), ImVec2(x, left.y + pixels * 0.55f),
                       colourOf({0.1f, 0.1f, 0.1f, 1.0f}), std::max(1.0f, canvas_.scale * 2.0f));
    }
}

}  // namespace engine::window
