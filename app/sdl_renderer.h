#pragma once
// engine::Renderer over SDL2's 2D renderer, text through SDL2_ttf with the DejaVu fonts.
// Either draws into a window's renderer (not owned) or, off-screen, into its own RGBA surface
// through SDL's software renderer, which needs no display and no SDL_Init.
#include <SDL.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "app/png_image.h"
#include "engine/render/canvas.h"

typedef struct _TTF_Font TTF_Font;

namespace app {

inline constexpr const char* kDefaultFontDir = "/usr/share/fonts/truetype/dejavu";

class SdlRenderer : public engine::Renderer {
public:
    // Draws through `renderer` (a window's); the caller keeps it alive and presents it.
    // Throws std::runtime_error when the regular font cannot be opened.
    explicit SdlRenderer(SDL_Renderer* renderer, std::string fontDir = kDefaultFontDir);
    // An off-screen target of w x h pixels (both > 0). Throws std::runtime_error on failure.
    static std::unique_ptr<SdlRenderer> CreateOffscreen(int width, int height,
                                                        std::string fontDir = kDefaultFontDir);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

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

    SDL_Renderer* sdl() const { return renderer_; }

protected:
    void ApplyClip(const std::optional<engine::Rect>& clip) override;

private:
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface, std::string fontDir);
    TTF_Font* Font(const engine::FontStyle& font) const;
    struct CachedText {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
    };
    const CachedText* TextTexture(std::string_view utf8, const engine::FontStyle& font);
    void FreeTextCache();

    SDL_Renderer* renderer_;
    SDL_Surface* surface_;  // owned, off-screen only; then renderer_ is owned too
    std::string fontDir_;
    bool clippedAway_ = false;  // an empty clip rect: draw nothing
    mutable std::unordered_map<int, TTF_Font*> fonts_;  // key: size * 4 + bold * 2 + italic
    std::unordered_map<std::string, CachedText> textCache_;
};

}  // namespace app
