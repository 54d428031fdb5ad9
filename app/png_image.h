#pragma once
// RGBA pictures in memory and as PNG files (SDL2_image), for screenshots and picture tests.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct RgbaImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // rows top to bottom, 4 bytes a pixel, no padding

    std::uint8_t* at(int x, int y) { return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
    const std::uint8_t* at(int x, int y) const {
        return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    }
};

// A copy of RGBA rows that lie `pitch` bytes apart (a surface's pixels) without their padding.
RgbaImage CopyRgbaRows(const std::uint8_t* pixels, int pitch, int width, int height);

// On failure returns false and sets *error (when given).
bool WritePng(const std::string& path, const RgbaImage& image, std::string* error = nullptr);
// Any picture SDL2_image reads, converted to RGBA; nullopt (and *error) when it cannot be read.
std::optional<RgbaImage> ReadPng(const std::string& path, std::string* error = nullptr);

}  // namespace app
