/*
 * Moves RGBA pictures between the framebuffer, memory and PNG files. Pixels are four bytes each,
 * tightly packed with the top row first, so a captured picture can be written without conversion.
 * File failures come back as false with a message.
 */
#include "engine/window/screenshot.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/window/gl.h"

namespace engine::window {

Pixels readFramebuffer(int width, int height) {
    Pixels p;
    p.width = width;
    p.height = height;
    std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(width) * height * 4);
    // Rows must be unpadded to fit the buffer: at an alignment of 8, a 3-pixel row of 12 bytes
    // would take 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    p.rgba.resize(bottomUp.size());
    std::size_t row = static_cast<std::size_t>(width) * 4;
    // GL returns the bottom row first; with height 3, row 0 here comes from row 2 there.
    for (int y = 0; y < height; ++y)
        std::copy_n(&bottomUp[static_cast<std::size_t>(height - 1 - y) * row], row,
                    &p.rgba[static_cast<std::size_t>(y) * row]);
    // The window has no use for alpha: the picture is opaque.
    for (std::size_t i = 3; i < p.rgba.size(); i += 4)
        p.rgba[i] = 255;
    return p;
}

bool writePng(const Pixels& p, const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // Cleared so that an older failure's code cannot end up in the message.
    errno = 0;
    if (!stbi_write_png(file.string().c_str(), p.width, p.height, 4, p.rgba.data(), p.width * 4)) {
        error = "cannot write " + file.string() +
                (errno ? std::string(": ") + std::strerror(errno) : std::string());
        return false;
    }
    return true;
}

bool readPng(const std::filesystem::path& file, Pixels& p, std::string& error) {
    int w = 0, h = 0, n = 0;
    // On failure p keeps its previous contents.
    unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &n, 4);
    if (!data) {
        error = "cannot read " + file.string() + ": " + stbi_failure_reason();
        return false;
    }
    p.width = w;
    p.height = h;
    p.rgba.assign(data, data + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    return true;
}

}  // namespace engine::window
