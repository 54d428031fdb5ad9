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

SDL_Color ToSdl(engine::Color c) {
    const engine::Color32 b(c);
    return {b.r, b.g, b.b, b.a};
}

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

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::string fontDir)
    : SdlRenderer(renderer, nullptr, std::move(fontDir)) {}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface, std::string fontDir)
    : renderer_(renderer), surface_(surface), fontDir_(std::move(fontDir)) {
    if (renderer_ == nullptr) throw std::runtime_error("SdlRenderer: no SDL renderer");
    if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (Font(engine::FontStyle{}) == nullptr) {
        const std::string error = TTF_GetError();
        TTF_Quit();
        throw std::runtime_error("SdlRenderer: cannot open font " + fontDir_ + "/" + FontFile(false, false) +
                                 ": " + error);
    }
}

std::unique_ptr<SdlRenderer> SdlRenderer::CreateOffscreen(int width, int height, std::string fontDir) {
    if (width <= 0 || height <= 0) {
        throw std::runtime_error("SdlRenderer: bad off-screen size " + std::to_string(width) + "x" +
                                 std::to_string(height));
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) throw std::runtime_error(std::string("SDL surface: ") + SDL_GetError());
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer == nullptr) {
        const std::string error = SDL_GetError();
        SDL_FreeSurface(surface);
        throw std::runtime_error("SDL software renderer: " + error);
    }
    try {
        return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, surface, std::move(fontDir)));
    } catch (...) {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        throw;
    }
}

SdlRenderer::~SdlRenderer() {
    FreeTextCache();
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    fonts_.clear();
    TTF_Quit();
    if (surface_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
}

int SdlRenderer::width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlRenderer::height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

void SdlRenderer::Clear(engine::Color c) {
    const SDL_Color s = ToSdl(c);
    SDL_SetRenderDrawColor(renderer_, s.r, s.g, s.b, s.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::FillPolygon(std::span<const engine::Vector2> points, engine::Color c) {
    if (points.size() < 3 || clippedAway_ || c.a <= 0) return;
    const SDL_Color s = ToSdl(c);
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(points.size());
    for (const engine::Vector2& p : points) vertices.push_back({{p.x, p.y}, s, {0, 0}});
    std::vector<int> indices;
    indices.reserve((points.size() - 2) * 3);
    for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i) {
        indices.insert(indices.end(), {0, i, i + 1});
    }
    SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

void SdlRenderer::FillRect(const engine::Rect& r, engine::Color c) {
    if (clippedAway_ || c.a <= 0 || r.width <= 0 || r.height <= 0) return;
    const SDL_Color s = ToSdl(c);
    SDL_SetRenderDrawColor(renderer_, s.r, s.g, s.b, s.a);
    const SDL_FRect fr{r.x, r.y, r.width, r.height};
    SDL_RenderFillRectF(renderer_, &fr);
}

void SdlRenderer::ApplyClip(const std::optional<engine::Rect>& clip) {
    clippedAway_ = false;
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const int x0 = static_cast<int>(std::floor(clip->xMin())), y0 = static_cast<int>(std::floor(clip->yMin()));
    const int x1 = static_cast<int>(std::ceil(clip->xMax())), y1 = static_cast<int>(std::ceil(clip->yMax()));
    if (x1 <= x0 || y1 <= y0) {
        // SDL would read an empty rect as "no clip" on some backends.
        clippedAway_ = true;
        return;
    }
    const SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderSetClipRect(renderer_, &r);
}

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
    fonts_.emplace(key, font);
    return font;
}

void SdlRenderer::FreeTextCache() {
    for (auto& [key, cached] : textCache_) SDL_DestroyTexture(cached.texture);
    textCache_.clear();
}

const SdlRenderer::CachedText* SdlRenderer::TextTexture(std::string_view utf8, const engine::FontStyle& style) {
    std::string key = std::to_string(FontPx(style.sizePx)) + (style.bold ? "b" : "-") + (style.italic ? "i" : "-");
    key.append(utf8);
    if (auto it = textCache_.find(key); it != textCache_.end()) return &it->second;
    TTF_Font* font = Font(style);
    if (font == nullptr) return nullptr;
    const std::string text(utf8);
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (surface == nullptr) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    const int w = surface->w, h = surface->h;
    SDL_FreeSurface(surface);
    if (texture == nullptr) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    if (textCache_.size() >= kTextCacheLimit) FreeTextCache();
    return &textCache_.emplace(std::move(key), CachedText{texture, w, h}).first->second;
}

void SdlRenderer::DrawRun(std::string_view utf8, engine::Vector2 topLeft, const engine::FontStyle& font,
                          engine::Color c) {
    if (utf8.empty() || clippedAway_ || c.a <= 0) return;
    const CachedText* t = TextTexture(utf8, font);
    if (t == nullptr) return;
    const SDL_Color s = ToSdl(c);
    SDL_SetTextureColorMod(t->texture, s.r, s.g, s.b);
    SDL_SetTextureAlphaMod(t->texture, s.a);
    // The font is opened at a whole pixel size; scale to the asked size so layout and drawing agree.
    const float scale = font.sizePx / static_cast<float>(FontPx(font.sizePx));
    const SDL_FRect dst{topLeft.x, topLeft.y, static_cast<float>(t->w) * scale, static_cast<float>(t->h) * scale};
    SDL_RenderCopyF(renderer_, t->texture, nullptr, &dst);
}

engine::Vector2 SdlRenderer::MeasureRun(std::string_view utf8, const engine::FontStyle& style) const {
    TTF_Font* font = Font(style);
    if (font == nullptr) return {};
    int w = 0, h = 0;
    const std::string text(utf8);
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return {};
    const float scale = style.sizePx / static_cast<float>(FontPx(style.sizePx));
    return {static_cast<float>(w) * scale, static_cast<float>(TTF_FontHeight(font)) * scale};
}

engine::FontMetrics SdlRenderer::Metrics(const engine::FontStyle& style) const {
    TTF_Font* font = Font(style);
    if (font == nullptr) return {};
    const float scale = style.sizePx / static_cast<float>(FontPx(style.sizePx));
    return {static_cast<float>(TTF_FontAscent(font)) * scale, static_cast<float>(-TTF_FontDescent(font)) * scale,
            static_cast<float>(TTF_FontLineSkip(font)) * scale};
}

engine::Color32 SdlRenderer::ReadPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return {0, 0, 0, 0};
    uint8_t px[4] = {0, 0, 0, 0};
    const SDL_Rect r{x, y, 1, 1};
    if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, px, 4) != 0) return {0, 0, 0, 0};
    return {px[0], px[1], px[2], px[3]};
}

RgbaImage SdlRenderer::ReadPixels() const {
    RgbaImage image;
    const int w = width(), h = height();
    if (w <= 0 || h <= 0) return image;
    image.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), w * 4) != 0) {
        image.rgba.clear();
        return image;
    }
    image.width = w;
    image.height = h;
    return image;
}

bool SdlRenderer::SavePng(const std::string& path, std::string* error) const {
    if (width() <= 0 || height() <= 0) {
        if (error != nullptr) *error = "nothing to save: target is empty";
        return false;
    }
    const RgbaImage image = ReadPixels();
    if (image.rgba.empty()) {
        if (error != nullptr) *error = std::string("reading pixels: ") + SDL_GetError();
        return false;
    }
    return WritePng(path, image, error);
}

}  // namespace app
