/*
 * Draws into one RGBA surface by two routes: shapes are written straight into its memory through
 * target_, and text goes through soft_, SDL's software renderer on the same surface. SDL may queue
 * the text, so the code flushes soft_ before it touches or reads the pixels directly; that keeps
 * the drawing order. Fonts and rendered text are cached, and the text textures belong to soft_, so
 * they go whenever MakeTarget replaces it. For a window, Present uploads the surface, shows it and
 * then adapts to a changed output size.
 */
#include "app/sdl_renderer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace app {

namespace {

// Rendered lines are cached as textures; beyond this many distinct lines the cache starts over.
constexpr size_t kTextCacheLimit = 512;
constexpr int kMaxFontPx = 512;

// Gives the whole size a font is opened at: 13.5 becomes 14, 0.4 becomes 1 and 600 becomes 512.
// Callers divide the asked size by this result to scale back.
int FontPx(float sizePx) {
    if (!(sizePx >= 1)) return 1;  // also NaN
    return std::min(kMaxFontPx, static_cast<int>(std::lround(sizePx)));
}

const char* FontFile(bool bold, bool italic) {
    if (bold && italic) return "DejaVuSans-BoldOblique.ttf";
    if (bold) return "DejaVuSans-Bold.ttf";
    if (italic) return "DejaVuSans-Oblique.ttf";
    return "DejaVuSans.ttf";
}

}  // namespace

// Opening a default font here makes a wrong font directory fail at creation rather than at the
// first text. The destructor does not run when a constructor throws, so the catch block releases
// what was made and balances TTF_Init.
SdlRenderer::SdlRenderer(int width, int height, SDL_Renderer* window, std::string fontDir)
    : window_(window), fontDir_(std::move(fontDir)) {
    if (width <= 0 || height <= 0) {
        throw std::runtime_error("SdlRenderer: bad size " + std::to_string(width) + "x" + std::to_string(height));
    }
    if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
    try {
        MakeTarget(width, height);
        if (Font(engine::FontStyle{}) == nullptr) {
            throw std::runtime_error("SdlRenderer: cannot open font " + fontDir_ + "/" + FontFile(false, false) + ": " +
                                     TTF_GetError());
        }
    } catch (...) {
        if (soft_ != nullptr) SDL_DestroyRenderer(soft_);
        if (surface_ != nullptr) SDL_FreeSurface(surface_);
        TTF_Quit();
        throw;
    }
}

std::unique_ptr<SdlRenderer> SdlRenderer::CreateOffscreen(int width, int height, std::string fontDir) {
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(width, height, nullptr, std::move(fontDir)));
}

// The target gets the fitted size, not the output's. The output size is remembered separately so
// that Present can notice when it changes.
std::unique_ptr<SdlRenderer> SdlRenderer::CreateForWindow(SDL_Renderer* window, std::string fontDir, Fit fit) {
    if (window == nullptr) throw std::runtime_error("SdlRenderer: no window renderer");
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(window, &w, &h) != 0)
        throw std::runtime_error(std::string("SDL output size: ") + SDL_GetError());
    const PictureRect at = fit ? fit(w, h) : PictureRect{0, 0, w, h};
    auto r = std::unique_ptr<SdlRenderer>(new SdlRenderer(at.width, at.height, window, std::move(fontDir)));
    r->fit_ = fit;
    r->outputW_ = w;
    r->outputH_ = h;
    r->placement_ = at;
    return r;
}

void SdlRenderer::MakeTarget(int width, int height) {
    // Made before the old ones go, so a failure leaves the renderer as it was.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) throw std::runtime_error(std::string("SDL surface: ") + SDL_GetError());
    SDL_Renderer* soft = SDL_CreateSoftwareRenderer(surface);
    if (soft == nullptr) {
        // The message is copied before the surface is freed, as a later SDL call may replace it.
        const std::string error = SDL_GetError();
        SDL_FreeSurface(surface);
        throw std::runtime_error("SDL software renderer: " + error);
    }
    // Text textures and the window's copy belong to the old size and renderer.
    FreeTextCache();
    if (windowTexture_ != nullptr) SDL_DestroyTexture(windowTexture_);
    windowTexture_ = nullptr;
    // Textures go before the renderer that owns them, and the renderer before the surface it draws
    // on.
    if (soft_ != nullptr) SDL_DestroyRenderer(soft_);
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
    surface_ = surface;
    soft_ = soft;
    // This points into the surface's own memory, so it is valid only until the next MakeTarget.
    // Rows are pitch bytes apart, which may be more than width * 4.
    target_ = PixelTarget{static_cast<std::uint8_t*>(surface_->pixels), surface_->pitch, width, height};
    // The new renderer and target start without a clip, so the current one is applied again to
    // both.
    ApplyClip(clip());
}

