/*
 * Converts colours between float channels, bytes and HTML text. Both text directions pass through
 * Color32: parsed digits or names become bytes and then a Color, while formatting turns a Color
 * into bytes before writing hex, so every string written has had the clamping and rounding of
 * ChannelToByte. Nothing is kept between calls, so they may come in any order.
 */
#include "engine/math/color.h"

#include <array>
#include <cmath>

namespace engine {

uint8_t ChannelToByte(float channel) {
    // Clamp01 lets NaN through, since both its comparisons are false, so NaN is settled as 0
    // before any integer conversion.
    if (std::isnan(channel)) return 0;
    return static_cast<uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(channel) * 255.0f));
}

Color32::Color32(const Color& c)
    : r(ChannelToByte(c.r)), g(ChannelToByte(c.g)), b(ChannelToByte(c.b)), a(ChannelToByte(c.a)) {}

namespace {
struct NamedColor {
    std::string_view name;
    uint32_t rgb;
};

// The names rich-text colour tags accept, with their HTML values.
constexpr std::array<NamedColor, 23> kNamedColors{{
    {"aqua", 0x00ffff},    {"black", 0x000000}, {"blue", 0x0000ff},      {"brown", 0xa52a2a},
    {"cyan", 0x00ffff},    {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff}, {"green", 0x008000},
    {"grey", 0x808080},    {"gray", 0x808080},  {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
    {"magenta", 0xff00ff}, {"maroon", 0x800000}, {"navy", 0x000080},     {"olive", 0x808000},
    {"orange", 0xffa500},  {"purple", 0x800080}, {"red", 0xff0000},      {"silver", 0xc0c0c0},
    {"teal", 0x008080},    {"white", 0xffffff}, {"yellow", 0xffff00},
}};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Folds only `a`, and only its ASCII letters, so `b` must already be lower case, as the names in
// the table are.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != b[i]) return false;
    }
    return true;
}

std::string Hex(const Color& c, bool alpha) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const Color32 c32(c);
    const uint8_t channels[4] = {c32.r, c32.g, c32.b, c32.a};
    std::string out;
    for (int i = 0; i < (alpha ? 4 : 3); ++i) {
        // High half first: 165 gives 'A', then '5'.
        out += kDigits[channels[i] >> 4];
        out += kDigits[channels[i] & 0xf];
    }
    return out;
}
}  // namespace

bool ParseHtmlColor(std::string_view text, Color& out) {
    if (text.empty()) return false;
    // Without '#' the text can only be a name, so "ff0000" fails.
    if (text[0] != '#') {
        for (const auto& named : kNamedColors) {
            if (EqualsIgnoreCase(text, named.name)) {
                // The casts keep the low byte after each shift: orange, 0xffa500, gives 0xff, 0xa5
                // and 0x00.
                out = Color32(static_cast<uint8_t>(named.rgb >> 16), static_cast<uint8_t>(named.rgb >> 8),
                              static_cast<uint8_t>(named.rgb), 255);
                return true;
            }
        }
        return false;
    }
    const std::string_view digits = text.substr(1);
    const size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return false;
    int values[8];
    for (size_t i = 0; i < n; ++i) {
        values[i] = HexDigit(digits[i]);
        if (values[i] < 0) return false;
    }
    // Alpha starts at 255, so the 3- and 6-digit forms come out opaque.
    uint8_t ch[4] = {0, 0, 0, 255};
    if (n <= 4) {
        for (size_t i = 0; i < n; ++i) ch[i] = static_cast<uint8_t>(values[i] * 17);  // #f -> ff
    } else {
        for (size_t i = 0; i < n / 2; ++i) ch[i] = static_cast<uint8_t>(values[2 * i] * 16 + values[2 * i + 1]);
    }
    out = Color32(ch[0], ch[1], ch[2], ch[3]);
    return true;
}

std::string ToHtmlStringRGB(const Color& c) { return Hex(c, false); }
std::string ToHtmlStringRGBA(const Color& c) { return Hex(c, true); }

}  // namespace engine
