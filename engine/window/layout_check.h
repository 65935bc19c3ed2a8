// Checks a laid-out UI the way a player meets it, for the layout test over every scene and panel state:
//   reach     every button, held button, steering wheel and input field takes a press at its centre
//             (nothing drawn above it catches the press first), and no image drawn above it covers
//             any part of it
//   fit       every text the painter draws fits its rect at its size (no line wider, no more lines
//             than the rect is high)
//   covered   no image drawn after a text lies over its ink
//   contrast  every text reaches 4.5:1 against what is drawn behind it; where the UI behind it is not
//             opaque the 3D picture shows through, so both a black and a white world are tried
//   banners   nothing the player reads or presses lies under a banner's rectangle
// Each problem names the object path. Texts and controls inside a button that is not interactable are
// dimmed on purpose and are not held to the contrast rule.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/screen.h"
#include "engine/window/ui_layout.h"

namespace engine::window {

class Fonts;

struct LayoutProblem {
    std::string path;
    std::string what;
};

struct LayoutCheck {
    const Screen& screen;       // the UI and banners on screen, and the one hit test a press goes by
    const CanvasScale& canvas;  // the window's scale, which sets the texts' sizes in pixels
    const Fonts& fonts;
    std::vector<CanvasRect> banners;  // further banner places to keep free (the screen's own count too)
    // Only the elements at or below this object are held to the rules (all, when null); the rest of the
    // screen still counts as what is drawn above or behind them.
    const SceneObject* within = nullptr;
};

std::vector<LayoutProblem> checkLayout(const LayoutCheck& check);

inline constexpr float kMinimumContrast = 4.5f;

}  // namespace engine::window