// Order matters: text textures go before soft_, and fonts before TTF_Quit. The window texture
// belongs to the caller's renderer, which must therefore still exist here.
SdlRenderer::~SdlRenderer() {
    FreeTextCache();
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    fonts_.clear();
    TTF_Quit();
    if (windowTexture_ != nullptr) SDL_DestroyTexture(windowTexture_);
    SDL_DestroyRenderer(soft_);
    SDL_FreeSurface(surface_);
}

// A size change is handled after the frame is shown, so that frame is still stretched into the old
// placement. A new target starts blank, so the next picture must be drawn in full.
bool SdlRenderer::Present() {
    if (window_ == nullptr) {
        SDL_SetError("an off-screen renderer has no window to present to");
        return false;
    }
    SDL_RenderFlush(soft_);
    if (windowTexture_ == nullptr) {
        windowTexture_ = SDL_CreateTexture(window_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, target_.width,
                                           target_.height);
        if (windowTexture_ == nullptr) return false;
        // The picture's alpha must not matter in the window; blending would let the black behind
        // it show through.
        SDL_SetTextureBlendMode(windowTexture_, SDL_BLENDMODE_NONE);
    }
    if (SDL_UpdateTexture(windowTexture_, nullptr, surface_->pixels, surface_->pitch) != 0) return false;
    SDL_SetRenderDrawColor(window_, 0, 0, 0, 255);
    SDL_RenderClear(window_);
    const SDL_Rect dst{placement_.x, placement_.y, placement_.width, placement_.height};
    SDL_RenderCopy(window_, windowTexture_, nullptr, &dst);
    SDL_RenderPresent(window_);
    int w = 0, h = 0;
    // An output of zero size is ignored and the old target stays.
    if (SDL_GetRendererOutputSize(window_, &w, &h) == 0 && w > 0 && h > 0 && (w != outputW_ || h != outputH_)) {
        const PictureRect at = fit_ ? fit_(w, h) : PictureRect{0, 0, w, h};
        try {
            // When only the bars change, the picture keeps its size and the target and text cache
            // are kept. If MakeTarget throws, the remembered output size stays old, so the next
            // Present tries again.
            if (at.width != width() || at.height != height()) MakeTarget(at.width, at.height);
        } catch (const std::exception& e) {
            SDL_SetError("%s", e.what());
            return false;
        }
        outputW_ = w;
        outputH_ = h;
        placement_ = at;
    }
    return true;
}

int SdlRenderer::width() const { return target_.width; }
int SdlRenderer::height() const { return target_.height; }

// Without the flush, text queued earlier could land on top of a shape drawn after it.
PixelTarget& SdlRenderer::Pixels() {
    SDL_RenderFlush(soft_);
    return target_;
}

// FillAll covers the whole target, whatever clip is set.
void SdlRenderer::Clear(engine::Color c) { FillAll(Pixels(), engine::Color32(c)); }

// The points are filled as a fan of triangles from the first one, so the outline should be convex.
void SdlRenderer::FillPolygon(std::span<const engine::Vector2> points, engine::Color c) {
    if (points.size() < 3 || clippedAway_ || c.a <= 0) return;
    FillFanPolygon(Pixels(), points, engine::Color32(c));
}

void SdlRenderer::FillRect(const engine::Rect& r, engine::Color c) {
    if (clippedAway_ || c.a <= 0 || r.width <= 0 || r.height <= 0) return;
    FillRectF(Pixels(), r.x, r.y, r.width, r.height, engine::Color32(c));
}

// Sets the same clip for both drawing routes. Edges are rounded outwards, so 10.2 to 20.5 covers
// pixels 10 up to but not including 21.
void SdlRenderer::ApplyClip(const std::optional<engine::Rect>& clip) {
    clippedAway_ = false;
    if (!clip) {
        SDL_RenderSetClipRect(soft_, nullptr);
        target_.ClearClip();
        return;
    }
    const int x0 = static_cast<int>(std::floor(clip->xMin())), y0 = static_cast<int>(std::floor(clip->yMin()));
    const int x1 = static_cast<int>(std::ceil(clip->xMax())), y1 = static_cast<int>(std::ceil(clip->yMax()));
    target_.SetClip(x0, y0, x1, y1);
    if (x1 <= x0 || y1 <= y0) {
        // SDL would read an empty rect as "no clip" on some backends.
        clippedAway_ = true;
        // soft_ keeps its previous clip here, so anything that draws text must test clippedAway_
        // first.
        return;
    }
    const SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderSetClipRect(soft_, &r);
}

