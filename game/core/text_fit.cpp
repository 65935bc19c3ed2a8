/*
 * Breaks the text into characters first and measures afterwards, so a cut falls between characters
 * and never inside a multi-byte sequence. The width is an estimate from the character count and
 * font size, not a measurement of glyphs.
 */
#include "game/core/text_fit.h"

#include <vector>

#include "engine/core/scene_object.h"
#include "engine/ui/ui.h"

namespace game {

namespace {

// Splits UTF-8 into displayable characters: each valid sequence stays as it is, control characters
// become a space and every byte of a broken sequence becomes '?'.
std::vector<std::string> displayCharacters(std::string_view text) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte give the sequence length; 0 marks a byte that cannot
        // start one, such as a stray continuation byte.
        std::size_t length = lead < 0x80           ? 1
                             : (lead >> 5) == 0x6  ? 2
                             : (lead >> 4) == 0xE  ? 3
                             : (lead >> 3) == 0x1E ? 4
                                                   : 0;
        bool valid = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k)
            valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (!valid) {
            out.emplace_back("?");
            // Only one byte is skipped, so a valid character right after the broken byte is still
            // recognised.
            ++i;
            continue;
        }
        if (length == 1 && (lead < 0x20 || lead == 0x7F))
            out.emplace_back(" ");
        else
            out.emplace_back(text.substr(i, length));
        i += length;
    }
    return out;
}

}  // namespace

std::string fitText(std::string_view text, float fontSize, float width) {
    std::vector<std::string> chars = displayCharacters(text);
    std::size_t fits = chars.size();
    if (width > 0 && fontSize > 0) {
        float advance = fontSize * kAverageGlyphAdvance;
        // At font size 20 an advance is about 11, so a width of 100 holds 9 characters; a text of
        // 12 keeps 6 and gets the dots. With a capacity of 3 or less only the dots remain.
        auto capacity = static_cast<std::size_t>(width / advance);
        if (chars.size() > capacity) {
            // Room for the characters that fit and the three dots.
            fits = capacity > 3 ? capacity - 3 : 0;
        }
    }
    std::string out;
    for (std::size_t i = 0; i < fits; ++i)
        out += chars[i];
    if (fits < chars.size()) out += "...";
    return out;
}

void showPlainText(engine::Text& label, std::string_view text) {
    float width = 0;
    // For a stretched rect the width stays 0, which leaves the text uncut.
    if (auto* rect = label.object().getComponent<engine::RectPlacement>(); rect && !rect->stretch)
        width = rect->size.x;
    label.text = fitText(text, label.fontSize, width);
}

}  // namespace game
