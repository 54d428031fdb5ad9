#include "app/span_fill.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace app {

using engine::Color32;
using engine::Vector2;

void PixelTarget::SetClip(int x0, int y0, int x1, int y1) {
    clipX0 = std::clamp(x0, 0, width);
    clipY0 = std::clamp(y0, 0, height);
    clipX1 = std::clamp(x1, clipX0, width);
    clipY1 = std::clamp(y1, clipY0, height);
}

namespace {

std::uint32_t Packed(Color32 c) {
    const std::uint8_t bytes[4] = {c.r, c.g, c.b, c.a};
    std::uint32_t v;
    std::memcpy(&v, bytes, 4);
    return v;
}

std::uint8_t* Row(PixelTarget& t, int y) { return t.pixels + static_cast<std::ptrdiff_t>(y) * t.pitch; }

void Fill(std::uint8_t* row, int x0, int x1, std::uint32_t packed) {
    std::uint8_t* p = row + x0 * 4;
    std::uint8_t* const end = row + x1 * 4;
#if defined(__SSE2__)
    const __m128i four = _mm_set1_epi32(static_cast<int>(packed));
    for (; end - p >= 16; p += 16) _mm_storeu_si128(reinterpret_cast<__m128i*>(p), four);
#endif
    for (; p != end; p += 4) std::memcpy(p, &packed, 4);
}

// Translucent spans: out = s + f(d) per channel, f the same for all four. SSE2 does four pixels a
// step in 16-bit lanes (exact: every product fits); the scalar loop does the rest.
template <typename PerChannel, typename PerLane>
void BlendSpan(std::uint8_t* row, int x0, int x1, const unsigned s[4], PerChannel scalar, [[maybe_unused]] PerLane lanes) {
    std::uint8_t* p = row + x0 * 4;
    std::uint8_t* const end = row + x1 * 4;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i add = _mm_setr_epi16(static_cast<short>(s[0]), static_cast<short>(s[1]), static_cast<short>(s[2]),
                                       static_cast<short>(s[3]), static_cast<short>(s[0]), static_cast<short>(s[1]),
                                       static_cast<short>(s[2]), static_cast<short>(s[3]));
    for (; end - p >= 16; p += 16) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i lo = _mm_add_epi16(lanes(_mm_unpacklo_epi8(d, zero)), add);
        const __m128i hi = _mm_add_epi16(lanes(_mm_unpackhi_epi8(d, zero)), add);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; p != end; p += 4)
        for (int k = 0; k < 4; ++k) p[k] = static_cast<std::uint8_t>(s[k] + scalar(p[k]));
}

// SDL's blitter of a translucent temporary surface onto the target: (s*a >> 8) + (d*(255-a) >> 8).
struct TriangleBlend {
    unsigned s[4], inv;
    explicit TriangleBlend(Color32 c) : inv(255u - c.a) {
        s[0] = (c.r * c.a) >> 8;
        s[1] = (c.g * c.a) >> 8;
        s[2] = (c.b * c.a) >> 8;
        s[3] = (255u * c.a) >> 8;
    }
    void operator()(std::uint8_t* row, int x0, int x1) const {
        const unsigned k = inv;
#if defined(__SSE2__)
        const __m128i f = _mm_set1_epi16(static_cast<short>(k));
        auto lanes = [f](__m128i d) { return _mm_srli_epi16(_mm_mullo_epi16(d, f), 8); };
#else
        auto lanes = nullptr;
#endif
        BlendSpan(row, x0, x1, s, [k](unsigned d) { return (d * k) >> 8; }, lanes);
    }
};

// SDL's translucent rectangle fill, premultiplied: d*(255-a)/255 + s*a/255.
struct RectBlend {
    unsigned s[4], inv;
    explicit RectBlend(Color32 c) : inv(255u - c.a) {
        s[0] = c.r * c.a / 255u;
        s[1] = c.g * c.a / 255u;
        s[2] = c.b * c.a / 255u;
        s[3] = c.a;
    }
    void operator()(std::uint8_t* row, int x0, int x1) const {
        const unsigned k = inv;
#if defined(__SSE2__)
        // x / 255 == (x * 0x8081) >> 23 for every 16-bit x.
        const __m128i f = _mm_set1_epi16(static_cast<short>(k)), magic = _mm_set1_epi16(static_cast<short>(0x8081));
        auto lanes = [f, magic](__m128i d) { return _mm_srli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(d, f), magic), 7); };
