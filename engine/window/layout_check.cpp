#include "engine/window/layout_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/assets.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui.h"
#include "engine/window/ui_painter.h"

namespace engine::window {

namespace {

constexpr float kFitTolerance = 1.02f;  // a line may touch its rect's edge

bool isWithin(const SceneObject* o, const SceneObject* root) {
    if (!root) return true;
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

std::string number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

struct Bounds {
    glm::vec2 min, max;
};

Bounds boundsOf(const UiElement& e) {
    Bounds b{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (glm::vec2 c : e.corners()) {
        b.min = glm::min(b.min, c);
        b.max = glm::max(b.max, c);
    }
    return b;
}

bool overlaps(const Bounds& b, const CanvasRect& r) {
    // Touching edges is not overlapping.
    return b.min.x < r.max.x - 0.5f && b.max.x > r.min.x + 0.5f && b.min.y < r.max.y - 0.5f &&
           b.max.y > r.min.y + 0.5f;
}

// A button without bindings is a blocker (a cover that keeps presses from the screen under it), not a
// control.
bool isControl(const UiElement& e) {
    if (e.field || e.wheel || e.hold) return true;
    return e.button &&
           (!e.button->onClick.empty() || !e.button->onPress.empty() || !e.button->onRelease.empty());
}

bool pressable(const UiElement& e) {
    return isControl(e) && !e.insideDisabledButton && (!e.button || e.button->interactable);
}

// Something the player reads or presses.
bool needed(const UiElement& e, const std::vector<DrawnText>& texts) {
    if (isControl(e) || e.map) return true;
    return std::any_of(texts.begin(), texts.end(), [](const DrawnText& t) { return !t.text.empty(); });
}

// The colour the UI leaves at a canvas point before element `upTo` draws its texts: every image drawn
// so far that covers the point, blended over the given world colour. A patterned texture is taken at
// its base colour or, with `patternSide`, at its pattern's colour.
glm::vec3 backgroundAt(const UiLayout& layout, int upTo, glm::vec2 p, glm::vec3 world, bool patternSide) {
    glm::vec3 c = world;
    const auto& elements = layout.elements();
    UiState none;
    for (int i = 0; i <= upTo; ++i) {
        const UiElement& e = elements[static_cast<std::size_t>(i)];
        if (!e.contains(p)) continue;
        if (e.image) {
            glm::vec4 ic = imageColour(e, none);
            const Sprite* sprite = e.image->sprite.get();
            if (const Texture* t = sprite ? sprite->texture.get() : nullptr)
                ic *= patternSide && !t->pattern.empty() ? t->patternColor : t->color;
            c = glm::mix(c, glm::vec3(ic), std::clamp(ic.a, 0.0f, 1.0f));
        }
        if (e.field && !e.image) c = glm::vec3(0.97f);
    }
    return c;
}

// A press at the middle of a control must reach it: not an element drawn above it, not a banner.
void checkReach(const Screen& screen, int index, std::vector<LayoutProblem>& out) {
    const UiElement& e = screen.layout().elements()[static_cast<std::size_t>(index)];
    Screen::Receiver r = screen.at(e.centre());
    if (r.kind == Screen::Receiver::Kind::Element && r.handler == index) return;
    out.push_back({e.object->path(), "a press at its centre reaches " + screen.describe(r) + ", not it"});
}

// The first image drawn after the element `index` that `covers` says lies over it. The element's own
// parts, a stretched image over its parent (a state of that parent on purpose, such as a card marked as
// claimed) and clear images (they only catch presses) never count.
template <class Covers>
const UiElement* imageDrawnOver(const UiLayout& layout, int index, Covers covers) {
    const auto& elements = layout.elements();
    const UiElement& e = elements[static_cast<std::size_t>(index)];
    UiState none;
    for (std::size_t j = static_cast<std::size_t>(index) + 1; j < elements.size(); ++j) {
        const UiElement& above = elements[j];
        if (!above.image || isWithin(above.object, e.object)) continue;
        const auto* placement = above.object->getComponent<RectPlacement>();
        if ((placement && placement->stretch) || imageColour(above, none).a < 0.05f) continue;
        if (covers(above)) return &above;
    }
    return nullptr;
}

// An image drawn over part of a control hides what the player aims at, even where its centre still takes
// the press.
void checkUncovered(const Screen& screen, int index, std::vector<LayoutProblem>& out) {
    const UiElement& e = screen.layout().elements()[static_cast<std::size_t>(index)];
    auto c = e.corners();
    auto overPart = [&](const UiElement& above) {
        for (float u : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f})
            for (float v : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f})
                if (above.contains(c[0] + u * (c[1] - c[0]) + v * (c[3] - c[0]))) return true;
        return false;
    };
    if (const UiElement* above = imageDrawnOver(screen.layout(), index, overPart))
        out.push_back({e.object->path(), "is partly covered by " + above->object->path()});
}

// The drawn box a text sits on: its own element's image, or the nearest image around it that is not a
// full-screen backdrop; -1 when the text stands on its own.
int boxOf(const UiLayout& layout, int index, glm::vec2 canvasSize) {
    for (int i = index; i >= 0; i = layout.elements()[static_cast<std::size_t>(i)].parent) {
        const UiElement& e = layout.elements()[static_cast<std::size_t>(i)];
        if (!e.image || e.parent < 0) continue;
        glm::vec2 size = e.canvasSize();
        if (size.x >= canvasSize.x - 1 && size.y >= canvasSize.y - 1) return -1;
        return i;
    }
    return -1;
}

// Where a text's lines are drawn, in canvas units (aligned in its rect, centred in its height).
Bounds inkBounds(const LayoutCheck& check, const DrawnText& t, const TextBlock& block) {
    float scale = check.canvas.scale;
    float width = block.widest() / scale, height = block.height() / scale;
    glm::vec2 centre = (t.min + t.max) * 0.5f;
    float left = t.align == "left" ? t.min.x : t.align == "right" ? t.max.x - width : centre.x - width * 0.5f;
    return {{left, centre.y - height * 0.5f}, {left + width, centre.y + height * 0.5f}};
}

// The ink must also stay on the box it is drawn on: a label wider than its card runs over its edges.
void checkInkOnItsBox(const LayoutCheck& check, int index, const DrawnText& t, const TextBlock& block,
                      std::vector<LayoutProblem>& out) {
    int drawnOn = boxOf(check.screen.layout(), index, check.canvas.size);
    if (drawnOn < 0) return;
    const UiElement& card = check.screen.layout().elements()[static_cast<std::size_t>(drawnOn)];
    Bounds b = boundsOf(card);
    Bounds ink = inkBounds(check, t, block);
    bool inside = ink.min.x >= b.min.x - 1 && ink.max.x <= b.max.x + 1 && ink.min.y >= b.min.y - 1 &&
                  ink.max.y <= b.max.y + 1;
    if (!inside)
        out.push_back({check.screen.layout().elements()[static_cast<std::size_t>(index)].object->path(),
                       "\"" + t.text + "\" runs over the edge of " + card.object->path()});
}

// An image drawn after a text, over its ink, hides it: a badge over a number, a box over a caption.
// Dimmed texts of a disabled button may lie under its lock.
void checkCovered(const LayoutCheck& check, int index, const DrawnText& t, const TextBlock& block,
                  std::vector<LayoutProblem>& out) {
    const UiElement& e = check.screen.layout().elements()[static_cast<std::size_t>(index)];
    if (e.insideDisabledButton) return;
    Bounds ink = inkBounds(check, t, block);
    // Points over the ink, inset from its edges: a turned image (a needle) is tested by its true shape.
    auto overInk = [&](const UiElement& above) {
        for (float u : {0.05f, 0.3f, 0.5f, 0.7f, 0.95f})
            for (float v : {0.15f, 0.5f, 0.85f})
                if (above.contains(ink.min + glm::vec2(u, v) * (ink.max - ink.min))) return true;
        return false;
    };
    if (const UiElement* above = imageDrawnOver(check.screen.layout(), index, overInk))
        out.push_back({e.object->path(), "\"" + t.text + "\" is covered by " + above->object->path()});
}

void checkText(const LayoutCheck& check, int index, const DrawnText& t, std::vector<LayoutProblem>& out) {
    const UiElement& e = check.screen.layout().elements()[static_cast<std::size_t>(index)];
    float scale = check.canvas.scale;
    glm::vec2 box = (t.max - t.min) * scale;
    TextBlock block = layOutText(check.fonts, t.text, t.size * scale, box.x, t.wrap);
    std::string quoted = "\"" + t.text + "\"";
    if (block.widest() > box.x * kFitTolerance)
        out.push_back({e.object->path(), quoted + " is " + number(block.widest() / scale) +
                                             " wide in a box of " + number(box.x / scale)});
    if (block.height() > box.y * kFitTolerance)
        out.push_back({e.object->path(), quoted + " needs " + number(block.height() / scale) +
                                             " of height in a box of " + number(box.y / scale)});
    checkInkOnItsBox(check, index, t, block, out);
    checkCovered(check, index, t, block, out);
    if (e.insideDisabledButton || t.colour.a <= 0.0f) return;
    // The worst of a few points where the ink is, over a black and a white world.
    Bounds ink = inkBounds(check, t, block);
    float worst = 1e9f;
    for (glm::vec2 u : {glm::vec2(0.5f), glm::vec2(0.2f, 0.3f), glm::vec2(0.8f, 0.3f), glm::vec2(0.2f, 0.7f),
                        glm::vec2(0.8f, 0.7f)}) {
        glm::vec2 p = ink.min + u * (ink.max - ink.min);
        for (glm::vec3 world : {glm::vec3(0.0f), glm::vec3(1.0f)})
            for (bool patternSide : {false, true}) {
                glm::vec3 behind = backgroundAt(check.screen.layout(), index, p, world, patternSide);
                glm::vec3 ink = glm::mix(behind, glm::vec3(t.colour), std::clamp(t.colour.a, 0.0f, 1.0f));
                worst = std::min(worst, contrastRatio(ink, behind));
            }
    }
    if (worst < kMinimumContrast)
        out.push_back({e.object->path(),
                       quoted + " has a contrast of " + number(worst) + ":1 against what is behind it"});
}

}  // namespace

std::vector<LayoutProblem> checkLayout(const LayoutCheck& check) {
    std::vector<LayoutProblem> out;
    const auto& elements = check.screen.layout().elements();
    UiState none;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const UiElement& e = elements[i];
        if (e.parent < 0 || !isWithin(e.object, check.within)) continue;
        int index = static_cast<int>(i);
        std::vector<DrawnText> texts = textsOf(e, none);
        if (pressable(e)) {
            checkReach(check.screen, index, out);
            checkUncovered(check.screen, index, out);
        }
        for (const DrawnText& t : texts)
            if (!t.text.empty()) checkText(check, index, t, out);
        if (!needed(e, texts)) continue;
        Bounds b = boundsOf(e);
        if (b.min.x < -0.5f || b.min.y < -0.5f || b.max.x > check.canvas.size.x + 0.5f ||
            b.max.y > check.canvas.size.y + 0.5f)
            out.push_back({e.object->path(), "lies partly outside the screen"});
        std::vector<CanvasRect> banners = check.banners;
        banners.insert(banners.end(), check.screen.banners().begin(), check.screen.banners().end());
        for (const CanvasRect& banner : banners)
            if (overlaps(b, banner)) {
                out.push_back({e.object->path(), "lies under a banner"});
                break;
            }
    }
    return out;
}

}  // namespace engine::window
