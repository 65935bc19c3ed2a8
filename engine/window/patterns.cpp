#include "engine/window/patterns.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "engine/core/assets.h"

namespace engine::window {

namespace {

constexpr int kPeriod = 64;       // pixels of one period of the small patterns
constexpr int kRoadPeriod = 256;  // the road needs room for thin lines

// A small, stable noise in 0..1 so that asphalt and grass do not look like flat paint.
float noise(int x, int y) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

std::uint8_t channel(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Fills a picture by asking `shade` for the colour of each pixel centre (u, v in 0..1 of one period).
Picture paint(int width, int height, glm::vec2 repeat,
              const std::function<glm::vec4(float, float, int, int)>& shade) {
    Picture p;
    p.width = width;
    p.height = height;
    p.repeat = repeat;
    p.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            glm::vec4 c = shade((x + 0.5f) / width, (y + 0.5f) / height, x, y);
            std::uint8_t* out = &p.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            out[0] = channel(c.r);
            out[1] = channel(c.g);
            out[2] = channel(c.b);
            out[3] = channel(c.a);
        }
    return p;
}

glm::vec4 speckle(const glm::vec4& c, float amount, int x, int y) {
    float n = (noise(x, y) - 0.5f) * amount;
    return {c.r + n, c.g + n, c.b + n, c.a};
}

Picture stripes(const Texture& t, float n) {
    // Two bands per period: the colour on top, the pattern colour below.
    return paint(4, kPeriod, {1.0f, n},
                 [&](float, float v, int, int) { return v < 0.5f ? t.color : t.patternColor; });
}

Picture checker(const Texture& t, float n) {
    return paint(kPeriod, kPeriod, {n, n}, [&](float u, float v, int, int) {
        return (u < 0.5f) == (v < 0.5f) ? t.color : t.patternColor;
    });
}

// Asphalt with solid edge lines and a dashed centre line; the road runs along v.
Picture road(const Texture& t, float n) {
    return paint(kRoadPeriod, kRoadPeriod, {1.0f, n}, [&](float u, float v, int x, int y) {
        bool edge = (u > 0.03f && u < 0.055f) || (u > 0.945f && u < 0.97f);
        bool centre = u > 0.488f && u < 0.512f && v < 0.5f;
        return edge || centre ? t.patternColor : speckle(t.color, 0.05f, x, y);
    });
}

// Two courses of bricks per period, the second shifted by half a brick; the pattern colour is mortar.
Picture bricks(const Texture& t, float n) {
    return paint(kPeriod, kPeriod, {n, n}, [&](float u, float v, int x, int y) {
        float row = v < 0.5f ? v * 2.0f : (v - 0.5f) * 2.0f;
        float col = v < 0.5f ? u : std::fmod(u + 0.25f, 1.0f);
        col = std::fmod(col * 2.0f, 1.0f);
        bool mortar = row < 0.12f || col < 0.06f;
        return mortar ? t.patternColor : speckle(t.color, 0.06f, x, y);
    });
}

// Grass: the colour with blades of the pattern colour scattered through it.
Picture grass(const Texture& t, float n) {
    return paint(kPeriod, kPeriod, {n, n}, [&](float, float, int x, int y) {
        float blade = noise(x / 2, y / 3);
        glm::vec4 c = blade > 0.7f ? t.patternColor : t.color;
        return speckle(c, 0.08f, x, y);
    });
}

// A facade: one window (the pattern colour) per period, with wall around it.
Picture windows(const Texture& t, float n) {
    return paint(kPeriod, kPeriod, {n, n}, [&](float u, float v, int, int) {
        bool glass = u > 0.2f && u < 0.8f && v > 0.22f && v < 0.78f;
        return glass ? t.patternColor : t.color;
    });
}

using Maker = Picture (*)(const Texture&, float);
struct PatternEntry {
    const char* name;
    Maker make;
};
constexpr std::array<PatternEntry, 6> kPatterns = {{{"stripes", stripes},
                                                    {"checker", checker},
                                                    {"road", road},
                                                    {"bricks", bricks},
                                                    {"grass", grass},
                                                    {"windows", windows}}};

}  // namespace

glm::vec4 Picture::pixel(int x, int y) const {
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool isKnownPattern(const std::string& pattern) {
    if (pattern.empty()) return true;
    return std::any_of(kPatterns.begin(), kPatterns.end(),
                       [&](const PatternEntry& e) { return pattern == e.name; });
}

Picture makePatternPicture(const Texture& texture) {
    float n = std::max(1.0f, texture.patternScale);
    for (const auto& e : kPatterns)
        if (texture.pattern == e.name) return e.make(texture, n);
    return paint(1, 1, {1.0f, 1.0f}, [&](float, float, int, int) { return texture.color; });
}

}  // namespace engine::window
