/*
 * Builds OpenGL textures from asset descriptions and keeps them by asset handle. get is the way
 * in: it returns the stored texture or runs make, which loads a picture file or builds a pattern
 * picture and hands it to upload. A signature string kept with each entry shows whether the asset
 * has changed, and the frame counter that beginFrame advances limits that comparison to once a
 * frame. A GL context must be current from construction to destruction.
 */
#include "engine/window/textures.h"

#include <cstdio>
#include <sstream>

#include <stb_image.h>

#include "engine/core/assets.h"
#include "engine/platform/log.h"
#include "engine/window/patterns.h"

namespace engine::window {

namespace {

std::string signatureOf(const Texture& t) {
    std::ostringstream s;
    s << t.file << '|' << t.pattern << '|' << t.patternScale;
    for (int i = 0; i < 4; ++i)
        s << '|' << t.color[i] << '|' << t.patternColor[i];
    return s.str();
}

}  // namespace

TextureCache::TextureCache(std::filesystem::path textureDir, Log& log, bool cheapFiltering)
    : textureDir_(std::move(textureDir)), log_(log), cheapFiltering_(cheapFiltering) {
    Picture white{1, 1, {255, 255, 255, 255}, {1.0f, 1.0f}};
    white_.id = upload(white);
    white_.width = white_.height = 1;
    white_.flat = true;
}

TextureCache::~TextureCache() {
    for (auto& [key, e] : entries_)
        glDeleteTextures(1, &e.texture.id);
    glDeleteTextures(1, &white_.id);
}

// Returns a new texture name that the caller must delete, and leaves it bound to GL_TEXTURE_2D.
GLuint TextureCache::upload(const Picture& p) const {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Pictures are stored from the top row; texture coordinates have v = 0 at the bottom.
    std::vector<std::uint8_t> flipped(p.rgba.size());
    // With a height of 4, row 0 of the picture lands in row 3 of the copy.
    std::size_t row = static_cast<std::size_t>(p.width) * 4;
    for (int y = 0; y < p.height; ++y)
        std::copy_n(&p.rgba[static_cast<std::size_t>(y) * row], row,
                    &flipped[static_cast<std::size_t>(p.height - 1 - y) * row]);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, p.width, p.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    // Both minifying filters below read mipmap levels; without them the texture would be
    // incomplete and sample as black.
    glGenerateMipmap(GL_TEXTURE_2D);
    // A software rasteriser samples the nearest texel of the nearest mipmap level: patterns are blocks of
    // colour, which stay sharp that way, and blending texels is the dearest thing it does.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    cheapFiltering_ ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, cheapFiltering_ ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return id;
}

GpuTexture TextureCache::make(const Texture& t) {
    Picture picture;
    if (!t.file.empty()) {
        std::filesystem::path path = textureDir_ / t.file;
        int w = 0, h = 0, n = 0;
        // The final 4 makes stb_image deliver RGBA whatever the file holds. On failure
        // picture.rgba stays empty, which leads to the pattern branch below.
        if (unsigned char* data = stbi_load(path.string().c_str(), &w, &h, &n, 4)) {
            picture.width = w;
            picture.height = h;
            picture.rgba.assign(data, data + static_cast<std::size_t>(w) * h * 4);
            stbi_image_free(data);
            // The asset's colour tints its picture.
            for (std::size_t i = 0; i < picture.rgba.size(); ++i)
                picture.rgba[i] =
                    static_cast<std::uint8_t>(picture.rgba[i] * std::clamp(t.color[i % 4], 0.0f, 1.0f));
        } else if (reported_.insert(t.name()).second) {
            log_.error("texture \"" + t.name() + "\": cannot read " + path.string() + " (" +
                       stbi_failure_reason() + "); drawn as its flat colour");
        }
    }
    if (picture.rgba.empty()) {
        // A name already reported for an unreadable file is in the same set, so it gets no second
        // message here.
        if (!isKnownPattern(t.pattern) && reported_.insert(t.name()).second)
            log_.error("texture \"" + t.name() + "\": unknown pattern \"" + t.pattern +
                       "\"; drawn as its flat colour");
        picture = makePatternPicture(t);
    }
    GpuTexture g;
    g.id = upload(picture);
    g.repeat = picture.repeat;
    g.width = picture.width;
    g.height = picture.height;
    g.flat = picture.width == 1 && picture.height == 1;
    if (g.flat) g.flatColour = picture.pixel(0, 0);
    return g;
}

// The reference points into entries_ and holds until beginFrame or a later get erases that entry;
// rehashing does not move it.
const GpuTexture& TextureCache::get(const Texture* texture) {
    if (!texture) return white_;
    const Handle* key = texture->handle().get();
    auto it = entries_.find(key);
    if (it != entries_.end() && !it->second.handle.expired()) {
        if (it->second.checkedFrame == frame_) return it->second.texture;
        it->second.checkedFrame = frame_;
        std::string sig = signatureOf(*texture);
        if (sig == it->second.signature) return it->second.texture;
        glDeleteTextures(1, &it->second.texture.id);
        it->second.signature = sig;
        it->second.texture = make(*texture);
        return it->second.texture;
    }
    // An entry found here has an expired handle: a new handle has been allocated at the old one's
    // address, so the picture belongs to another asset.
    if (it != entries_.end()) {
        glDeleteTextures(1, &it->second.texture.id);
        entries_.erase(it);
    }
    Entry e{texture->handle(), signatureOf(*texture), make(*texture), frame_};
    return entries_.emplace(key, std::move(e)).first->second.texture;
}

void TextureCache::beginFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // expired() is tested first so that lock() does not yield a null pointer to read target
        // through.
        if (it->second.handle.expired() || !it->second.handle.lock()->target) {
            glDeleteTextures(1, &it->second.texture.id);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::window
