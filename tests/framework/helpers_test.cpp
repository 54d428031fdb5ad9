/*
 * Checks the framework's small helpers for numbers, null tests, strings, arrays, vectors and
 * durations, mainly through tables of inputs with their expected results. The tables pin down the
 * edge cases: which way negative values round, what a step of zero does, and which inputs raise a
 * standard exception instead of wrapping. The helpers are called directly, without a game world.
 * The array tests alone use a fixture, which resets the engine's statics before each test. One
 * date check reads the device clock, so its date is built to hold on any day.
 */
#include "framework/helpers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <list>
#include <vector>

#include "engine/core/reset.h"

namespace {

// NaN plays three parts below: a number that has no integer, a colour channel without a value, and
// the mark for a vector component that is to be left alone.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// For the rounding tables by is the step. In the clamp table it is the lower bound.
struct FloatPairCase {
    float value, by, expected;
};

TEST(FloatHelpers, FloorRoundToAndFloorToMultiples) {
    // This floor cuts towards zero: -7.5 in steps of 2 gives -6, not -8. A step of 0 returns the
    // value unchanged instead of dividing by it.
    const FloatPairCase floorCases[] = {
        {7.5f, 2, 6}, {-7.5f, 2, -6}, {6, 2, 6}, {0.5f, 2, 0}, {7, 5, 5}, {7, 0, 7},
    };
    for (const auto& c : floorCases) EXPECT_EQ(Tavo::Float::floor(c.value, c.by), c.expected) << c.value << ',' << c.by;

    // A value already on a multiple stays. Any other is cut towards zero and then raised by one
    // step: 7 becomes 5 + 5 = 10, and -7 becomes -5 + 5 = 0.
    const FloatPairCase roundToCases[] = {
        {7, 5, 10}, {10, 5, 10}, {0, 5, 0}, {0.5f, 5, 5}, {-7, 5, 0}, {-10, 5, -10}, {7, 0, 7},
    };
    for (const auto& c : roundToCases) EXPECT_EQ(Tavo::Float::roundTo(c.value, c.by), c.expected) << c.value << ',' << c.by;

    // floorTo goes down towards negative infinity, unlike floor above: -7 gives -10 and -7.5 gives
    // -8. The sign of the step does not matter, so 7 with -5 gives 5.
    const FloatPairCase floorToCases[] = {
        {7, 5, 5}, {10, 5, 10}, {-7, 5, -10}, {-10, 5, -10}, {7.5f, 2, 6}, {-7.5f, 2, -8}, {7, -5, 5}, {7, 0, 7},
    };
    for (const auto& c : floorToCases) EXPECT_EQ(Tavo::Float::floorTo(c.value, c.by), c.expected) << c.value << ',' << c.by;
}

TEST(FloatHelpers, IntRoundToMatchesTheFloatForm) {
    // The last row needs its own handling, because dividing INT32_MIN by -1, or taking that
    // remainder, overflows in C++.
    const int cases[][3] = {{7, 5, 10}, {10, 5, 10}, {-7, 5, 0}, {-10, 5, -10}, {7, 0, 7}, {INT32_MIN, -1, INT32_MIN}};
    for (const auto& c : cases) EXPECT_EQ(Tavo::Float::roundTo(c[0], c[1]), c[2]) << c[0] << ',' << c[1];
    // The multiple below INT32_MAX is 2147483645. Adding 5 leaves the int range, so the call
    // throws rather than wrap to a negative number.
    EXPECT_THROW(Tavo::Float::roundTo(INT32_MAX, 5), std::overflow_error);
}

TEST(FloatHelpers, ClampAbsDistance) {
    // Here by is the minimum, and the maximum is 1 for all three rows.
    const FloatPairCase clampCases[] = {{-1, 0, 0}, {0.5f, 0, 0.5f}, {2, 0, 1}};
    for (const auto& c : clampCases) EXPECT_EQ(Tavo::Float::clamp(c.value, c.by, 1), c.expected);
    // Crossed bounds: below min gives min, everything else max.
    EXPECT_EQ(Tavo::Float::clamp(1, 5, 2), 5);
    // 5 is not below the minimum 5, so the maximum 2 decides, although 2 is below that minimum.
    EXPECT_EQ(Tavo::Float::clamp(5, 5, 2), 2);
    EXPECT_EQ(Tavo::Float::clamp(9, 5, 2), 2);

    EXPECT_EQ(Tavo::Float::abs(-3.5f), 3.5f);
    EXPECT_EQ(Tavo::Float::abs(2), 2);
    EXPECT_EQ(Tavo::Float::distance(3, -4), 7);
    EXPECT_EQ(Tavo::Float::distance(-4, 3), 7);
}

TEST(FloatHelpers, PowersLogsAndConversions) {
    // The exponent's type picks the form. An int exponent gives the exact float power, so 2 to the
    // -1 is 0.5, while a float exponent gives a result rounded to a whole number.
    EXPECT_EQ(Tavo::Float::pow(2.0f, 10), 1024.0f);
    EXPECT_EQ(Tavo::Float::pow(2.0f, -1), 0.5f);
    EXPECT_EQ(Tavo::Float::pow(2.0f, 0.5f), 1);  // 1.414 -> 1
    EXPECT_EQ(Tavo::Float::pow(6.25f, 0.5f), 2);  // 2.5 -> 2, half to even
    EXPECT_EQ(Tavo::Float::pow(12.25f, 0.5f), 4);  // 3.5 -> 4
    // The rounded form must fit an int, and 10 to the 12th does not.
    EXPECT_THROW(Tavo::Float::pow(10.0f, 12.0f), std::overflow_error);

    EXPECT_EQ(Tavo::Float::log2(3), 2);  // 1.585
    EXPECT_EQ(Tavo::Float::log2(8), 3);
    // With a base given, the result is not rounded to a whole number, so the comparison allows for
    // float error.
    EXPECT_FLOAT_EQ(Tavo::Float::log(1000, 10), 3);
    EXPECT_EQ(Tavo::Float::ceil(-1.5f), -1);
    EXPECT_EQ(Tavo::Float::sqrt(9), 3);

    // A double too large for a float becomes the largest finite float of the same sign, not
    // infinity.
    EXPECT_EQ(Tavo::Float::toFloat(1e300), std::numeric_limits<float>::max());
    EXPECT_EQ(Tavo::Float::toFloat(-1e300), -std::numeric_limits<float>::max());
    EXPECT_EQ(Tavo::Float::toFloat(0.25), 0.25f);

    EXPECT_EQ(Tavo::Float::Lerp(10.0, 20.0, 0.25f), 12.5);
    // The factor is limited to 0 to 1, so 2 gives the end value and -1 the start value.
    EXPECT_EQ(Tavo::Float::Lerp(10.0, 20.0, 2.0f), 20.0);
    EXPECT_EQ(Tavo::Float::Lerp(10.0, 20.0, -1.0f), 10.0);
}

TEST(FloatHelpers, GetDigitsYieldsWholeDecimalDigits) {
    // The sign and the fraction are dropped, and a number below 1 still yields a single 0. The
    // last row is past the range of a 64-bit integer, so the digits cannot be taken through one.
    const std::pair<double, std::vector<double>> cases[] = {
        {4721.9, {4, 7, 2, 1}}, {0, {0}}, {-305, {3, 0, 5}}, {0.75, {0}}, {1e20, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& [source, digits] : cases) {
        std::vector<double> got;
        for (double d : Tavo::Float::GetDigits(source)) got.push_back(d);
        EXPECT_EQ(got, digits) << source;
    }
    // The exception comes from the call itself, since nothing loops over the result here.
    EXPECT_THROW(Tavo::Float::GetDigits(std::nan("")), std::domain_error);
}

TEST(IntHelpers, FloorRoundAbsLogClamp) {
    // Int::floor with a step cuts towards zero as Float::floor does, so -7 gives -5. The form with
    // one float, tested further down, goes downwards and takes -0.5 to -1.
    const int floorCases[][3] = {{7, 5, 5}, {10, 5, 10}, {-7, 5, -5}, {-10, 5, -10}, {7, 0, 7}, {INT32_MIN, -1, INT32_MIN}};
    for (const auto& c : floorCases) EXPECT_EQ(Tavo::Int::floor(c[0], c[1]), c[2]) << c[0] << ',' << c[1];

    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
    const std::pair<float, int> roundCases[] = {{2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {0.49f, 0}, {-0.6f, -1}};
    for (const auto& [v, r] : roundCases) EXPECT_EQ(Tavo::Int::round(v), r) << v;
    EXPECT_EQ(Tavo::Int::floor(-0.5f), -1);
    EXPECT_EQ(Tavo::Int::floor(2.9f), 2);
    // NaN and 3e9 have no int value, and converting them directly would be undefined behaviour.
    // Both forms throw instead.
    EXPECT_THROW(Tavo::Int::round(kNaN), std::overflow_error);
    EXPECT_THROW(Tavo::Int::floor(3e9f), std::overflow_error);

    EXPECT_EQ(Tavo::Int::abs(-5), 5);
    EXPECT_EQ(Tavo::Int::abs(INT32_MAX), INT32_MAX);
    // The int range has no +2147483648, so the smallest int has no absolute value that could be
    // returned.
    EXPECT_THROW(Tavo::Int::abs(INT32_MIN), std::overflow_error);

    EXPECT_EQ(Tavo::Int::log2(3), 2);
    EXPECT_EQ(Tavo::Int::log2(1024), 10);
    // A quotient of logarithms can come out just under 3. Rounding to the nearest int, not
    // cutting, keeps the answer at 3.
    EXPECT_EQ(Tavo::Int::log(1000, 10), 3);
    // Zero has no logarithm, and base 1 has logarithm 0, which would mean a division by zero. Both
    // are refused with the same exception.
    EXPECT_THROW(Tavo::Int::log(0, 10), std::domain_error);
    EXPECT_THROW(Tavo::Int::log(8, 1), std::domain_error);

    EXPECT_EQ(Tavo::Int::clamp(-3, 0, 10), 0);
    EXPECT_EQ(Tavo::Int::clamp(30, 0, 10), 10);
    // The bounds are crossed. 3 is below the minimum 5, so the minimum is returned before the
    // maximum is considered.
    EXPECT_EQ(Tavo::Int::clamp(3, 5, 2), 5);
    EXPECT_EQ(Tavo::Int::toInt(std::uint8_t{255}), 255);
}

TEST(BoolHelpers, NullPtrAndItsCallbacks) {
    int x = 1;
    const int* none = nullptr;
    EXPECT_TRUE(Tavo::Bool::nullPtr(none));
    EXPECT_FALSE(Tavo::Bool::nullPtr(&x));
    // An empty smart pointer counts as null just like a raw one.
    EXPECT_TRUE(Tavo::Bool::nullPtr(std::shared_ptr<int>()));

    std::vector<int> empty, full{1};
    std::vector<int>* noVector = nullptr;
    // For a vector, both a null pointer and an existing vector without elements are reported as
    // null.
    EXPECT_TRUE(Tavo::Bool::nullPtr(noVector));
    EXPECT_TRUE(Tavo::Bool::nullPtr(&empty));  // a mutable vector still counts as an array
    EXPECT_FALSE(Tavo::Bool::nullPtr(&full));

    int calls = 0;
    // A callback without parameters runs whatever the answer is. The two calls here return false
    // and true, and both are counted.
    EXPECT_FALSE(Tavo::Bool::nullPtr(&x, [&] { ++calls; }));
    EXPECT_TRUE(Tavo::Bool::nullPtr(none, [&] { ++calls; }));
    EXPECT_EQ(calls, 2);

    // A callback that takes a bool receives the same answer that the function returns, so it can
    // tell the two cases apart.
    std::vector<bool> seen;
    Tavo::Bool::nullPtr(&empty, [&](bool absent) { seen.push_back(absent); });
    Tavo::Bool::nullPtr(&full, [&](bool absent) { seen.push_back(absent); });
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    // A callback that holds no function is rejected as a bad argument. It does not surface as
    // std::bad_function_call.
    EXPECT_THROW(Tavo::Bool::nullPtr(&x, std::function<void()>()), std::invalid_argument);
}

TEST(BoolHelpers, ColorCompareAndInsideCircle) {
    const engine::Color a(0.51f, 0.2f, 0.3f, 1.0f);
    // Each channel is multiplied by the last argument and cut to a whole number before comparing.
    // With 10, both 0.51 and 0.59 become 5 and match; with 100 they become 51 and 59 and differ.
    EXPECT_TRUE(Tavo::Bool::ColorCompare(a, engine::Color(0.59f, 0.2f, 0.3f, 1.0f), 10));
    EXPECT_FALSE(Tavo::Bool::ColorCompare(a, engine::Color(0.59f, 0.2f, 0.3f, 1.0f), 100));
    // Alpha is compared too: the other three channels are identical here.
    EXPECT_FALSE(Tavo::Bool::ColorCompare(a, engine::Color(0.51f, 0.2f, 0.3f, 0.0f), 10));
    EXPECT_TRUE(Tavo::Bool::ColorCompare(engine::Color(-0.05f, 0, 0), engine::Color(0.05f, 0, 0), 10));  // both truncate to 0

    const engine::Vector3 origin(0, 0, 0);
    // 3 squared plus 3.9 squared is 24.21, below the radius squared of 25. With 4 in place of 3.9
    // the sum is exactly 25, which no longer counts as inside.
    EXPECT_TRUE(Tavo::Bool::insideCircle(5, origin, engine::Vector3(3, 3.9f, 100)));  // z ignored
    EXPECT_FALSE(Tavo::Bool::insideCircle(5, origin, engine::Vector3(3, 4, 0)));     // on the edge is outside
    EXPECT_FALSE(Tavo::Bool::insideCircle(5, engine::Vector2(1, 1), engine::Vector2(7, 1)));
}

TEST(StringHelpers, ColorTags) {
    EXPECT_EQ(Tavo::String::color("Audio Initialized.", engine::Color::blue()), "<color=#0000ffff>Audio Initialized.</color>");
    // Channels are scaled to 255 and rounded, so 0.5 becomes 127.5 and then 128, written 80. The
    // 10 needs its leading zero, or the later digits would shift.
    EXPECT_EQ(Tavo::String::color("x", engine::Color(0, 0.5f, 10 / 255.0f, 1)), "<color=#00800aff>x</color>");
    // Channels are limited to 0 to 1 before scaling: 2 becomes ff, -1 becomes 00, and NaN is
    // written as 00 as well.
    EXPECT_EQ(Tavo::String::color("x", engine::Color(2, -1, kNaN, 0)), "<color=#ff000000>x</color>");
    EXPECT_EQ(Tavo::String::color("x", engine::Color32(1, 2, 171, 16)), "<color=#0102ab10>x</color>");
    // Text is placed behind the # as it stands, without being checked or converted.
    EXPECT_EQ(Tavo::String::color("x", std::string_view("red")), "<color=#red>x</color>");
}

TEST(StringHelpers, HexDigits) {
    // Two digits are the minimum, not a fixed width: 10 is padded to 0a, while 256 takes three
    // digits. A negative number shows its 32-bit two's complement pattern.
    const std::pair<int, const char*> hexCases[] = {{0, "00"}, {10, "0a"}, {255, "ff"}, {256, "100"}, {-1, "ffffffff"}};
    for (const auto& [v, text] : hexCases) EXPECT_EQ(Tavo::String::toHex(v, ""), text) << v;
    // The second argument is appended to the digits, so 171 gives ab followed by cd. This lets
    // several channels be chained.
    EXPECT_EQ(Tavo::String::toHex(171, "cd"), "abcd");
    EXPECT_EQ(Tavo::String::getHexString(0, true), "00");
    EXPECT_EQ(Tavo::String::getHexString(0, false), "0");
    // The flag doubles a zero and nothing else: 15 stays a single f even when it is set.
    EXPECT_EQ(Tavo::String::getHexString(15, true), "f");
    EXPECT_THROW(Tavo::String::getHexString(16, false), std::out_of_range);
}

TEST(StringHelpers, CompositeFormat) {
    struct Case {
        std::string got, expected;
    };
    // The rows follow .NET composite formatting. Doubled braces print one brace, and a width of 4
    // pads on the left, -4 on the right. D3 counts digits without the sign, so -7 becomes -007.
    // Halves round away from zero, as 2.25 to 2.3, and a result that rounds to zero loses its
    // minus sign. Rounding can also add a digit: 9.96 becomes 10.0, and 999999.999 becomes
    // 1,000,000.00.
    const Case cases[] = {
        {Tavo::String::format("{0} Initialized", "----------Audio----------"), "----------Audio---------- Initialized"},
        {Tavo::String::format("File saved, event {0}\n{1}", "OnApplicationQuit", "/data/x.qv"), "File saved, event OnApplicationQuit\n/data/x.qv"},
        {Tavo::String::format("{1}{0}{1}", 1, "-"), "-1-"},
        {Tavo::String::format("{{{0}}}", 5), "{5}"},
        {Tavo::String::format("[{0,4}][{0,-4}]", "ab"), "[  ab][ab  ]"},
        {Tavo::String::format("{0} {1} {2}", true, 2.5, 0.1f), "True 2.5 0.1"},
        {Tavo::String::format("{0:D3} {0:X} {1:X2} {2:F1} {3:N0}", -7, 255, 2.25, 1234567), "-007 FFFFFFF9 FF 2.3 1,234,567"},
        {Tavo::String::format("{0} {1}", 1e20, 1e-7), "1E+20 1E-07"},
        {Tavo::String::format("{0:F2} {1:F1} {2:F0} {3:F2} {4:N2}", 0.125, 9.96, -0.4, -0.001, 999999.999), "0.13 10.0 0 0.00 1,000,000.00"},
        {Tavo::String::format("Width: {0}, Height: {1}, Aspect: {2}", 1080, 1920, 0.5625f), "Width: 1080, Height: 1920, Aspect: 0.5625"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);

    // The span form takes arguments whose number is not fixed in the call.
    const Tavo::String::FormatArg args[] = {"a", 2};
    EXPECT_EQ(Tavo::String::format("{0}{1}", std::span<const Tavo::String::FormatArg>(args)), "a2");
    // One double is passed, so index 1 is out of range. The others have an unclosed or stray
    // brace, an index that is not a plain number, an unknown format letter, or D, which is for
    // integers and not for 2.5.
    for (const char* bad : {"{1}", "{0", "}", "{x}", "{0:Q}", "{0:D}", "{-1}"})
        EXPECT_THROW(Tavo::String::format(bad, 2.5), std::invalid_argument) << bad;
    // Text takes no format string, as on the managed platforms.
    EXPECT_EQ(Tavo::String::format("{0:Q}", "text"), "text");
}

TEST(StringHelpers, Joining) {
    EXPECT_EQ(Tavo::String::endline("a"), "a\n");
    EXPECT_EQ(Tavo::String::insertBefore("file", "dir/"), "dir/file");
    EXPECT_EQ(Tavo::String::insertAfter("file", ".qv"), "file.qv");
    // The text comes first, then what goes before it and what goes after it. The bracketed result
    // is also the stem of the file name that the PlayerPrefs tests read.
    EXPECT_EQ(Tavo::String::insert("Tavo.PlayerPrefs", "(", ")"), "(Tavo.PlayerPrefs)");
}

class ArrayHelpers : public ::testing::Test {
protected:
    // Clearing the engine's statics first keeps state left by earlier tests out of the random
    // draws.
    void SetUp() override { engine::ResetStatics(); }
};

TEST_F(ArrayHelpers, RandomElementCoversEveryIndexAndFailsWhenEmpty) {
    EXPECT_EQ(Tavo::Array::GetRandomElement(std::vector<int>{42}), 42);
    // A list has no access by index, so this also shows that the helper works on containers that
    // can merely be walked through.
    const std::list<int> values{0, 1, 2, 3};
    std::vector<int> hits(4, 0);
    // Each value equals its position, so it can serve as the index into hits. With even odds, the
    // chance that 400 draws miss one of four values is about 0.75 to the 400th, which is
    // negligible.
    for (int i = 0; i < 400; ++i) ++hits[static_cast<std::size_t>(Tavo::Array::GetRandomElement(values))];
    for (int h : hits) EXPECT_GT(h, 0);
    EXPECT_THROW(Tavo::Array::GetRandomElement(std::vector<int>{}), std::out_of_range);
}

TEST_F(ArrayHelpers, ClearAndForEach) {
    std::vector<int> v{1, 2, 3};
    // clear overwrites each element with the given value and keeps the size. It returns the same
    // vector, not a copy, as the compared addresses show.
    EXPECT_EQ(&Tavo::Array::clear(v, 9), &v);
    EXPECT_EQ(v, (std::vector<int>{9, 9, 9}));

    std::vector<std::string> seen;
    Tavo::Array::forEach(std::vector<std::string>{"a", "b"}, [&](const std::string& s) { seen.push_back(s); });
    // The callable's parameters choose the form. One that takes an int as well receives the
    // position, counted from 0.
    Tavo::Array::forEach(std::vector<std::string>{"c", "d"}, [&](const std::string& s, int i) { seen.push_back(s + std::to_string(i)); });
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c0", "d1"}));
}

TEST(VectorHelpers, SetKeepsNaNComponents) {
    const engine::Vector3 v(1, 2, 3);
    EXPECT_EQ(Tavo::Vec3::set(v, 7, kNaN, 9), engine::Vector3(7, 2, 9));
    // With no component given, the vector comes back unchanged.
    EXPECT_EQ(Tavo::Vec3::set(v, kNaN, kNaN, kNaN), v);
    EXPECT_EQ(Tavo::Vec2::set(engine::Vector2(1, 2), kNaN, 5), engine::Vector2(1, 5));
}

TEST(VectorHelpers, ComponentFlags) {
    const engine::Vector2 v2(-1.5f, 2.5f);
    // The flags say which components are worked on, and the others pass through. Without flags all
    // of them are.
    EXPECT_EQ(Tavo::Vec2::abs(v2, true, false), engine::Vector2(1.5f, 2.5f));
    // neg makes a component negative rather than flipping its sign: -1.5 stays -1.5, and 2.5
    // becomes -2.5.
    EXPECT_EQ(Tavo::Vec2::neg(v2), engine::Vector2(-1.5f, -2.5f));
    EXPECT_EQ(Tavo::Vec2::neg(v2, false, true), engine::Vector2(-1.5f, -2.5f));
    // Halves go to the even number here too, so -1.5 gives -2 and 2.5 gives 2.
    EXPECT_EQ(Tavo::Vec2::round(v2), engine::Vector2(-2, 2));
    EXPECT_EQ(Tavo::Vec2::floor(v2, true, false), engine::Vector2(-2, 2.5f));

    const engine::Vector3 v3(-0.5f, 1.5f, -2.7f);
    EXPECT_EQ(Tavo::Vec3::abs(v3, false, true, true), engine::Vector3(-0.5f, 1.5f, 2.7f));
    EXPECT_EQ(Tavo::Vec3::round(v3), engine::Vector3(-0.0f, 2, -3));
    EXPECT_EQ(Tavo::Vec3::floor(v3, true, true, false), engine::Vector3(-1, 1, -2.7f));
    // Each component is limited by its own pair of bounds: -5 rises to 0, 0.5 stays, and 5 drops
    // to 1.
    EXPECT_EQ(Tavo::Vec3::clamp(engine::Vector3(-5, 0.5f, 5), engine::Vector3(0, 0, 0), engine::Vector3(1, 1, 1)),
              engine::Vector3(0, 0.5f, 1));
}

TEST(VectorHelpers, LerpClampsT) {
    const engine::Vector3 a(0, 0, 0), b(10, 20, 30);
    EXPECT_EQ(Tavo::Vec3::lerp(a, b, 0.5f), engine::Vector3(5, 10, 15));
    // A factor outside 0 to 1 stops at the nearer end instead of running past it.
    EXPECT_EQ(Tavo::Vec3::lerp(a, b, 3), b);
    EXPECT_EQ(Tavo::Vec2::lerp(engine::Vector2(1, 1), engine::Vector2(3, 5), -1), engine::Vector2(1, 1));
}

TEST(DateTimeHelper, SplitsDurations) {
    struct Case {
        double seconds;
        Tavo::DateTime expected;
    };
    // A year counts as 365 days, or 31536000 s, and a month as 30 days, or 2592000 s. The third
    // row splits into one year, two months and 59 s, with the fraction of a second dropped.
    const Case cases[] = {
        {86400 + 3600 + 60 + 1, {0, 0, 1, 1, 1, 1}},
        {31536000, {1, 0, 0, 0, 0, 0}},
        {31536000 + 2592000 * 2 + 59.9, {1, 2, 0, 0, 0, 59}},
        {0, {0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const Tavo::DateTime got(c.seconds);
        EXPECT_EQ(got, c.expected) << c.seconds << " -> " << got.ToString();
    }
    // So many years do not fit the int fields, and NaN has no parts at all. Both are refused
    // before a conversion could go wrong.
    EXPECT_THROW(Tavo::DateTime(1e300), std::out_of_range);
    EXPECT_THROW(Tavo::DateTime(std::nan("")), std::out_of_range);
}

TEST(DateTimeHelper, TotalsAndSubtraction) {
    const Tavo::DateTime d(1, 1, 1, 1, 1, 1);
    EXPECT_EQ(d.TotalSeconds(), 31536000.0 + 2592000 + 86400 + 3600 + 60 + 1);
    EXPECT_EQ(d.TotalMinutes(), d.TotalSeconds() / 60);
    EXPECT_EQ(d.TotalHour(), d.TotalSeconds() / 60 / 60);
    // The totals keep their fraction: twelve hours are half a day.
    EXPECT_EQ(Tavo::DateTime(0, 0, 3, 12, 0, 0).TotalDays(), 3.5);
    // 100 years of seconds is beyond an int and must not wrap.
    EXPECT_EQ(Tavo::DateTime(100, 0, 0, 0, 0, 0).TotalSeconds(), 3153600000.0);

    // Hours and minutes borrow from the days: 53 h minus 30 h 30 min is 22 h 30 min, and no field
    // comes out negative.
    EXPECT_EQ(Tavo::DateTime(0, 0, 2, 5, 0, 0) - Tavo::DateTime(0, 0, 1, 6, 30, 0), Tavo::DateTime(0, 0, 0, 22, 30, 0));
    EXPECT_NE(Tavo::DateTime(0, 0, 0, 0, 0, 1), Tavo::DateTime(0, 0, 0, 0, 1, 0));
}

TEST(DateTimeHelper, CalendarTextAndNextDay) {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so the month 2 set below is March. The
    // conversion has to undo both offsets.
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 9;
    t.tm_min = 7;
    t.tm_sec = 3;
    const Tavo::DateTime d = t;
    // The order is day, month, year, and the numbers are not padded with zeros.
    EXPECT_EQ(d.ToString(), "5/3/2024/9:7:3");

    // At midnight a whole day remains, and it is given as 24 hours, not carried into the day
    // field.
    EXPECT_EQ(Tavo::DateTime(2024, 3, 5, 0, 0, 0).TimeUntilNextDay(), Tavo::DateTime(0, 0, 0, 24, 0, 0));
    EXPECT_EQ(Tavo::DateTime(2024, 3, 5, 23, 59, 59).TimeUntilNextDay(), Tavo::DateTime(0, 0, 0, 0, 0, 1));
    // 24:00:00 minus 9:07:03 leaves 14:52:57.
    EXPECT_EQ(Tavo::DateTime(2024, 3, 5, 9, 7, 3).TimeUntilNextDay(), Tavo::DateTime(0, 0, 0, 14, 52, 57));
}

TEST(DateTimeHelper, IsTheDayPassedChecksDayThenMonthThenYear) {
    const Tavo::DateTime saved(2024, 3, 5, 10, 0, 0);
    // The hour plays no part: thirteen hours later on the same date is still the same day.
    EXPECT_FALSE(saved.IsTheDayPassed(Tavo::DateTime(2024, 3, 5, 23, 0, 0)));
    EXPECT_TRUE(saved.IsTheDayPassed(Tavo::DateTime(2024, 3, 6, 0, 0, 0)));
    // The day number 1 is smaller than 5, so the month has to decide. In the next check day and
    // month are both smaller, and the year decides.
    EXPECT_TRUE(saved.IsTheDayPassed(Tavo::DateTime(2024, 4, 1, 0, 0, 0)));
    EXPECT_TRUE(saved.IsTheDayPassed(Tavo::DateTime(2025, 1, 1, 0, 0, 0)));
    EXPECT_FALSE(saved.IsTheDayPassed(Tavo::DateTime(2023, 2, 4, 0, 0, 0)));
    // A date saved later than the device's today has not passed.
    const Tavo::DateTime now = Tavo::DateTime::Now();
    // Called without an argument, the date is compared with the device's today. No today has a
    // larger day than 31, a larger month than 12 or a year beyond the next, so the answer is the
    // same whenever the test runs.
    EXPECT_FALSE(Tavo::DateTime(now.Year + 1, 12, 31, 0, 0, 0).IsTheDayPassed());
}

}  // namespace
