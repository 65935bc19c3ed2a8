// Reading back what was drawn and writing it as a PNG.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine::window {

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows from the top
};

// The current framebuffer (call after drawing, before the swap).
Pixels readFramebuffer(int width, int height);
// Writes a PNG; false with a reason when it cannot.
bool writePng(const Pixels& pixels, const std::filesystem::path& file, std::string& error);
// Reads a PNG (any channel count, made RGBA); false with a reason when it cannot.
bool readPng(const std::filesystem::path& file, Pixels& pixels, std::string& error);

}  // namespace engine::window
