#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/json_codec.h"

using namespace engine;

namespace {

struct Mixed {
    std::vector<bool> flags;
    Color32 tint;
    std::vector<Color32> palette;
    ENGINE_FIELDS(flags, tint, palette)
};

TEST(JsonCodecValuesTest, BoolListsAndByteColoursRoundTrip) {
    Mixed m;
    m.flags = {true, false, true};
    m.tint = Color32(1, 2, 3, 4);
    m.palette = {Color32(255, 0, 0), Color32(0, 0, 0, 0)};
    const std::string text = JsonUtility::ToJson(m);
    EXPECT_EQ(text, R"({"flags":[true,false,true],"tint":{"r":1,"g":2,"b":3,"a":4},)"
                    R"("palette":[{"r":255,"g":0,"b":0,"a":255},{"r":0,"g":0,"b":0,"a":0}]})");
    Mixed back = JsonUtility::FromJson<Mixed>(text);
    EXPECT_EQ(back.flags, m.flags);
    EXPECT_EQ(back.tint, m.tint);
    EXPECT_EQ(back.palette, m.palette);
}

TEST(JsonCodecValuesTest, ByteColourChannelsAreClampedAndMissingOnesKept) {
    Mixed m;
    m.tint = Color32(9, 9, 9, 9);
    JsonUtility::FromJsonOverwrite(R"({"tint":{"r":300,"g":-5,"b":7.9},"flags":[1,0,"x"]})", m);
    EXPECT_EQ(m.tint, Color32(255, 0, 7, 9));
    EXPECT_EQ(m.flags, (std::vector<bool>{true, false, false}));
    JsonUtility::FromJsonOverwrite(R"({"tint":[10,20,30]})", m);
    EXPECT_EQ(m.tint, Color32(10, 20, 30, 255));
}

enum class Mode : int8_t { Off = 0, On = 1 };

struct Numbers {
    int i = -7;
    int64_t wide = -7;
    uint8_t byte = 7;
    Mode mode = Mode::On;
    float f = -7;
    double d = -7;
    ENGINE_FIELDS(i, wide, byte, mode, f, d)
};

// Every float the writer writes reads back as the same float. The shortest text of the largest
// ("3.4028235e+38") lies past it, but within half its last place, so it rounds back to it.
TEST(JsonCodecValuesTest, EveryFloatWrittenReadsBackEqual) {
    constexpr float kMax = std::numeric_limits<float>::max();
    constexpr float kMin = std::numeric_limits<float>::min();
    constexpr float kTiny = std::numeric_limits<float>::denorm_min();
    const float floats[] = {kMax,   -kMax,   kMin,   -kMin, kTiny, -kTiny, 1e-40f, std::nextafter(kMax, 0.0f),
                            0.1f,   -0.0f,   1.0f / 3, 16777217.0f, -1e38f};
    for (const float f : floats) {
        Numbers n;
        n.f = f;
        const std::string text = JsonUtility::ToJson(n);
        Numbers back;
        JsonUtility::FromJsonOverwrite(text, back);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back.f), std::bit_cast<std::uint32_t>(f)) << text;
    }
}

