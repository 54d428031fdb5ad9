/*
 * Decodes UTF-8 one sequence at a time. The validity check and the replacing copy both walk the
 * text by adding each decoded length to their position; that length is at least 1 even for a bad
 * sequence, so both loops end.
 */
#include "engine/platform/utf8_check.h"

#include <cstdint>

namespace engine::utf8 {

Decoded DecodeAt(std::string_view text, std::size_t pos) {
    const auto byte = [&](std::size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t b0 = byte(pos);
    if (b0 < 0x80) return {b0, 1, true};

    std::size_t need = 0;
    uint8_t lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    char32_t cp = 0;
    // C0 and C1 are left out because they could only start overlong forms of ASCII characters.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2;
        cp = b0 & 0x0F;
        // E0 followed by less than A0 would be overlong, and ED followed by more than 9F would be
        // a surrogate.
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3;
        cp = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        return {U'\uFFFD', 1, false};
    }
    for (std::size_t k = 1; k <= need; ++k) {
        if (pos + k >= text.size()) return {U'\uFFFD', k, false};
        const uint8_t b = byte(pos + k);
        const uint8_t min = k == 1 ? lo : 0x80;
        const uint8_t max = k == 1 ? hi : 0xBF;
        // The offending byte is not consumed, so it is decoded afresh next: E2 82 41 gives one
        // invalid result of length 2, then a valid 'A'.
        if (b < min || b > max) return {U'\uFFFD', k, false};
        cp = (cp << 6) | (b & 0x3F);
    }
    return {cp, need + 1, true};
}

bool IsValid(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const Decoded d = DecodeAt(text, pos);
        if (!d.valid) return false;
        pos += d.length;
    }
    return true;
}

std::string ReplaceInvalid(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const Decoded d = DecodeAt(text, pos);
        if (d.valid)
            out.append(text.substr(pos, d.length));
        else
            out += "\xEF\xBF\xBD";
        pos += d.length;
    }
    return out;
}

}  // namespace engine::utf8
