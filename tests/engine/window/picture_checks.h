// Checks of a rendered picture against the scene it shows: where the main camera projects a point, what a
// ray from the camera meets first (and that thing's colour, from its material and texture pattern), and
// which flat-coloured UI images can be seen where the layout puts them.
#pragma once

#if BUSLINE_HAS_WINDOW

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat4x4.hpp>

#include "engine/ads/ad_network.h"
#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "engine/window/ad_overlay.h"
#include "engine/window/meshes.h"
#include "engine/window/models.h"
#include "engine/window/patterns.h"
#include "engine/window/scene_renderer.h"
#include "engine/window/ui_layout.h"

namespace test::window {

// Chromaticity: the colour with its brightness divided out, so lighting does not change it much.
inline glm::vec3 chroma(glm::vec4 c) {
    float sum = std::max(1e-4f, c.r + c.g + c.b);
    return glm::vec3(c) / sum;
}
inline float luminance(glm::vec4 c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

struct View {
    glm::mat4 viewProjection;
    glm::mat4 inverse;
    glm::vec3 eye;
    glm::vec2 size;
    float farClip;
};

inline std::optional<View> mainView(const engine::World& world, glm::vec2 windowSize) {
    engine::Camera* camera = engine::window::planCameras(world).main;
    if (!camera) return std::nullopt;
    View v;
    v.viewProjection = engine::window::projectionMatrix(*camera, windowSize.x / windowSize.y) *
                       engine::window::viewMatrix(*camera);
    v.inverse = glm::inverse(v.viewProjection);
    v.eye = camera->object().transform().position();
    v.size = windowSize;
    v.farClip = camera->farClip;
    return v;
}

// A world point in window pixels from the top left; none when it is behind the camera or off screen.
inline std::optional<glm::vec2> project(const View& v, glm::vec3 p) {
    glm::vec4 clip = v.viewProjection * glm::vec4(p, 1.0f);
    if (clip.w <= 0) return std::nullopt;
    glm::vec3 ndc = glm::vec3(clip) / clip.w;
    if (std::abs(ndc.x) > 1 || std::abs(ndc.y) > 1) return std::nullopt;
    return glm::vec2((ndc.x + 1) * 0.5f * v.size.x, (1 - ndc.y) * 0.5f * v.size.y);
}

struct RayHit {
    const engine::MeshRenderer* mesh = nullptr;
    float distance = 0;  // world units
    glm::vec3 local;     // on the unit shape
    glm::vec3 world;
    std::optional<glm::vec4> vertexColour;  // a model's: the colour of the triangle met (see models.h)
};

// A model of the content, read once per file (empty when it cannot be read).
inline const engine::window::ModelData& modelData(const engine::Model& m) {
    static std::map<std::string, engine::window::ModelData> known;
    auto it = known.find(m.file);
    if (it == known.end()) {
        std::string error;
        auto data =
            engine::window::loadModel(std::filesystem::path(BUSLINE_CONTENT_DIR) / "models" / m.file, error);
        it = known.emplace(m.file, data ? std::move(*data) : engine::window::ModelData{}).first;
    }
    return it->second;
}

// Where a ray (in the model's own coordinates) first meets one of its triangles: distance along the ray
// and the triangle's first vertex colour.
inline std::optional<std::pair<float, glm::vec4>> meetTriangles(const engine::window::ModelData& m,
                                                                glm::vec3 o, glm::vec3 d) {
    std::optional<std::pair<float, glm::vec4>> best;
    // Not near the box around the model: no triangle to meet.
    float lo = -1e30f, hi = 1e30f;
    for (int k = 0; k < 3; ++k) {
        if (std::abs(d[k]) < 1e-12f) {
            if (o[k] < m.min[k] - 1e-3f || o[k] > m.max[k] + 1e-3f) return best;
            continue;
        }
        float t0 = (m.min[k] - 1e-3f - o[k]) / d[k], t1 = (m.max[k] + 1e-3f - o[k]) / d[k];
        lo = std::max(lo, std::min(t0, t1));
        hi = std::min(hi, std::max(t0, t1));
    }
    if (lo > hi || hi < 0) return best;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const auto& a = m.vertices[m.indices[i]];
        glm::vec3 e1 = m.vertices[m.indices[i + 1]].position - a.position;
        glm::vec3 e2 = m.vertices[m.indices[i + 2]].position - a.position;
        glm::vec3 p = glm::cross(d, e2);
        float det = glm::dot(e1, p);
        if (std::abs(det) < 1e-12f) continue;
        glm::vec3 s = o - a.position;
        float u = glm::dot(s, p) / det;
        if (u < 0 || u > 1) continue;
        glm::vec3 q = glm::cross(s, e1);
        float w = glm::dot(d, q) / det;
        if (w < 0 || u + w > 1) continue;
        float t = glm::dot(e2, q) / det;
        if (t > 1e-5f && (!best || t < best->first)) best = std::pair(t, a.colour);
    }
    return best;
}

// The first mesh a ray through a window pixel meets.
inline std::optional<RayHit> castRay(const engine::World& world, const View& v, glm::vec2 pixel) {
    glm::vec2 ndc(pixel.x / v.size.x * 2 - 1, 1 - pixel.y / v.size.y * 2);
    glm::vec4 far = v.inverse * glm::vec4(ndc, 1, 1);
    glm::vec3 dir = glm::normalize(glm::vec3(far) / far.w - v.eye);
    std::optional<RayHit> best;
    for (auto* r : world.findComponents<engine::MeshRenderer>()) {
        if (!r->isEnabled()) continue;
        glm::mat4 model =
            r->object().transform().worldMatrix() *
            glm::scale(glm::mat4(1.0f),
                       r->model.get() ? r->size : engine::window::shapeScale(r->shape, r->size));
        glm::mat4 inv = glm::inverse(model);
        glm::vec3 o = glm::vec3(inv * glm::vec4(v.eye, 1)), d = glm::vec3(inv * glm::vec4(dir, 0));
        float t = -1;
        using Shape = engine::MeshRenderer::Shape;
        std::optional<glm::vec4> vertexColour;
        if (r->model.get()) {
            // A model is met where its triangles are.
            if (auto met = meetTriangles(modelData(*r->model.get()), o, d)) {
                t = met->first;
                vertexColour = met->second;
            }
        } else if (r->shape == Shape::Plane) {
            if (std::abs(d.y) > 1e-7f) {
                float s = -o.y / d.y;
                glm::vec3 p = o + d * s;
                if (s > 0 && std::abs(p.x) <= 0.5f && std::abs(p.z) <= 0.5f) t = s;
            }
        } else if (r->shape == Shape::Sphere) {
            float b = glm::dot(o, d), a = glm::dot(d, d), c = glm::dot(o, o) - 0.25f;
            float disc = b * b - a * c;
            if (disc >= 0) t = (-b - std::sqrt(disc)) / a;
        } else {
            // Boxes by their slabs; cylinders as the box around them, then checked against the round side.
            float lo = -1e30f, hi = 1e30f;
            for (int k = 0; k < 3; ++k) {
                if (std::abs(d[k]) < 1e-9f) {
                    if (std::abs(o[k]) > 0.5f) lo = 1e30f;
                    continue;
                }
                float t0 = (-0.5f - o[k]) / d[k], t1 = (0.5f - o[k]) / d[k];
                lo = std::max(lo, std::min(t0, t1));
                hi = std::min(hi, std::max(t0, t1));
            }
            if (lo <= hi && lo > 0) t = lo;
            if (t > 0 && r->shape == Shape::Cylinder) {
                glm::vec3 p = o + d * t;
                if (p.x * p.x + p.z * p.z > 0.25f) t = -1;  // a corner of the box: not worth judging
            }
        }
        if (t <= 0) continue;
        glm::vec3 local = o + d * t;
        glm::vec3 at = glm::vec3(model * glm::vec4(local, 1));
        float distance = glm::distance(at, v.eye);
        if (!best || distance < best->distance) best = RayHit{r, distance, local, at, vertexColour};
    }
    return best;
}

// The texel of a pattern picture at surface coordinates, if the texels around it are the same colour
// (near a line or an edge, filtering blends them and no single colour is expected).
inline std::optional<glm::vec4> steadyTexel(const engine::window::Picture& p, glm::vec2 uv) {
    glm::vec2 t = glm::fract(uv * p.repeat);
    int x = std::clamp(static_cast<int>(t.x * p.width), 0, p.width - 1);
    int y = std::clamp(static_cast<int>((1 - t.y) * p.height), 0, p.height - 1);
    glm::vec4 c = p.pixel(x, y);
    int reach = std::max(1, std::min(p.width, p.height) / 16);
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            glm::vec4 n = p.pixel((x + dx + p.width) % p.width, (y + dy + p.height) % p.height);
            if (glm::distance(n, c) > 0.06f) return std::nullopt;
        }
    return c;
}