// One range check for every reader of outside numbers: a finite number reads as the nearest float,
// up to the largest float plus half its last place; from there on it would round to infinity.
TEST(JsonCodecValuesTest, NumbersReadAsTheNearestFloatUpToHalfALastPlacePastTheLargest) {
    constexpr float kMax = std::numeric_limits<float>::max();
    constexpr double kBound = 3.4028235677973366e38;  // kMax plus half its last place
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double given;
        std::optional<float> read;
    } cases[] = {
        {3.4028235e38, kMax},
        {-3.4028235e38, -kMax},
        {std::nextafter(kBound, 0.0), kMax},
        {-std::nextafter(kBound, 0.0), -kMax},
        {kBound, std::nullopt},
        {-kBound, std::nullopt},
        {std::nextafter(kBound, inf), std::nullopt},
        {3.4028236e38, std::nullopt},
        {-1e39, std::nullopt},
        {static_cast<double>(std::numeric_limits<float>::min()), std::numeric_limits<float>::min()},
        {1e-45, std::numeric_limits<float>::denorm_min()},
        {-1e-45, -std::numeric_limits<float>::denorm_min()},
        {1e-50, 0.0f},
        {inf, std::nullopt},
        {-inf, std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
    };
    for (const auto& c : cases) {
        char text[40];
        std::snprintf(text, sizeof text, "%.17g", c.given);
        SCOPED_TRACE(text);
        EXPECT_EQ(NarrowFloat<float>(c.given), c.read);
        EXPECT_EQ(JsonFloat<float>(Json(c.given)), c.read);
        if (std::isfinite(c.given)) {
            EXPECT_EQ(JsonFloat<float>(ParseJson(text)), c.read);
            Numbers n;
            JsonUtility::FromJsonOverwrite(std::string(R"({"f":)") + text + "}", n);
            EXPECT_EQ(n.f, c.read.value_or(Numbers{}.f));
        }
    }
}

// A number that its field cannot hold exactly is of the wrong kind and leaves the field alone:
// converting it would be undefined (a float out of an integer's range) or store infinity.
TEST(JsonCodecValuesTest, NumbersAFieldCannotHoldLeaveItAlone) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* field;
        Json value;
        bool taken;
    } cases[] = {
        {"i", 1e300, false},
        {"i", 4294967297LL, false},
        {"i", 2147483648.0, false},
        {"i", -2147483649LL, false},
        {"i", 2.5, false},
        {"i", nan, false},
        {"i", 2147483647, true},
        {"i", -2147483648.0, true},
        {"i", 3.0, true},
        {"wide", 9223372036854775808.0, false},  // 2^63 as a double: one past the largest
        {"wide", 18446744073709551615ULL, false},
        {"wide", -9223372036854775807LL - 1, true},
        {"wide", -9223372036854775808.0, true},
        {"byte", 256, false},
        {"byte", -1, false},
        {"byte", 255, true},
        {"mode", 300, false},
        {"mode", 1e300, false},
        {"mode", 0, true},
        {"f", 1e300, false},
        {"f", -1e39, false},
        {"f", nan, false},
        {"f", inf, false},
        {"f", 3.4e38, true},
        {"f", 4294967297LL, true},
        {"d", nan, false},
        {"d", -inf, false},
        {"d", 1e300, true},
    };
    for (const auto& c : cases) {
        Numbers n;
        ReadValue(Json{{c.field, c.value}}, n, nullptr);
        const Numbers untouched;
        const bool changed = n.i != untouched.i || n.wide != untouched.wide || n.byte != untouched.byte || n.mode != untouched.mode ||
                             n.f != untouched.f || n.d != untouched.d;
        EXPECT_EQ(changed, c.taken) << c.field << " = " << c.value.dump();
    }
    // The values taken are the values given.
    Numbers n;
    JsonUtility::FromJsonOverwrite(R"({"i":-2147483648,"wide":-9223372036854775808,"byte":255,"mode":0,"f":0.1,"d":1e300})", n);
    EXPECT_EQ(n.i, std::numeric_limits<int>::min());
    EXPECT_EQ(n.wide, std::numeric_limits<int64_t>::min());
    EXPECT_EQ(n.byte, 255);
    EXPECT_EQ(n.mode, Mode::Off);
    EXPECT_EQ(n.f, 0.1f);
    EXPECT_EQ(n.d, 1e300);
    // Vectors, colours and rotations read their parts the same way.
    Vector3 v{1, 2, 3};
    ReadValue(Json::parse(R"({"x":1e300,"y":5,"z":-1e39})"), v, nullptr);
    EXPECT_EQ(v, Vector3(1, 5, 3));
}

}  // namespace
