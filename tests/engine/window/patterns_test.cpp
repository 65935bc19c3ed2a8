/*
 * Checks the pictures generated for named texture patterns: how often they repeat over a surface,
 * and which of two colours shows at chosen pixels. Each test builds a red texture with blue
 * pattern colour, turns it into a picture and samples that. No window or scene is needed, since
 * the pixels are read straight from memory.
 */
#if BUSLINE_HAS_WINDOW
#include "engine/window/patterns.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/assets.h"

namespace {

using engine::window::makePatternPicture;
using engine::window::Picture;

std::unique_ptr<engine::Texture> texture(const std::string& pattern, float scale) {
    auto t = std::make_unique<engine::Texture>();
    auto& tex = *t;
    tex.color = {1, 0, 0, 1};
    tex.patternColor = {0, 0, 1, 1};
    tex.pattern = pattern;
    tex.patternScale = scale;
    return t;
}

// The limits leave a gap between the two colours, so an even blend such as (0.5, 0, 0.5) counts as
// neither base nor ink.
bool isBase(glm::vec4 c) {
    return c.r > 0.8f && c.b < 0.2f;
}
bool isInk(glm::vec4 c) {
    return c.b > 0.8f && c.r < 0.2f;
}

// Stripes and road apply the scale along the second axis only, so 6 gives {1, 6}; the empty
// pattern ignores it and stays at {1, 1}.
TEST(Patterns, EachPatternRepeatsAsItsScaleSays) {
    struct Case {
        const char* pattern;
        glm::vec2 repeat;
    };
    for (Case c :
         {Case{"stripes", {1, 6}}, Case{"road", {1, 6}}, Case{"checker", {6, 6}}, Case{"bricks", {6, 6}},
          Case{"grass", {6, 6}}, Case{"windows", {6, 6}}, Case{"", {1, 1}}}) {
        // The texture dies at the end of this statement, so the picture must not refer back to it.
        Picture p = makePatternPicture(*texture(c.pattern, 6));
        EXPECT_EQ(p.repeat, c.repeat) << c.pattern;
        EXPECT_EQ(p.rgba.size(), static_cast<std::size_t>(p.width) * p.height * 4) << c.pattern;
        EXPECT_TRUE(engine::window::isKnownPattern(c.pattern)) << c.pattern;
    }
}

TEST(Patterns, StripesAreTheColourAboveThePatternColour) {
    Picture p = makePatternPicture(*texture("stripes", 3));
    EXPECT_TRUE(isBase(p.pixel(0, 1)));
    EXPECT_TRUE(isInk(p.pixel(0, p.height - 2)));
}

TEST(Patterns, RoadHasEdgeLinesAndADashedCentreLine) {
    Picture p = makePatternPicture(*texture("road", 10));
    int mid = p.width / 2;
    EXPECT_TRUE(isBase(p.pixel(p.width / 4, 10))) << "asphalt between the lines";
    // Positions are fractions of the width, so the check does not depend on the picture's
    // resolution.
    EXPECT_TRUE(isInk(p.pixel(static_cast<int>(p.width * 0.04f), 10))) << "left edge line";
    EXPECT_TRUE(isInk(p.pixel(static_cast<int>(p.width * 0.96f), 10))) << "right edge line";
    // One picture holds one dash period: a quarter of the way down is painted, three quarters down
    // is bare.
    EXPECT_TRUE(isInk(p.pixel(mid, p.height / 4))) << "a dash of the centre line";
    EXPECT_TRUE(isBase(p.pixel(mid, p.height * 3 / 4))) << "the gap between dashes";
}

TEST(Patterns, FlatColourUnknownPatternAndTinyScale) {
    Picture flat = makePatternPicture(*texture("", 1));
    ASSERT_EQ(flat.width, 1);
    EXPECT_TRUE(isBase(flat.pixel(0, 0)));

    EXPECT_FALSE(engine::window::isKnownPattern("plaid"));
    // An unknown name falls back to the same single base-coloured pixel as no pattern, even with a
    // scale of 4.
    Picture unknown = makePatternPicture(*texture("plaid", 4));
    EXPECT_EQ(unknown.width, 1);
    EXPECT_TRUE(isBase(unknown.pixel(0, 0)));

    // A scale below one still covers the surface once, never a fraction of a period.
    EXPECT_EQ(makePatternPicture(*texture("checker", 0)).repeat, glm::vec2(1, 1));
}

}  // namespace
#endif