// The surface colour a ray hit should show before lighting; none where it cannot be told (a PNG
// texture, a seam of the pattern).
inline std::optional<glm::vec4> albedo(const RayHit& hit) {
    const engine::MeshRenderer& r = *hit.mesh;
    const engine::Material* m = r.material.get();
    glm::vec4 c = (m ? m->color : glm::vec4(0.8f, 0.8f, 0.8f, 1)) * r.tint;
    const engine::Texture* t = m ? m->texture.get() : nullptr;
    if (!t) return c;
    if (!t->file.empty()) return std::nullopt;
    if (r.shape != engine::MeshRenderer::Shape::Plane)
        return t->pattern.empty() ? std::optional(c * t->color) : std::nullopt;
    glm::vec2 uv(hit.local.x + 0.5f, 0.5f - hit.local.z);
    auto texel = steadyTexel(engine::window::makePatternPicture(*t), uv);
    if (!texel) return std::nullopt;
    return c * *texel;
}

// Whether a text element's glyphs may lie on a point: texts are centred vertically in their rect, so
// only the band of their lines is judged covered (the line count estimated from the text's length).
inline bool textCovers(const engine::window::UiElement& e, glm::vec2 at) {
    const engine::Text& t = *e.text;
    if (t.text.empty() || t.color.a <= 0) return false;
    glm::vec2 size = e.max - e.min;
    float width = 0.6f * t.fontSize * static_cast<float>(t.text.size());
    float lines = std::max(1.0f, std::ceil(width / std::max(1.0f, size.x)));
    glm::vec2 local = glm::vec2(glm::inverse(e.toCanvas) * glm::vec3(at, 1));
    float middle = (e.min.y + e.max.y) * 0.5f;
    return std::abs(local.y - middle) <= lines * t.fontSize * 0.5f + 6.0f;
}