// The two style flags fill the low two bits of the key: 14 px bold is 14 * 4 + 2 = 58. A font that
// fails to open is not remembered, so the next call tries again.
TTF_Font* SdlRenderer::Font(const engine::FontStyle& style) const {
    const int px = FontPx(style.sizePx);
    const int key = px * 4 + (style.bold ? 2 : 0) + (style.italic ? 1 : 0);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont((fontDir_ + "/" + FontFile(style.bold, style.italic)).c_str(), px);
    if (font == nullptr && (style.bold || style.italic)) {
        // No styled face installed: the regular face with a synthesized style.
        font = TTF_OpenFont((fontDir_ + "/" + FontFile(false, false)).c_str(), px);
        if (font != nullptr) {
            TTF_SetFontStyle(font, (style.bold ? TTF_STYLE_BOLD : 0) | (style.italic ? TTF_STYLE_ITALIC : 0));
        }
    }
    if (font == nullptr) return nullptr;
    // A synthesized face is stored under the styled key, so it never alters the regular font of
    // that size.
    fonts_.emplace(key, font);
    return font;
}

void SdlRenderer::FreeTextCache() {
    for (auto& [key, cached] : textCache_) SDL_DestroyTexture(cached.texture);
    textCache_.clear();
}

// The key is size, two style marks, then the text, as in "14b-Hi"; the marks keep digits in the
// text apart from the size. The returned pointer holds only until the cache is next emptied.
const SdlRenderer::CachedText* SdlRenderer::TextTexture(std::string_view utf8, const engine::FontStyle& style) {
    std::string key = std::to_string(FontPx(style.sizePx)) + (style.bold ? "b" : "-") + (style.italic ? "i" : "-");
    key.append(utf8);
    if (auto it = textCache_.find(key); it != textCache_.end()) return &it->second;
    TTF_Font* font = Font(style);
    if (font == nullptr) return nullptr;
    const std::string text(utf8);
    // Rendered in white so that one texture serves every colour; DrawRun tints it.
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (surface == nullptr) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(soft_, surface);
    const int w = surface->w, h = surface->h;
    SDL_FreeSurface(surface);
    if (texture == nullptr) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // The cache is emptied before the insert, so the entry returned is not among those destroyed.
    if (textCache_.size() >= kTextCacheLimit) FreeTextCache();
    return &textCache_.emplace(std::move(key), CachedText{texture, w, h}).first->second;
}

void SdlRenderer::DrawRun(std::string_view utf8, engine::Vector2 topLeft, const engine::FontStyle& font,
                          engine::Color c) {
    if (utf8.empty() || clippedAway_ || c.a <= 0) return;
    const CachedText* t = TextTexture(utf8, font);
    if (t == nullptr) return;
    const engine::Color32 s(c);
    // Set on each draw, because runs with the same text and font share the texture.
    SDL_SetTextureColorMod(t->texture, s.r, s.g, s.b);
    SDL_SetTextureAlphaMod(t->texture, s.a);
    // The font is opened at a whole pixel size; scale to the asked size so layout and drawing agree.
    const float scale = font.sizePx / static_cast<float>(FontPx(font.sizePx));
    // At size 13.5 the font is opened at 14, so a texture 56 wide is drawn 54 wide.
    const SDL_FRect dst{topLeft.x, topLeft.y, static_cast<float>(t->w) * scale, static_cast<float>(t->h) * scale};
    SDL_RenderCopyF(soft_, t->texture, nullptr, &dst);
}

engine::Vector2 SdlRenderer::MeasureRun(std::string_view utf8, const engine::FontStyle& style) const {
    TTF_Font* font = Font(style);
    if (font == nullptr) return {};
    int w = 0, h = 0;
    const std::string text(utf8);
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return {};
    const float scale = style.sizePx / static_cast<float>(FontPx(style.sizePx));
    // The height is the font's, not the one measured for this text, so runs in one style are
    // equally tall.
    return {static_cast<float>(w) * scale, static_cast<float>(TTF_FontHeight(font)) * scale};
}

engine::FontMetrics SdlRenderer::Metrics(const engine::FontStyle& style) const {
    TTF_Font* font = Font(style);
    if (font == nullptr) return {};
    const float scale = style.sizePx / static_cast<float>(FontPx(style.sizePx));
    // SDL_ttf gives the descent as a negative number below the baseline; it is negated to a
    // positive distance.
    return {static_cast<float>(TTF_FontAscent(font)) * scale, static_cast<float>(-TTF_FontDescent(font)) * scale,
            static_cast<float>(TTF_FontLineSkip(font)) * scale};
}

engine::Color32 SdlRenderer::ReadPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return {0, 0, 0, 0};
    SDL_RenderFlush(soft_);
    // With a pitch of 400, pixel (3, 2) starts at byte 2 * 400 + 3 * 4 = 812. RGBA32 stores the
    // bytes as r, g, b, a on any byte order.
    const std::uint8_t* p = target_.pixels + static_cast<std::ptrdiff_t>(y) * target_.pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

RgbaImage SdlRenderer::ReadPixels() const {
    SDL_RenderFlush(soft_);
    return CopyRgbaRows(target_.pixels, target_.pitch, target_.width, target_.height);
}

// Saves the target at its own size, so the window's black bars are not in the file.
bool SdlRenderer::SavePng(const std::string& path, std::string* error) const {
    return WritePng(path, ReadPixels(), error);
}

}  // namespace app
