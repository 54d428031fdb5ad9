/*
 * Pins down the arithmetic and the stored state behind prices, rewards, level indexes, display
 * texts, the saved board and haptics. GameParam keeps its values in static members, so a test
 * first assigns a member such as Melee or Level and then calls the getter that reads it. The
 * expected numbers are written out by hand rather than computed with the formula, and the limit
 * tests push the same getters past the integer range. The board tests go through the preference
 * "List Char Index", whose text is read by the load call and written by the save call.
 */
#include "gameplay/game_param.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/log/log.h"
#include "engine/sdk/haptics.h"
#include "engine/store/prefs.h"
#include "support/world_fixture.h"

namespace {

using GameParamTest = testing_support::WorldTest;

// The table is 2.5 x 1.11^n rounded to a whole number, with an exact half going to the even
// neighbour. So n = 0 gives 2.5 and costs 2, while n = 1 gives 2.775 and costs 3. Both hero kinds
// share the one curve.
TEST_F(GameParamTest, PricesFollowTheRoundedPowerTable) {
    const std::int64_t expected[] = {2, 3, 3, 3, 4, 4, 5, 5, 6, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 18, 20};
    for (int n = 0; n <= 20; ++n) {
        GameParam::Melee = n;
        GameParam::Ranger = n;
        EXPECT_EQ(GameParam::GetCostMelee(), expected[n]) << "n = " << n;
        EXPECT_EQ(GameParam::GetCostRanger(), expected[n]) << "n = " << n;
    }
    // Larger counts, where a small error in the growth factor would show: 2.5 x 1.11^29 is about
    // 51.6 and must cost 52.
    for (auto [n, price] : {std::pair{29, 52}, {40, 163}, {50, 461}}) {
        GameParam::Ranger = n;
        EXPECT_EQ(GameParam::GetCostRanger(), price) << "n = " << n;
    }
}

// The base is 2 x 1.07^level, and the rounding comes before the doubling. Level 4 gives 2.62,
// rounded to 3 and doubled to 6; doubling first would give 5.24 and a reward of 5. Boss levels are
// those with remainder 4 when divided by 5.
TEST_F(GameParamTest, RewardsDoubleOnBossLevels) {
    const std::int64_t expected[] = {2, 2, 2, 2, 6, 3, 3, 3, 3, 8, 4, 4, 5, 5, 10};
    for (int level = 0; level <= 14; ++level) {
        GameParam::Level = level;
        EXPECT_EQ(GameParam::GetReward(), expected[level]) << "level " << level;
    }
    for (auto [level, reward] : {std::pair{19, 14}, {24, 20}, {49, 110}, {99, 3244}}) {
        GameParam::Level = level;
        EXPECT_EQ(GameParam::GetReward(), reward) << "level " << level;
    }
}

// Past the 64-bit range the prices and the reward stay at the largest 64-bit value.
TEST_F(GameParamTest, PricesAndRewardsStopAtTheLargest64BitValue) {
    // A double beyond this value cannot be converted to a 64-bit integer with a defined result, so
    // the getters have to limit it themselves.
    constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
    struct Case {
        int n;
        bool saturated;
    };
    // Saturated, or a value just below the edge.
    const auto expectEdge = [&](std::int64_t value, bool saturated, std::int64_t above) {
        if (saturated) {
            EXPECT_EQ(value, kMost);
        } else {
            EXPECT_GT(value, above);
            EXPECT_LT(value, kMost);
        }
    };
    // 2.5 x 1.11^409 is about 8.6e18, 1.11^410 already past 9.22e18.
    for (Case c : {Case{409, false}, Case{410, true}, Case{500, true}, Case{std::numeric_limits<int>::max(), true}}) {
        GameParam::Melee = c.n;
        GameParam::Ranger = c.n;
        SCOPED_TRACE(c.n);
        // The lower bound shows that the last unsaturated price really sits close to the limit and
        // has not been cut off early.
        expectEdge(GameParam::GetCostMelee(), c.saturated, 8'600'000'000'000'000'000);
        EXPECT_EQ(GameParam::GetCostRanger(), GameParam::GetCostMelee());
    }
    // 2 x 1.07^635 is about 9.11e18, 636 is past the range; a boss level doubles past it sooner.
    for (Case c : {Case{624, false}, Case{629, true}, Case{634, true}, Case{635, false}, Case{636, true},
                   Case{std::numeric_limits<int>::max(), true}}) {
        GameParam::Level = c.n;
        SCOPED_TRACE(c.n);
        expectEdge(GameParam::GetReward(), c.saturated, 4'000'000'000'000'000'000);
    }
}

// The group position and the theme are indexes (markers, backgrounds, colours, bosses): valid for
// any level, and the counters never wrap.
TEST_F(GameParamTest, LevelIndexesAreValidForAnyIntAndCountersStopAtTheTop) {
    constexpr int kMost = std::numeric_limits<int>::max(), kLeast = std::numeric_limits<int>::min();
    struct Case {
        int level, group, theme;
    };
    // Both indexes use a floored remainder, so negative levels continue the pattern backwards.
    // Level -1 acts like 59: group 4, theme 11. The largest int leaves 7 when divided by 60, which
    // gives group 2 and theme 1.
    for (Case c : {Case{0, 0, 0}, Case{4, 4, 0}, Case{59, 4, 11}, Case{60, 0, 0}, Case{-1, 4, 11}, Case{-5, 0, 11},
                   Case{-6, 4, 10}, Case{-60, 0, 0}, Case{kMost, 2, 1}, Case{kLeast, 2, 10}}) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(GameParam::GroupPosition(c.level), c.group);
        EXPECT_EQ(GameParam::Theme(c.level), c.theme);
        EXPECT_EQ(GameParam::IsBossLevel(c.level), c.group == 4);
        // The colour of the first level of the same theme.
        GameParam::Level = c.theme * 5;
        // Level is set along with the argument here and below, so both calls see a consistent
        // current level.
        const engine::Color colour = GameParam::GetBrickColorByLevel(GameParam::Level);
        GameParam::Level = c.level;
        EXPECT_EQ(GameParam::GetBrickColorByLevel(c.level), colour);
    }
    std::int32_t counter = kMost - 1;
    GameParam::CountUp(counter);
    EXPECT_EQ(counter, kMost);
    GameParam::CountUp(counter);
    EXPECT_EQ(counter, kMost);
    // With an explicit cap the second call must leave the counter at the cap instead of stepping
    // past it.
    std::int32_t level = GameParam::kMaxLevel - 1;
    GameParam::CountUp(level, GameParam::kMaxLevel);
    GameParam::CountUp(level, GameParam::kMaxLevel);
    EXPECT_EQ(level, GameParam::kMaxLevel);
}

