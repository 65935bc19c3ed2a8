// The GPU copies of texture assets: a PNG under content/textures, or the picture of a flat colour or a
// pattern (patterns.h). A texture is made on first use and made again when its asset changes; textures of
// assets that are gone (a new launch reloads every asset) are freed.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/object.h"
#include "engine/window/gl.h"

namespace engine {
class Log;
class Texture;
}  // namespace engine

namespace engine::window {

struct Picture;

struct GpuTexture {
    GLuint id = 0;
    glm::vec2 repeat{1.0f};  // periods across a surface
    int width = 0, height = 0;
    // A one-colour picture: drawing multiplies by the colour instead of sampling (sampling is the
    // dearest part of a software rasteriser's work).
    bool flat = false;
    glm::vec4 flatColour{1.0f};
};

class TextureCache {
public:
    // `cheapFiltering` samples the nearest texel of the nearest mipmap level (software renderers).
    TextureCache(std::filesystem::path textureDir, Log& log, bool cheapFiltering = false);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of an asset; null gives plain white.
    const GpuTexture& get(const Texture* texture);
    const GpuTexture& white() const { return white_; }
    // Once a frame: assets are checked for changes once per frame, and textures of assets that no
    // longer exist are freed.
    void beginFrame();

    GLuint upload(const Picture& picture) const;

private:
    struct Entry {
        std::weak_ptr<Handle> handle;
        std::string signature;  // what the picture was made from
        GpuTexture texture;
        unsigned checkedFrame = 0;
    };
    GpuTexture make(const Texture& texture);

    std::filesystem::path textureDir_;
    Log& log_;
    GpuTexture white_;
    std::unordered_map<const Handle*, Entry> entries_;
    std::unordered_set<std::string> reported_;
    unsigned frame_ = 1;
    bool cheapFiltering_ = false;
};

}  // namespace engine::window
