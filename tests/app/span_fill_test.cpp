// The span fills against SDL2's software renderer itself: the same calls on two copies of one
// picture must leave them byte for byte the same, whatever the shape, colour, clip and background.
#include "app/span_fill.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numeric>
#include <random>
#include <vector>

using engine::Color32;
using engine::Vector2;

namespace {

template <int W, int H>
class SpanFillVsSdlOf : public ::testing::Test {
protected:
    static constexpr int kW = W, kH = H;
    SDL_Surface* sdlSurface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::vector<std::uint8_t> ours;
    app::PixelTarget target;
    std::mt19937 rng{12345};

    void SetUp() override {
        sdlSurface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(sdlSurface, nullptr);
        sdl = SDL_CreateSoftwareRenderer(sdlSurface);
        ASSERT_NE(sdl, nullptr);
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
        ours.resize(static_cast<std::size_t>(kW) * kH * 4);
        target.pixels = ours.data();
        target.pitch = kW * 4;
        target.width = kW;
        target.height = kH;
        target.ClearClip();
    }
    void TearDown() override {
        if (sdl) SDL_DestroyRenderer(sdl);
        if (sdlSurface) SDL_FreeSurface(sdlSurface);
    }

    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    // Coordinates that hit whole pixels, half pixels and everything between, off the picture too.
    float Coord(float lo, float hi) {
        const float v = Uniform(lo, hi);
        switch (Int(0, 3)) {
            case 0: return std::round(v);
            case 1: return std::round(v * 2) / 2;
            default: return v;
        }
    }
    Color32 AnyColour() {
        const int pick = Int(0, 3);
        const auto a = static_cast<std::uint8_t>(pick == 0 ? 255 : pick == 1 ? Int(1, 254) : pick == 2 ? 1 : 254);
        return {static_cast<std::uint8_t>(Int(0, 255)), static_cast<std::uint8_t>(Int(0, 255)),
                static_cast<std::uint8_t>(Int(0, 255)), a};
    }

