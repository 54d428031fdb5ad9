#include "gameplay/game_param.h"

#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/sdk/haptics.h"
#include "engine/store/prefs.h"
#include "support/world_fixture.h"

namespace {

using GameParamTest = testing_support::WorldTest;

TEST_F(GameParamTest, PricesFollowTheRoundedPowerTable) {
    const std::int64_t expected[] = {2, 3, 3, 3, 4, 4, 5, 5, 6, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 18, 20};
    for (int n = 0; n <= 20; ++n) {
        GameParam::Melee = n;
        GameParam::Ranger = n;
        EXPECT_EQ(GameParam::GetCostMelee(), expected[n]) << "n = " << n;
        EXPECT_EQ(GameParam::GetCostRanger(), expected[n]) << "n = " << n;
    }
    for (auto [n, price] : {std::pair{29, 52}, {40, 163}, {50, 461}}) {
        GameParam::Ranger = n;
        EXPECT_EQ(GameParam::GetCostRanger(), price) << "n = " << n;
    }
}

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

TEST_F(GameParamTest, BrickColourThemeWrapsAfterTwelveThemes) {
    GameParam::Level = 59;
    EXPECT_EQ(GameParam::GetBrickColorByLevel(59), engine::Color(0.7f, 0.53f, 0.42f, 1));
    GameParam::Level = 60;
    EXPECT_EQ(GameParam::GetBrickColorByLevel(60), engine::Color(0.55f, 0.78f, 0.5f, 1));
}

TEST_F(GameParamTest, DisplayTextsOutsideTheHeroIdsAreEmpty) {
    EXPECT_EQ(GameParam::GetHpById(0), "");
    EXPECT_EQ(GameParam::GetAtkById(23), "");
    EXPECT_EQ(GameParam::GetHpById(22), "102K");
    EXPECT_EQ(GameParam::GetAtkById(1), "4");
}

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
    for (const char* bad : {"", "1,2,3", "0,0,0,0,0,0,0,0,0,0,0,0,12,0,0,0", "0,0,0,0,0,0,0,0,0,0,0,0,23,0,0",
                            "0,0,0,0,0,0,0,0,0,0,0,0,-1,0,0", "a,0,0,0,0,0,0,0,0,0,0,0,12,0,0", "0,0,0,0,0,0,0,0,0,0,0,0,12,0,"}) {
        engine::PlayerPrefs::SetString("List Char Index", bad);
        engine::LogCapture log;
        GameParam::LoadListCharIdx();
        EXPECT_EQ(GameParam::ListCharIdx[12], 12) << bad;
        EXPECT_TRUE(log.Contains("List Char Index")) << bad;
    }
}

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
