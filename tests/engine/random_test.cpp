/*
 * Checks a seedable number generator and the shared one behind engine::Random. Sequences are
 * tested by running two generators side by side with the same calls in the same order, since one
 * extra draw on either side would shift the later values. The range tests use fixed seeds, so
 * their statistical limits give the same result on each run. Float scaling is also tested apart
 * from drawing, through FloatFromRaw, so that the exact end values can be fed in instead of waited
 * for.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

#include "engine/core/reset.h"
#include "engine/math/random.h"

using engine::Rng;

namespace {

// A mixed run of draws, so int, float and raw paths all count.
std::vector<double> Draws(Rng& rng, int n) {
    // An int, a float and a 32-bit unsigned value each fit a double exactly, so equal vectors mean
    // equal draws.
    std::vector<double> out;
    for (int i = 0; i < n; ++i) {
        out.push_back(rng.Range(0, 1000));
        out.push_back(rng.Range(-5.0f, 5.0f));
        out.push_back(rng.Value());
        out.push_back(rng.NextUInt());
    }
    return out;
}

}  // namespace

TEST(Rng, GeneratorIsXoshiro128StarStar) {
    // The published xoshiro128** outputs from the state {1, 2, 3, 4}: the same on every platform.
    Rng rng(0);
    // The first output can be followed by hand: the second word is 2, times 5 is 10, rotated left
    // by 7 is 1280, times 9 is 11520. The step then turns that word into 0, which gives the second
    // output.
    rng.SetState({{1, 2, 3, 4}});
    const uint32_t expected[] = {11520u, 0u, 5927040u, 70819200u, 2031721883u, 1637235492u};
    for (uint32_t e : expected) EXPECT_EQ(rng.NextUInt(), e);
}

TEST(Rng, SameSeedRepeatsAndSeedRestarts) {
    Rng a(12345), b(12345), c(12346);
    const auto first = Draws(a, 200);
    EXPECT_EQ(first, Draws(b, 200));
    EXPECT_NE(first, Draws(c, 200));
    a.Seed(12345);
    EXPECT_EQ(first, Draws(a, 200));

    // State save/restore continues the same sequence.
    Rng d(7);
    (void)Draws(d, 3);
    // Saved in mid-sequence, so a restore that merely went back to the seed would fail.
    const Rng::State saved = d.GetState();
    const auto next = Draws(d, 10);
    d.SetState(saved);
    EXPECT_EQ(next, Draws(d, 10));
}

TEST(Rng, EverySeedGivesALiveState) {
    for (uint32_t seed : {0u, 1u, 0xffffffffu, 0x80000000u}) {
        Rng rng(seed);
        bool nonZero = false;
        // A single 0 is a legal output, as the reference run above shows, so one non-zero value
        // among eight is enough.
        for (int i = 0; i < 8; ++i) nonZero |= rng.NextUInt() != 0;
        EXPECT_TRUE(nonZero) << seed;
    }
    Rng rng(1);
    // From an all-zero state xoshiro can only produce zeros, so SetState must store something
    // else.
    rng.SetState({{0, 0, 0, 0}});
    const auto s = rng.GetState();
    EXPECT_NE(s.s[0] | s.s[1] | s.s[2] | s.s[3], 0u);
}

TEST(Rng, IntRangeExcludesMaxAndCoversTheRest) {
    Rng rng(99);
    std::array<int, 10> counts{};
    for (int i = 0; i < 100000; ++i) {
        const int v = rng.Range(0, 10);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 10);
        // The asserts above end the test before a bad value could index outside the array.
        ++counts[static_cast<size_t>(v)];
    }
    // Roughly uniform: each bucket within 5% of its share (deterministic for this seed).
    for (int c : counts) {
        EXPECT_GT(c, 9500);
        EXPECT_LT(c, 10500);
    }
    for (int i = 0; i < 1000; ++i) {
        const int v = rng.Range(-3, -1);
        ASSERT_TRUE(v == -3 || v == -2) << v;
    }
    // An empty or reversed range returns its first argument instead of failing.
    EXPECT_EQ(rng.Range(5, 5), 5);
    EXPECT_EQ(rng.Range(5, 2), 5);
    EXPECT_EQ(rng.Range(7, 8), 7);
}

TEST(Rng, IntRangeHandlesTheFullIntSpan) {
    Rng rng(3);
    bool negative = false, positive = false;
    for (int i = 0; i < 1000; ++i) {
        // This span is 2^32 - 1, which would overflow if it were computed as an int.
        const int v = rng.Range(INT_MIN, INT_MAX);
        ASSERT_NE(v, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(Rng, FloatScalingReachesBothEndsExactly) {
    struct Case {
        float min, max;
    };
    // The pair 3, -2 is reversed: raw 0 must still give the first argument and kFloatSteps the
    // second.
    const Case cases[] = {{0, 1}, {0.1f, 0.3f}, {-5, 100}, {0, 100}, {3, -2}, {1e-3f, 1e6f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.min << ".." << c.max);
        EXPECT_EQ(Rng::FloatFromRaw(0, c.min, c.max), c.min);
        EXPECT_EQ(Rng::FloatFromRaw(Rng::kFloatSteps, c.min, c.max), c.max);
        // Raw values past the last step are clamped to max.
        EXPECT_EQ(Rng::FloatFromRaw(Rng::kFloatSteps + 5, c.min, c.max), c.max);
        const float lo = c.min < c.max ? c.min : c.max;
        const float hi = c.min < c.max ? c.max : c.min;
        for (uint32_t raw : {1u, 2u, Rng::kFloatSteps / 2, Rng::kFloatSteps - 2, Rng::kFloatSteps - 1}) {
            const float v = Rng::FloatFromRaw(raw, c.min, c.max);
            EXPECT_GE(v, lo) << raw;
            EXPECT_LE(v, hi) << raw;
        }
    }
    EXPECT_EQ(Rng::FloatFromRaw(Rng::kFloatSteps / 2, 0, 100), 50.0f);
    EXPECT_EQ(Rng::FloatFromRaw(Rng::kFloatSteps / 4, 0, 1), 0.25f);
}

TEST(Rng, FloatDrawsStayInsideInclusiveBounds) {
    Rng rng(5);
    double sum = 0;
    for (int i = 0; i < 20000; ++i) {
        const float v = rng.Range(0.0f, 100.0f);
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 100.0f);
        const float u = rng.Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        sum += v;
    }
    // One draw has a standard deviation of about 28.9, so the mean of 20000 has about 0.2, well
    // inside the tolerance of 1.
    EXPECT_NEAR(sum / 20000, 50.0, 1.0);
    EXPECT_EQ(rng.Range(2.5f, 2.5f), 2.5f);
}

TEST(Random, InitStateAndResetDriveTheSharedGenerator) {
    engine::Random::InitState(42);
    Rng expected(42);
    for (int i = 0; i < 50; ++i) {
        ASSERT_EQ(engine::Random::Range(0, 100), expected.Range(0, 100));
        ASSERT_EQ(engine::Random::Range(-1.0f, 1.0f), expected.Range(-1.0f, 1.0f));
        ASSERT_EQ(engine::Random::value(), expected.Value());
    }
    EXPECT_EQ(&engine::Random::Generator(), &engine::Random::Generator());

    engine::ResetStatics();
    // After the reset the shared generator must act like one newly seeded with the default, with
    // no trace of seed 42.
    Rng fresh(static_cast<uint32_t>(engine::Random::kDefaultSeed));
    for (int i = 0; i < 20; ++i) ASSERT_EQ(engine::Random::Generator().NextUInt(), fresh.NextUInt());

    engine::Random::InitState(-1);  // negative seeds are as good as any
    // Converting -1 to uint32_t wraps modulo 2^32 to 0xffffffff.
    Rng negative(0xffffffffu);
    EXPECT_EQ(engine::Random::Range(0, 1 << 30), negative.Range(0, 1 << 30));
}
