/*
 * Fits the game's picture into an area of any shape and relates points and pixels of the two. The
 * rectangle from FitGamePicture is what AreaToScreen expects and what Framed places the pixels by,
 * so pointer mapping and drawn bars can agree.
 */
#include "app/game_picture.h"

#include <algorithm>
#include <cstring>

namespace app {

namespace {
// Widest and tallest shapes drawn whole, as width : height.
constexpr long long kWideW = 9, kWideH = 16;
constexpr long long kTallW = 9, kTallH = 20;
}  // namespace

PictureRect FitGamePicture(int width, int height) {
    PictureRect r{0, 0, std::max(width, 1), std::max(height, 1)};
    const long long w = r.width, h = r.height;
    // Cross-multiplying compares the shapes without division, and long long keeps the products
    // from overflowing. At 1920 x 1080, 30720 > 9720, so the width is 607.5 rounded to 608 and x
    // is 656.
    if (w * kWideH > h * kWideW) {
        r.width = static_cast<int>(std::max(1LL, (h * kWideW * 2 + kWideH) / (2 * kWideH)));
        r.x = (static_cast<int>(w) - r.width) / 2;
    } else if (w * kTallH < h * kTallW) {
        // At 540 x 1400 the height becomes 1200 and y is 100.
        r.height = static_cast<int>(std::max(1LL, (w * kTallH * 2 + kTallW) / (2 * kTallW)));
        r.y = (static_cast<int>(h) - r.height) / 2;
    }
    return r;
}

engine::Vector2 AreaToScreen(float x, float y, const PictureRect& picture) {
    return {x - static_cast<float>(picture.x), static_cast<float>(picture.y + picture.height) - y};
}

RgbaImage Framed(const RgbaImage& picture, int width, int height) {
    const PictureRect at = FitGamePicture(width, height);
    RgbaImage out;
    out.width = width;
    out.height = height;
    out.rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;  // opaque black bars
    // Taking the smaller size keeps the copy inside both buffers when the picture is not of the
    // fitted size.
    const int w = std::min(at.width, picture.width), h = std::min(at.height, picture.height);
    for (int y = 0; y < h; ++y)
        std::memcpy(out.at(at.x, at.y + y), picture.at(0, y), static_cast<std::size_t>(w) * 4);
    return out;
}

}  // namespace app