#else
        auto lanes = nullptr;
#endif
        BlendSpan(row, x0, x1, s, [k](unsigned d) { return d * k / 255u; }, lanes);
    }
};

// Floor and ceiling of n / d for d > 0.
std::int64_t FloorDiv(std::int64_t n, std::int64_t d) { return n >= 0 ? n / d : -((-n + d - 1) / d); }
std::int64_t CeilDiv(std::int64_t n, std::int64_t d) { return n >= 0 ? (n + d - 1) / d : -(-n / d); }

struct Fixed {
    std::int64_t x, y;  // half pixels
};

std::int64_t Cross(const Fixed& a, const Fixed& b, std::int64_t cx, std::int64_t cy) {
    return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x);
}

bool TopLeft(const Fixed& a, const Fixed& b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

// A corner as SDL keeps it: truncated toward zero to a whole pixel, in half pixels.
Fixed ToFixed(const Vector2& p) {
    return {static_cast<std::int64_t>(p.x) * 2, static_cast<std::int64_t>(p.y) * 2};
}

bool Fits32(std::int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

// Whether a corner's half pixels fit SDL's 32-bit points (false for NaN).
bool FitsPoint(const Vector2& p) {
    constexpr float kLimit = 0x1p30f;
    return std::fabs(p.x) < kLimit && std::fabs(p.y) < kLimit;
}

// Corners this near keep every value SDL works with below 2^31: 2 * (2 * 2 * 8,000)^2 at most.
bool SurelyExact(const Vector2& p) { return std::fabs(p.x) <= 8000 && std::fabs(p.y) <= 8000; }

// Fills the triangle with SDL's arithmetic in 64 bits. SDL does the same in 32 bits, wrapping, so
// it gives these pixels exactly when every value it works with fits them: the corners, the spans of
// the bounding box, the area and the edge values at the pixels it visits. With `check` a triangle
// past that is left undrawn and false returned.
template <typename Span>
bool Triangle(PixelTarget& t, const Vector2& p0, const Vector2& p1, const Vector2& p2, const Span& span, bool check) {
    if (check && !(FitsPoint(p0) && FitsPoint(p1) && FitsPoint(p2))) return false;
    const Fixed d0 = ToFixed(p0), d1 = ToFixed(p1), d2 = ToFixed(p2);
    const std::int64_t loX = std::min({d0.x, d1.x, d2.x}), hiX = std::max({d0.x, d1.x, d2.x});
    const std::int64_t loY = std::min({d0.y, d1.y, d2.y}), hiY = std::max({d0.y, d1.y, d2.y});
    // Spans that fit 32 bits keep every product below in 64.
    if (check && !(Fits32(hiX - loX) && Fits32(hiY - loY))) return false;
    std::int64_t area = Cross(d0, d1, d2.x, d2.y);
    if (check && !Fits32(area)) return false;
    if (area == 0) return true;
    // The bounding box in whole pixels, cut to the clip.
    const int x0 = static_cast<int>(std::max<std::int64_t>(loX / 2, t.clipX0));
    const int x1 = static_cast<int>(std::min<std::int64_t>(hiX / 2, t.clipX1));
    const int y0 = static_cast<int>(std::max<std::int64_t>(loY / 2, t.clipY0));
    const int y1 = static_cast<int>(std::min<std::int64_t>(hiY / 2, t.clipY1));
    if (x0 >= x1 || y0 >= y1) return true;

    const bool clockwise = area > 0;
    const std::int64_t sign = clockwise ? 1 : -1;
    // Edge functions at the centre of pixel (x0, y0) and their steps per pixel, as SDL sets them up.
    const std::int64_t px = std::int64_t{x0} * 2 + 1, py = std::int64_t{y0} * 2 + 1;
    const std::int64_t row0[3] = {sign * Cross(d1, d2, px, py), sign * Cross(d2, d0, px, py), sign * Cross(d0, d1, px, py)};
    const std::int64_t stepX[3] = {sign * (d1.y - d2.y) * 2, sign * (d2.y - d0.y) * 2, sign * (d0.y - d1.y) * 2};
    const std::int64_t stepY[3] = {sign * (d2.x - d1.x) * 2, sign * (d0.x - d2.x) * 2, sign * (d1.x - d0.x) * 2};
    // A pixel on an edge is the triangle's only when the edge is a top or left one.
    const std::int64_t need[3] = {TopLeft(d1, d2, clockwise) ? 0 : 1, TopLeft(d2, d0, clockwise) ? 0 : 1,
                                  TopLeft(d0, d1, clockwise) ? 0 : 1};
    const std::int64_t width = x1 - x0;
    if (check) {
        // SDL tests edge value minus bias at every pixel of the box; linear, so its corners bound it.
        const std::int64_t lastX = width - 1, lastY = y1 - y0 - 1;
        for (int k = 0; k < 3; ++k)
            for (const std::int64_t v : {row0[k], row0[k] + lastX * stepX[k], row0[k] + lastY * stepY[k],
                                         row0[k] + lastX * stepX[k] + lastY * stepY[k]})
                if (!Fits32(v - need[k])) return false;
    }
    for (int y = y0; y < y1; ++y) {
        const std::int64_t dy = y - y0;
        std::int64_t lo = 0, hi = width - 1;  // pixel offsets from x0, inclusive
        for (int k = 0; k < 3 && lo <= hi; ++k) {
            const std::int64_t w = row0[k] + dy * stepY[k];
            // w + x * stepX[k] >= need[k]
            if (stepX[k] > 0) lo = std::max(lo, CeilDiv(need[k] - w, stepX[k]));
            else if (stepX[k] < 0) hi = std::min(hi, FloorDiv(w - need[k], -stepX[k]));
            else if (w < need[k]) hi = -1;
        }
        if (lo <= hi) span(Row(t, y), x0 + static_cast<int>(lo), x0 + static_cast<int>(hi) + 1);
    }
    return true;
}

// Keeps the part of a polygon inside the square of half side kClipRange.
std::vector<Vector2> ClipToRange(std::span<const Vector2> points) {
    std::vector<Vector2> poly(points.begin(), points.end()), next;
    auto clip = [&](auto inside, auto cut) {
        next.clear();
        for (std::size_t i = 0; i < poly.size(); ++i) {
            const Vector2& a = poly[i];
            const Vector2& b = poly[(i + 1) % poly.size()];
            if (inside(a)) next.push_back(a);
            if (inside(a) != inside(b)) next.push_back(cut(a, b));
        }
        poly.swap(next);
    };
    constexpr float r = kClipRange;
    // Where the segment a-b crosses the line x = at (y = at): in double, the corners may be huge.
    auto lerp = [](float p, float q, double t) { return static_cast<float>(p + (static_cast<double>(q) - p) * t); };
    auto atX = [lerp](float x) {
        return [x, lerp](const Vector2& a, const Vector2& b) {
            return Vector2(x, lerp(a.y, b.y, (static_cast<double>(x) - a.x) / (static_cast<double>(b.x) - a.x)));
        };
    };
    auto atY = [lerp](float y) {
        return [y, lerp](const Vector2& a, const Vector2& b) {
            return Vector2(lerp(a.x, b.x, (static_cast<double>(y) - a.y) / (static_cast<double>(b.y) - a.y)), y);
        };
    };
    clip([](const Vector2& p) { return p.x >= -r; }, atX(-r));
    clip([](const Vector2& p) { return p.x <= r; }, atX(r));
    clip([](const Vector2& p) { return p.y >= -r; }, atY(-r));
    clip([](const Vector2& p) { return p.y <= r; }, atY(r));
    return poly;
}

// SDL's pixels where its arithmetic is exact; past that, the part of the triangle near the picture.
template <typename Span>
void FillTriangle(PixelTarget& t, const Vector2& p0, const Vector2& p1, const Vector2& p2, const Span& span, bool near) {
    if (Triangle(t, p0, p1, p2, span, !near)) return;
    const Vector2 corners[3] = {p0, p1, p2};
    const std::vector<Vector2> piece = ClipToRange(corners);
    for (std::size_t i = 1; i + 1 < piece.size(); ++i) Triangle(t, piece[0], piece[i], piece[i + 1], span, false);
}

// `near`: every corner SurelyExact.
void Triangle(PixelTarget& t, const Vector2& p0, const Vector2& p1, const Vector2& p2, Color32 c, bool near) {
    if (c.a == 255) {
        const std::uint32_t packed = Packed(c);
        FillTriangle(t, p0, p1, p2, [packed](std::uint8_t* row, int a, int b) { Fill(row, a, b, packed); }, near);
    } else {
        FillTriangle(t, p0, p1, p2, TriangleBlend(c), near);
    }
}

// SDL's software renderer looks at each pair of successive triangles: when they make an
// axis-aligned rectangle it fills that rectangle instead. `prev` and `cur` are the corners' indices.
bool PairIsRect(std::span<const Vector2> p, const int prev[3], const int cur[3], float rect[4]) {
    const float x0 = p[cur[0]].x, y0 = p[cur[0]].y, x1 = p[cur[1]].x, y1 = p[cur[1]].y, x2 = p[cur[2]].x,
                y2 = p[cur[2]].y;
    int a, b;
    if (x0 <= x1 && y0 <= y1) a = (x0 <= x2 && y0 <= y2) ? cur[0] : cur[2];
    else a = (x1 <= x2 && y1 <= y2) ? cur[1] : cur[2];
    if (x0 >= x1 && y0 >= y1) b = (x0 >= x2 && y0 >= y2) ? cur[0] : cur[2];
    else b = (x1 >= x2 && y1 >= y2) ? cur[1] : cur[2];
    auto other = [a, b](const int k[3]) {
        if (k[0] != a && k[0] != b) return k[0];
        if (k[1] != a && k[1] != b) return k[1];
        return k[2];
    };
    const Vector2 pa = p[a], pb = p[b];
    auto rightAngled = [&](const Vector2& c) { return (pa.x == c.x && pb.y == c.y) || (pa.y == c.y && pb.x == c.x); };
    if (!rightAngled(p[other(cur)]) || !rightAngled(p[other(prev)])) return false;
    rect[0] = pa.x, rect[1] = pa.y, rect[2] = pb.x - pa.x, rect[3] = pb.y - pa.y;
    return true;
}

}  // namespace

void FillAll(PixelTarget& t, Color32 c) {
    const std::uint32_t packed = Packed(c);
    for (int y = 0; y < t.height; ++y) Fill(Row(t, y), 0, t.width, packed);
}

void FillRectF(PixelTarget& t, float x, float y, float w, float h, Color32 c) {
    if (c.a == 0 || std::isnan(x) || std::isnan(y) || std::isnan(w) || std::isnan(h)) return;
    // Truncated as SDL does, in double so that no float overflows it.
    const double rx = std::trunc(double{x}), ry = std::trunc(double{y});
    const double ex = rx + std::max(std::trunc(double{w}), 1.0), ey = ry + std::max(std::trunc(double{h}), 1.0);
    auto inside = [](double v, int lo, int hi) { return static_cast<int>(std::clamp(v, static_cast<double>(lo), static_cast<double>(hi))); };
    const int x0 = inside(rx, t.clipX0, t.clipX1), x1 = inside(ex, t.clipX0, t.clipX1);
    const int y0 = inside(ry, t.clipY0, t.clipY1), y1 = inside(ey, t.clipY0, t.clipY1);
    if (x0 >= x1 || y0 >= y1) return;
    if (c.a == 255) {
        const std::uint32_t packed = Packed(c);
        for (int row = y0; row < y1; ++row) Fill(Row(t, row), x0, x1, packed);
    } else {
        const RectBlend blend(c);
        for (int row = y0; row < y1; ++row) blend(Row(t, row), x0, x1);
    }
}

void FillFanPolygon(PixelTarget& t, std::span<const Vector2> points, Color32 c) {
    if (points.size() < 3 || c.a == 0) return;
    const bool near = std::all_of(points.begin(), points.end(), SurelyExact);
    if (!near)
        for (const Vector2& p : points)
            if (std::isnan(p.x) || std::isnan(p.y)) return;
    const int n = static_cast<int>(points.size());
    int prev[3] = {-1, -1, -1};
    for (int i = 1; i + 1 < n; ++i) {
        const int cur[3] = {0, i, i + 1};
        if (prev[0] < 0) {
            std::copy(cur, cur + 3, prev);
            continue;
        }
        float rect[4];
        if (PairIsRect(points, prev, cur, rect)) {
            if (rect[2] != 0 && rect[3] != 0) FillRectF(t, rect[0], rect[1], rect[2], rect[3], c);
            prev[0] = -1;
        } else {
            Triangle(t, points[prev[0]], points[prev[1]], points[prev[2]], c, near);
            std::copy(cur, cur + 3, prev);
        }
    }
    if (prev[0] >= 0) Triangle(t, points[prev[0]], points[prev[1]], points[prev[2]], c, near);
}

}  // namespace app
