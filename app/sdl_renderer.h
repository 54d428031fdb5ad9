#pragma once
// engine::Renderer for the game's pictures: everything is drawn into an RGBA surface of its own,
// flat shapes by the span fills (app/span_fill.h), text by SDL2_ttf through SDL's software
// renderer with the DejaVu fonts. Off-screen it needs no display and no SDL_Init; for a window,
// Present copies the finished picture into the window's renderer, so the window shows exactly
// what a screenshot saves (placed in the window as a fit function says, with black bars around).
#include <SDL.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "app/game_picture.h"
#include "app/png_image.h"
#include "app/span_fill.h"
#include "engine/render/canvas.h"

typedef struct _TTF_Font TTF_Font;

namespace app {

inline constexpr const char* kDefaultFontDir = "/usr/share/fonts/truetype/dejavu";

class SdlRenderer : public engine::Renderer {
public:
    // An off-screen target of w x h pixels (both > 0). Throws std::runtime_error on failure, also
    // when the regular font cannot be opened.
    static std::unique_ptr<SdlRenderer> CreateOffscreen(int width, int height,
                                                        std::string fontDir = kDefaultFontDir);
    // Where the picture goes in a window's output of this size.
    using Fit = PictureRect (*)(int width, int height);
    // Draws at the size `fit` gives for the output of `window` (a window's renderer, kept alive by
    // the caller); without a fit, at the whole output.
    static std::unique_ptr<SdlRenderer> CreateForWindow(SDL_Renderer* window, std::string fontDir = kDefaultFontDir,
                                                        Fit fit = nullptr);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Window only: shows the picture drawn and presents the window; when the window's output
    // size has changed, the next picture is drawn at the size fitted to it. False (SDL_GetError)
    // on failure.
    bool Present();
    // Window only: where the picture shows in the window's output.
    const PictureRect& placement() const { return placement_; }

    int width() const override;
    int height() const override;
    void Clear(engine::Color c) override;
    void FillPolygon(std::span<const engine::Vector2> points, engine::Color c) override;
    void FillRect(const engine::Rect& r, engine::Color c) override;
    void DrawRun(std::string_view utf8, engine::Vector2 topLeft, const engine::FontStyle& font,
                 engine::Color c) override;
    engine::Vector2 MeasureRun(std::string_view utf8, const engine::FontStyle& font) const override;
    engine::FontMetrics Metrics(const engine::FontStyle& font) const override;

    // Reads back what has been drawn (RGBA). x, y outside the target read as transparent black.
    engine::Color32 ReadPixel(int x, int y) const;
    // Everything drawn so far, RGBA (empty when it cannot be read).
    RgbaImage ReadPixels() const;
    // Writes the target as a PNG. On failure returns false and sets *error (when given).
    bool SavePng(const std::string& path, std::string* error = nullptr) const;

protected:
    void ApplyClip(const std::optional<engine::Rect>& clip) override;

private:
    SdlRenderer(int width, int height, SDL_Renderer* window, std::string fontDir);
    // The surface and the software renderer that draws text into it, at a new size.
    void MakeTarget(int width, int height);
    TTF_Font* Font(const engine::FontStyle& font) const;
    struct CachedText {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
    };
    const CachedText* TextTexture(std::string_view utf8, const engine::FontStyle& font);
    void FreeTextCache();
    // SDL's queued drawing done, so the surface can be written directly.
    PixelTarget& Pixels();

    SDL_Surface* surface_ = nullptr;  // owned, like soft_
    SDL_Renderer* soft_ = nullptr;    // SDL's software renderer on surface_
    PixelTarget target_;
    SDL_Renderer* window_ = nullptr;      // not owned; null off-screen
    SDL_Texture* windowTexture_ = nullptr;  // owned, belongs to window_
    Fit fit_ = nullptr;
    int outputW_ = 0, outputH_ = 0;  // the window's output the placement was fitted to
    PictureRect placement_;
    std::string fontDir_;
    bool clippedAway_ = false;  // an empty clip rect: draw nothing
    mutable std::unordered_map<int, TTF_Font*> fonts_;  // key: size * 4 + bold * 2 + italic
    std::unordered_map<std::string, CachedText> textCache_;
};

}  // namespace app
