#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Strict UTF-8 scanning (Unicode's well-formed byte sequences: no overlong forms, no surrogates,
// nothing above U+10FFFF).
namespace engine::utf8 {

struct Decoded {
    char32_t codePoint = 0;  // U+FFFD when !valid
    std::size_t length = 1;  // bytes consumed; for an invalid sequence its maximal ill-formed subpart
    bool valid = false;
};

// Decodes the sequence starting at text[pos]; pos must be < text.size().
Decoded DecodeAt(std::string_view text, std::size_t pos);

bool IsValid(std::string_view text);

// Replaces every maximal ill-formed subpart with U+FFFD, as lenient UTF-8 decoders do.
std::string ReplaceInvalid(std::string_view text);

}  // namespace engine::utf8