    // The same noisy background, with translucent alpha here and there, in both pictures.
    void Background() {
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                std::uint8_t* p = static_cast<std::uint8_t*>(sdlSurface->pixels) + y * sdlSurface->pitch + x * 4;
                p[0] = static_cast<std::uint8_t>(Int(0, 255));
                p[1] = static_cast<std::uint8_t>(Int(0, 255));
                p[2] = static_cast<std::uint8_t>(Int(0, 255));
                p[3] = static_cast<std::uint8_t>(Int(0, 3) == 0 ? Int(0, 255) : 255);
                std::memcpy(&ours[(static_cast<std::size_t>(y) * kW + x) * 4], p, 4);
            }
    }
    // One colour all over both pictures: cheaper than noise on a large picture.
    void Plain(Color32 c) {
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const std::uint8_t bytes[4] = {c.r, c.g, c.b, c.a};
                std::memcpy(static_cast<std::uint8_t*>(sdlSurface->pixels) + y * sdlSurface->pitch + x * 4, bytes, 4);
                std::memcpy(&ours[(static_cast<std::size_t>(y) * kW + x) * 4], bytes, 4);
            }
    }
    void Clip() {
        if (Int(0, 2) != 0) {
            SDL_RenderSetClipRect(sdl, nullptr);
            target.ClearClip();
            return;
        }
        const SDL_Rect r{Int(-10, kW), Int(-10, kH), Int(1, kW), Int(1, kH)};
        SDL_RenderSetClipRect(sdl, &r);
        target.SetClip(r.x, r.y, r.x + r.w, r.y + r.h);
    }
    void SdlPolygon(const std::vector<Vector2>& pts, Color32 c) {
        std::vector<SDL_Vertex> v;
        for (const Vector2& p : pts) v.push_back({{p.x, p.y}, {c.r, c.g, c.b, c.a}, {0, 0}});
        std::vector<int> idx;
        for (int i = 1; i + 1 < static_cast<int>(pts.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
        SDL_RenderGeometry(sdl, nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
    }
    // Where the two pictures first differ, or "" when they are the same.
    std::string FirstDifference() {
        SDL_RenderFlush(sdl);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const std::uint8_t* s = static_cast<const std::uint8_t*>(sdlSurface->pixels) + y * sdlSurface->pitch + x * 4;
                const std::uint8_t* o = &ours[(static_cast<std::size_t>(y) * kW + x) * 4];
                if (std::memcmp(s, o, 4) != 0)
                    return "pixel " + std::to_string(x) + "," + std::to_string(y) + ": SDL " + std::to_string(s[0]) + " " +
                           std::to_string(s[1]) + " " + std::to_string(s[2]) + " " + std::to_string(s[3]) + ", ours " +
                           std::to_string(o[0]) + " " + std::to_string(o[1]) + " " + std::to_string(o[2]) + " " +
                           std::to_string(o[3]);
            }
        return "";
    }
    static std::string Describe(const std::vector<Vector2>& pts, Color32 c) {
        std::string s = "colour " + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
                        std::to_string(c.a) + " points";
        for (const Vector2& p : pts) s += " (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
        return s;
    }
};

using SpanFillVsSdl = SpanFillVsSdlOf<96, 72>;
using SpanFillFarVsSdl = SpanFillVsSdlOf<400, 400>;

TEST_F(SpanFillVsSdl, PolygonsOfEveryKindGiveSdlsPixels) {
    // Kinds: convex polygons round a centre (discs, particles, slivers), free triangles, axis-aligned
    // rectangles (both windings, where SDL fills a rectangle instead), nearly rectangles, stars that
    // wind round more than once, polygons with repeated and in-line corners; all of them reaching
    // off the picture at times.
    for (int iteration = 0; iteration < 4000; ++iteration) {
        Background();
        Clip();
        std::vector<Vector2> pts;
        const int kind = iteration % 7;
        if (kind == 5) {
            // n corners on a circle visited k at a time: a star winding round k times
            const int n = Int(5, 13);
            int k = Int(2, n / 2);
            while (std::gcd(n, k) != 1) --k;
            const float cx = Coord(0, kW), cy = Coord(0, kH), r = Uniform(2, 40);
            for (int i = 0; i < n; ++i) {
                const float a = 6.2831853f * static_cast<float>(i * k % n) / static_cast<float>(n);
                pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
            }
        } else if (kind == 6) {
            // a convex shape with corners repeated and midpoints of its sides added
            const float cx = Coord(0, kW), cy = Coord(0, kH), r = Uniform(1, 30);
            const int n = Int(3, 8);
            for (int i = 0; i < n; ++i) {
                const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
                const float b = 6.2831853f * static_cast<float>(i + 1) / static_cast<float>(n);
                const Vector2 p{cx + r * std::cos(a), cy + r * std::sin(a)}, q{cx + r * std::cos(b), cy + r * std::sin(b)};
                pts.push_back(p);
                if (Int(0, 2) == 0) pts.push_back(p);
                if (Int(0, 1) == 0) pts.push_back((p + q) * 0.5f);
            }
        } else if (kind == 0 || kind == 4) {
            const float cx = Coord(-20, kW + 20), cy = Coord(-20, kH + 20);
            const float rx = kind == 4 ? Uniform(0.2f, 3) : Uniform(0.5f, 60), ry = Int(0, 3) == 0 ? Uniform(0.5f, 60) : rx;
            const int n = Int(3, 24);
            const float start = Uniform(0, 6.3f);
            for (int i = 0; i < n; ++i) {
                const float a = start + 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
                pts.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
            }
        } else if (kind == 1) {
            for (int i = 0; i < 3; ++i) pts.push_back({Coord(-30, kW + 30), Coord(-30, kH + 30)});
        } else if (kind == 2) {
            const float x0 = Coord(-10, kW), y0 = Coord(-10, kH), x1 = x0 + Coord(-20, 60), y1 = y0 + Coord(-20, 60);
            pts = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
            if (Int(0, 1)) std::reverse(pts.begin(), pts.end());
            if (Int(0, 1)) std::rotate(pts.begin(), pts.begin() + 1, pts.end());
        } else {
            // a quadrilateral that is nearly, but not quite, a rectangle
            const float x0 = Coord(0, kW), y0 = Coord(0, kH), w = Coord(2, 40), h = Coord(2, 40);
            pts = {{x0, y0}, {x0 + w, y0 + (Int(0, 1) ? 0.0f : 0.5f)}, {x0 + w, y0 + h}, {x0, y0 + h}};
        }
        const Color32 c = AnyColour();
        SdlPolygon(pts, c);
        app::FillFanPolygon(target, pts, c);
        const std::string diff = FirstDifference();
        ASSERT_EQ(diff, "") << "iteration " << iteration << ": " << Describe(pts, c);
    }
}

TEST_F(SpanFillVsSdl, OverlappingTranslucentPolygonsBuildUpAsInSdl) {
    // Many shapes on one picture, each blended over the ones before.
    Background();
    for (int i = 0; i < 200; ++i) {
        std::vector<Vector2> pts;
        const float cx = Coord(0, kW), cy = Coord(0, kH), r = Uniform(1, 30);
        const int n = Int(3, 12);
        for (int k = 0; k < n; ++k) {
            const float a = 6.2831853f * static_cast<float>(k) / static_cast<float>(n);
            pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
        }
        Color32 c = AnyColour();
        SdlPolygon(pts, c);
        app::FillFanPolygon(target, pts, c);
    }
    EXPECT_EQ(FirstDifference(), "");
}

TEST_F(SpanFillVsSdl, RectanglesGiveSdlsPixels) {
    for (int iteration = 0; iteration < 2000; ++iteration) {
        Background();
        Clip();
        const SDL_FRect r{Coord(-20, kW + 5), Coord(-20, kH + 5), Coord(-3, 60), Coord(-3, 60)};
        const Color32 c = AnyColour();
        SDL_SetRenderDrawColor(sdl, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(sdl, &r);
        app::FillRectF(target, r.x, r.y, r.w, r.h, c);
        const std::string diff = FirstDifference();
        ASSERT_EQ(diff, "") << "iteration " << iteration << ": rect " << r.x << " " << r.y << " " << r.w << " " << r.h
                            << " alpha " << int{c.a};
    }
}

TEST_F(SpanFillVsSdl, FillAllIgnoresTheClipAsSdlsClearDoes) {
    Background();
    Clip();
    const SDL_Rect r{10, 10, 20, 20};
    SDL_RenderSetClipRect(sdl, &r);
    target.SetClip(10, 10, 30, 30);
    SDL_SetRenderDrawColor(sdl, 12, 34, 56, 200);
    SDL_RenderClear(sdl);
    app::FillAll(target, Color32(12, 34, 56, 200));
    EXPECT_EQ(FirstDifference(), "");
}

// SDL works a triangle out in 32-bit integers and is exact while its area and its edge values over
// the picture fit them: here to a corner some 300,000 pixels away. Up to there its pixels are the
// ones to give, however far the corner; polygons with a far corner are filled triangle by triangle.
TEST_F(SpanFillFarVsSdl, ShapesWithAFarCornerGiveSdlsPixelsWhereSdlIsExact) {
    std::vector<std::vector<Vector2>> shapes = {{{322.944f, 345.521f}, {126.098f, 94.107f}, {344.840f, 17934.680f}}};
    auto farCorner = [&](float lo, float hi) {
        const float d = Uniform(lo, hi), a = Uniform(0, 6.2831853f);
        return Vector2(200 + d * std::cos(a), 200 + d * std::sin(a));
    };
    auto near = [&] { return Vector2(Coord(-20, kW + 20), Coord(-20, kH + 20)); };
    for (int i = 0; i < 100; ++i) shapes.push_back({near(), near(), farCorner(16001, 20000)});
    for (int i = 0; i < 150; ++i) shapes.push_back({near(), near(), farCorner(16000, 300000)});
    for (int i = 0; i < 50; ++i) {
        std::vector<Vector2> quad = {near(), near(), near(), near()};
        quad[static_cast<std::size_t>(Int(0, 3))] = farCorner(16000, 300000);
        shapes.push_back(quad);
    }
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        Plain(Color32(10, 20, 30, 255));
        if (i == 0) {
            SDL_RenderSetClipRect(sdl, nullptr);
            target.ClearClip();
        } else {
            Clip();
        }
        const Color32 c = i == 0 ? Color32(200, 100, 50, 255) : AnyColour();
        SdlPolygon(shapes[i], c);
        app::FillFanPolygon(target, shapes[i], c);
        const std::string diff = FirstDifference();
        ASSERT_EQ(diff, "") << "shape " << i << ": " << Describe(shapes[i], c);
    }
}

TEST(SpanFill, FarAndBrokenCornersAreClippedNotOverflowed) {
    std::vector<std::uint8_t> pixels(40 * 30 * 4, 0);
    app::PixelTarget t{pixels.data(), 40 * 4, 40, 30};
    t.ClearClip();
    auto at = [&](int x, int y) { return pixels[(static_cast<std::size_t>(y) * 40 + x) * 4]; };
    // A triangle reaching far beyond any integer pixel range: its long edge, x + y = 32, still
    // crosses the picture where it should.
    const Vector2 far[3] = {{-1e8f, -1e8f}, {1e8f, -1e8f + 32}, {-1e8f, 1e8f + 32}};
    app::FillFanPolygon(t, far, Color32(200, 0, 0, 255));
    EXPECT_EQ(at(0, 0), 200);
    EXPECT_EQ(at(20, 5), 200);
    EXPECT_EQ(at(20, 15), 0);
    EXPECT_EQ(at(39, 29), 0);
    const Vector2 broken[3] = {{0, 0}, {std::nanf(""), 5}, {30, 30}};
    app::FillFanPolygon(t, broken, Color32(100, 0, 0, 255));
    EXPECT_EQ(at(0, 0), 200);
    app::FillRectF(t, -1e30f, -1e30f, 2e30f, 2e30f, Color32(50, 0, 0, 255));
    EXPECT_EQ(at(39, 29), 50);
}

}  // namespace
