/*
 * Moves pictures between PNG files, SDL surfaces and RgbaImage. ReadPng loads a file, converts it
 * to RGBA32 and passes the surface's rows to CopyRgbaRows, while WritePng wraps the image's own
 * buffer in a surface and saves that. Failures in both go through Fail, which fills the caller's
 * message if one was asked for.
 */
#include "app/png_image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace app {

namespace {
bool Fail(std::string* error, const std::string& why) {
    if (error != nullptr) *error = why;
    return false;
}
}  // namespace

RgbaImage CopyRgbaRows(const std::uint8_t* pixels, int pitch, int width, int height) {
    RgbaImage image;
    image.width = width;
    image.height = height;
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    image.rgba.resize(row * static_cast<std::size_t>(height));
    // Rows are copied one at a time because the pitch may exceed width * 4: 3 pixels take 12
    // bytes, yet their rows can lie 16 apart.
    for (int y = 0; y < height; ++y)
        std::memcpy(image.rgba.data() + row * static_cast<std::size_t>(y),
                    pixels + static_cast<std::ptrdiff_t>(y) * pitch, row);
    return image;
}

bool WritePng(const std::string& path, const RgbaImage& image, std::string* error) {
    const int w = image.width, h = image.height;
    if (w <= 0 || h <= 0) return Fail(error, "nothing to save: the picture is empty");
    // The surface below is told to expect h rows of w * 4 bytes, so a shorter buffer would be read
    // past its end.
    if (image.rgba.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4)
        return Fail(error, "the picture's pixels do not match its size");
    // SDL only reads the pixels, but its surface API takes them as writable.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), w, h, 32,
                                                              w * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) return Fail(error, std::string("SDL surface: ") + SDL_GetError());
    const int rc = IMG_SavePNG(surface, path.c_str());
    // The surface only borrows the pixels, so freeing it leaves them with `image`.
    SDL_FreeSurface(surface);
    if (rc != 0) return Fail(error, "writing " + path + ": " + IMG_GetError());
    return true;
}

std::optional<RgbaImage> ReadPng(const std::string& path, std::string* error) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) {
        Fail(error, "reading " + path + ": " + IMG_GetError());
        return std::nullopt;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // The conversion made a surface of its own, so the loaded one can go before the result is
    // checked and leaks on neither path.
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        Fail(error, "converting " + path + ": " + SDL_GetError());
        return std::nullopt;
    }
    RgbaImage image =
        CopyRgbaRows(static_cast<const std::uint8_t*>(rgba->pixels), rgba->pitch, rgba->w, rgba->h);
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace app
