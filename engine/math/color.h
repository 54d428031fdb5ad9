#pragma once
// Colours: Color holds float channels (0..1 in normal use, not clamped), Color32 bytes.
// Color -> Color32 clamps each channel to 0..1 and rounds channel * 255 half to even;
// Color32 -> Color divides by 255.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/mathf.h"

namespace engine {

struct Color32;

struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color(const Color32& c);  // NOLINT: implicit, as in the usual engines

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color cyan() { return {0, 1, 1, 1}; }
    static constexpr Color magenta() { return {1, 0, 1, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color grey() { return gray(); }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    static constexpr Color LerpUnclamped(const Color& x, const Color& y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    static constexpr Color Lerp(const Color& x, const Color& y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }
};

constexpr Color operator+(const Color& x, const Color& y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
constexpr Color operator-(const Color& x, const Color& y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
constexpr Color operator*(const Color& x, const Color& y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
constexpr Color operator*(const Color& c, float f) { return {c.r * f, c.g * f, c.b * f, c.a * f}; }
constexpr Color operator*(float f, const Color& c) { return c * f; }
constexpr Color operator/(const Color& c, float f) { return {c.r / f, c.g / f, c.b / f, c.a / f}; }
constexpr bool operator==(const Color& x, const Color& y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
constexpr bool operator!=(const Color& x, const Color& y) { return !(x == y); }

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}
    Color32(const Color& c);  // NOLINT: implicit, as in the usual engines
};

constexpr bool operator==(const Color32& x, const Color32& y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
constexpr bool operator!=(const Color32& x, const Color32& y) { return !(x == y); }

constexpr Color::Color(const Color32& c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

// One channel 0..1 to a byte: clamped, * 255, rounded half to even.
uint8_t ChannelToByte(float channel);

// Parses an HTML-style colour: "#rgb", "#rgba", "#rrggbb", "#rrggbbaa" (hex digits of either case),
// or a name (case-insensitive): aqua, black, blue, brown, cyan, darkblue, fuchsia, green (#008000),
// grey, gray, lightblue, lime, magenta, maroon, navy, olive, orange, purple, red, silver, teal, white,
// yellow. On failure returns false and leaves `out` unchanged.
bool ParseHtmlColor(std::string_view text, Color& out);

// "RRGGBB" / "RRGGBBAA" in upper-case hex, channels converted as for Color32.
std::string ToHtmlStringRGB(const Color& c);
std::string ToHtmlStringRGBA(const Color& c);

}  // namespace engine
