// Player-typed text shown in a UI text: made plain (control characters become spaces, broken UTF-8
// becomes '?') and cut with "..." so that it fits the width of its text field.
#pragma once

#include <string>
#include <string_view>

namespace engine {
class Text;
}

namespace game {

// The estimated advance of one character, as a share of the font size (the menus' font is close to
// this on average; wide glyphs are offset by narrow ones).
inline constexpr float kAverageGlyphAdvance = 0.55f;

// `text` made safe to draw and cut to at most `width` reference pixels at `fontSize`. A width of 0 or
// less means no limit.
std::string fitText(std::string_view text, float fontSize, float width);

// Puts `text` into `label`, cut to the width of the label's rect placement (no cut when it has none).
void showPlainText(engine::Text& label, std::string_view text);

}  // namespace game
