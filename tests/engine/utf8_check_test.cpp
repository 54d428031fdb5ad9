#include "engine/platform/utf8_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Utf8Check, AcceptsWellFormedBoundaries) {
    const std::vector<std::string> good = {
        "", "plain", std::string("\0", 1), "\x7F", "\xC2\x80", "\xDF\xBF", "\xE0\xA0\x80", "\xED\x9F\xBF",
        "\xEE\x80\x80", "\xEF\xBF\xBF", "\xF0\x90\x80\x80", "\xF4\x8F\xBF\xBF",
    };
    for (const std::string& s : good) EXPECT_TRUE(engine::utf8::IsValid(s)) << s;
    EXPECT_EQ(engine::utf8::DecodeAt("\xF0\x9F\x98\x80", 0).codePoint, U'\U0001F600');
}

// Each ill-formed sequence turns into as many U+FFFD as it has maximal ill-formed subparts.
TEST(Utf8Check, ReplacesMaximalIllFormedSubparts) {
    const std::string r = "\xEF\xBF\xBD";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"\x80", r},
        {"\xC0\xAF", r + r},                    // overlong lead bytes never start a sequence
        {"\xE0\x80\xAF", r + r + r},            // overlong three-byte form
        {"\xED\xA0\x80", r + r + r},            // surrogate
        {"\xF4\x90\x80\x80", r + r + r + r},    // above U+10FFFF
        {"\xE2\x82", r},                        // cut short: one subpart
        {"a\xE2\x82" "b", "a" + r + "b"},
        {"\xF0\x9F\x98", r},
        {"\xF5\x80", r + r},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_FALSE(engine::utf8::IsValid(in));
        EXPECT_EQ(engine::utf8::ReplaceInvalid(in), out);
    }
    EXPECT_EQ(engine::utf8::ReplaceInvalid("h\xC3\xA9"), "h\xC3\xA9");
}

}  // namespace