// Five levels share a theme, so 59 is the last level of theme 11 and 60 starts again with theme 0.
TEST_F(GameParamTest, BrickColourThemeWrapsAfterTwelveThemes) {
    GameParam::Level = 59;
    EXPECT_EQ(GameParam::GetBrickColorByLevel(59), engine::Color(0.7f, 0.53f, 0.42f, 1));
    GameParam::Level = 60;
    EXPECT_EQ(GameParam::GetBrickColorByLevel(60), engine::Color(0.55f, 0.78f, 0.5f, 1));
}

// Ids run from 1 to 22; the neighbours 0 and 23 must give an empty text rather than read outside
// the tables.
TEST_F(GameParamTest, DisplayTextsOutsideTheHeroIdsAreEmpty) {
    EXPECT_EQ(GameParam::GetHpById(0), "");
    EXPECT_EQ(GameParam::GetAtkById(23), "");
    EXPECT_EQ(GameParam::GetHpById(22), "102K");
    EXPECT_EQ(GameParam::GetAtkById(1), "4");
}

// Loading and saving both raise the maxima from the ids on the board: 3 and 7 count towards
// MaxRanger, 12, 15 and 20 towards MaxMelee. A weaker or cleared board leaves them alone, since
// they record the best reached so far.
TEST_F(GameParamTest, BoardRoundTripRaisesButNeverLowersTheMaxima) {
    GameParam::LoadListCharIdx();
    std::vector<std::int32_t> expected(15, 0);
    expected[12] = 12;
    EXPECT_EQ(GameParam::ListCharIdx, expected);
    EXPECT_EQ(GameParam::MaxMelee, 12);
    EXPECT_EQ(GameParam::MaxRanger, 1);

    engine::PlayerPrefs::SetString("List Char Index", "3,0,0,0,0,0,0,0,0,0,0,0,15,0,0");
    GameParam::LoadListCharIdx();
    EXPECT_EQ(GameParam::MaxRanger, 3);
    EXPECT_EQ(GameParam::MaxMelee, 15);
    engine::PlayerPrefs::SetString("List Char Index", "1,0,0,0,0,0,0,0,0,0,0,0,12,0,0");
    GameParam::LoadListCharIdx();
    EXPECT_EQ(GameParam::MaxRanger, 3);
    EXPECT_EQ(GameParam::MaxMelee, 15);

    GameParam::ListCharIdx.assign(15, 0);
    GameParam::SaveListCharIdx();
    EXPECT_EQ(engine::PlayerPrefs::GetString("List Char Index"), "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
    EXPECT_EQ(GameParam::MaxMelee, 15);

    GameParam::ListCharIdx[4] = 7;
    GameParam::ListCharIdx[14] = 20;
    GameParam::SaveListCharIdx();
    EXPECT_EQ(engine::PlayerPrefs::GetString("List Char Index"), "0,0,0,0,7,0,0,0,0,0,0,0,0,0,20");
    EXPECT_EQ(GameParam::MaxRanger, 7);
    EXPECT_EQ(GameParam::MaxMelee, 20);
}

TEST_F(GameParamTest, AnUnreadableStoredBoardGivesTheDefaultWithAWarning) {
    // Among the rejected texts are too few and too many entries, ids 23 and -1 outside the range,
    // a letter, and a trailing comma with no number after it.
    for (const char* bad : {"", "1,2,3", "0,0,0,0,0,0,0,0,0,0,0,0,12,0,0,0", "0,0,0,0,0,0,0,0,0,0,0,0,23,0,0",
                            "0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0", "a,0,0,0,0,0,0,0,0,0,0,0,12,0,0", "0,0,0,0,0,0,0,0,0,0,0,0,12,0,"}) {
        engine::PlayerPrefs::SetString("List Char Index", bad);
        // A new capture per text, so the warning has to come from this load and not from an
        // earlier one.
        engine::LogCapture log;
        GameParam::LoadListCharIdx();
        EXPECT_EQ(GameParam::ListCharIdx[12], 12) << bad;
        EXPECT_TRUE(log.Contains("List Char Index")) << bad;
    }
}

// The calls made while the setting is off come first, so the final list of exactly two impacts
// also shows that nothing was queued for later.
TEST_F(GameParamTest, HapticsReachThePlatformOnlyWhenSwitchedOn) {
    GameParam::vibraSetting = false;
    GameParam::Haptic();
    GameParam::LightHaptic();
    EXPECT_TRUE(engine::Haptics::Recorded().empty());
    GameParam::vibraSetting = true;
    GameParam::Haptic();
    GameParam::LightHaptic();
    EXPECT_EQ(engine::Haptics::Recorded(),
              (std::vector<engine::HapticImpact>{engine::HapticImpact::Soft, engine::HapticImpact::Light}));
}

}  // namespace
