/*
 * Checks regex replacement and matching through compiled PCRE2 patterns, covering output longer
 * than the input, empty and unmatched subjects, invalid UTF-8 and a pattern that does not compile.
 */
#include "framework/text_pattern.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using namespace Tavo::TextPattern;

TEST(TextPattern, ReplaceAllGrowsPastTheFirstGuessAndKeepsShortResults) {
    const Code boundary = Compile("([a-z])([A-Z])", 0);
    std::string camel, spaced;
    // The 120 input characters become 180, because each of the 60 matches gains a space.
    for (int i = 0; i < 60; ++i) {
        camel += "aB";
        spaced += "a B";
    }
    EXPECT_EQ(ReplaceAll(boundary.get(), camel, "$1 $2"), spaced);
    EXPECT_EQ(ReplaceAll(boundary.get(), "", "$1 $2"), "");
    EXPECT_EQ(ReplaceAll(boundary.get(), "plain", "$1 $2"), "plain");

    const Code vowels = Compile("[aeiou]", 0);
    EXPECT_EQ(ReplaceAll(vowels.get(), "education", ""), "dctn");
}

TEST(TextPattern, BadInputAndBadPatternsAreClearErrors) {
    const Code utf = Compile("x", PCRE2_UTF);
    // No UTF-8 sequence can begin with 0xFF, so under PCRE2_UTF replacing throws while matching
    // just answers false.
    EXPECT_THROW(ReplaceAll(utf.get(), "\xFF\xFEx", ""), std::invalid_argument);
    EXPECT_FALSE(Matches(utf.get(), "\xFF\xFEx"));
    EXPECT_TRUE(Matches(utf.get(), "axb"));

    try {
        Compile("(unclosed", 0);
        FAIL() << "compiled";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("(unclosed"), std::string::npos);
    }
}

}  // namespace
