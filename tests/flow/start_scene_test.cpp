#include "flow/start_scene.h"

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/scene_manager.h"
#include "engine/log/log.h"
#include "engine/store/prefs.h"
#include "gameplay/game_param.h"
#include "support/game_fixture.h"

namespace {

class StartSceneTest : public testing_support::GameTest {
protected:
    void Boot() {
        ASSERT_TRUE(engine::SceneManager::LoadNow("Boot"));
        Step(5);
    }
};

TEST_F(StartSceneTest, FirstLaunchUsesTheDefaultsAndReachesTheGameplayScene) {
    Boot();
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "GameplayScene");
    EXPECT_EQ(GameParam::Level, 0);
    EXPECT_EQ(GameParam::Money, 2);
    EXPECT_EQ(GameParam::Melee, 1);
    EXPECT_EQ(GameParam::Ranger, 0);
    EXPECT_TRUE(GameParam::vibraSetting);
    EXPECT_TRUE(GameParam::soundSetting);
    EXPECT_TRUE(GameParam::ListNewHero.empty());
    EXPECT_EQ(GameParam::ListCharIdx[12], 12);
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    EXPECT_EQ(engine::Screen::sleepTimeout(), engine::NeverSleep);
}

TEST_F(StartSceneTest, StoredProgressIsReadInFull) {
    engine::PlayerPrefs::SetInt("Level", 7);
    engine::PlayerPrefs::SetString("Money", "12345678901");
    engine::PlayerPrefs::SetInt("Melee", 4);
    engine::PlayerPrefs::SetInt("Ranger", 3);
    engine::PlayerPrefs::SetString("Vibration", "False");
    engine::PlayerPrefs::SetString("Sound", " TRUE ");
    GameParam::ListNewHero = {14};
    Boot();
    EXPECT_EQ(GameParam::Level, 7);
    EXPECT_EQ(GameParam::Money, 12345678901LL);
    EXPECT_EQ(GameParam::Melee, 4);
    EXPECT_EQ(GameParam::Ranger, 3);
    EXPECT_FALSE(GameParam::vibraSetting);
    EXPECT_TRUE(GameParam::soundSetting);
    EXPECT_TRUE(GameParam::ListNewHero.empty());  // nothing counts as new after a restart
}

TEST_F(StartSceneTest, UnreadableStoredValuesFallBackToTheirDefaults) {
    engine::PlayerPrefs::SetString("Money", "lots");
    engine::PlayerPrefs::SetString("Vibration", "yes");
    engine::PlayerPrefs::SetString("Sound", "0");
    engine::PlayerPrefs::SetString("List Char Index", "broken");
    engine::LogCapture log;
    Boot();
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "GameplayScene");
    EXPECT_EQ(GameParam::Money, 2);
    EXPECT_TRUE(GameParam::vibraSetting);
    EXPECT_TRUE(GameParam::soundSetting);
    EXPECT_EQ(GameParam::ListCharIdx[12], 12);
    for (const char* key : {"\"Money\"", "\"Vibration\"", "\"Sound\"", "\"List Char Index\""})
        EXPECT_TRUE(log.Contains(key)) << key;
}

TEST_F(StartSceneTest, HeroDescriptionsHaveARowForEveryHero) {
    Boot();
    ASSERT_GE(GameParam::heroDesc.rows(), 23u);
    ASSERT_GE(GameParam::heroDesc.cols(), 5u);
    for (std::size_t id = 1; id <= 22; ++id)
        for (std::size_t col : {0u, 4u}) {
            ASSERT_TRUE(GameParam::heroDesc(id, col).has_value()) << id << "," << col;
            EXPECT_FALSE(GameParam::heroDesc(id, col)->empty()) << id << "," << col;
        }
    EXPECT_EQ(*GameParam::heroDesc(17, 0), "Vaskel");
}

}  // namespace