// A UI image the player must see at a point: flat or patterned, opaque, upright, with nothing drawn over
// that point.
struct UiSample {
    std::string path;
    glm::vec2 pixel;
    glm::vec4 expected;
};

inline std::vector<UiSample> visibleUiColours(const engine::Engine& engine,
                                              const engine::window::UiLayout& layout,
                                              const engine::window::CanvasScale& canvas) {
    std::vector<UiSample> out;
    const auto& elements = layout.elements();
    std::vector<engine::window::CanvasRect> banners;
    if (auto* net = engine.service<engine::ads::AdNetwork>()) {
        if (net->showing()) return out;
        for (auto& b : net->banners())
            if (b->visible()) banners.push_back(engine::window::bannerRect(*b, canvas.size));
    }
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const auto& e = elements[i];
        if (!e.image || e.wheel || e.insideDisabledButton || std::abs(e.rotation) > 0.01f) continue;
        const engine::Sprite* sprite = e.image->sprite.get();
        if (sprite && (!sprite->shape.empty() || !sprite->label.empty())) continue;
        glm::vec4 colour = e.image->color * (sprite ? sprite->color : glm::vec4(1));
        if (colour.a < 0.999f) continue;
        glm::vec2 size = e.max - e.min;
        if (size.x < 24 || size.y < 24) continue;
        // A point near the bottom-left corner, clear of a centred label.
        glm::vec2 unit(std::min(0.2f, 10.0f / size.x + 0.02f), std::min(0.2f, 10.0f / size.y + 0.02f));
        glm::vec2 local = e.min + unit * size;
        glm::vec2 at = glm::vec2(e.toCanvas * glm::vec3(local, 1));
        const engine::Texture* texture = sprite ? sprite->texture.get() : nullptr;
        if (texture) {
            if (!texture->file.empty()) continue;
            auto texel = steadyTexel(engine::window::makePatternPicture(*texture), unit);
            if (!texel) continue;
            colour *= *texel;
        }
        bool covered =
            std::any_of(banners.begin(), banners.end(), [&](const auto& r) { return r.contains(at); });
        for (std::size_t j = i + 1; j < elements.size() && !covered; ++j) {
            const auto& later = elements[j];
            if (!later.contains(at)) continue;
            if (later.image || later.field || later.wheel) covered = true;
            if (later.text && !later.image && textCovers(later, at)) covered = true;
        }
        if (covered) continue;
        out.push_back({e.object->path(), canvas.toWindow(at), colour});
    }
    return out;
}

}  // namespace test::window

#endif
