#pragma once
#include <gtest/gtest.h>

#include <string>

#include "content/register.h"
#include "engine/core/application.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/store/prefs.h"
#include "gameplay/game_param.h"
#include "support/world_fixture.h"

namespace testing_support {

// A fresh world with every game type registered and the shipped content.
class GameTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        RegisterGameTypes();
    }
    // The boot scene on a screen of this size, stepped on into the gameplay scene with the board
    // given and the tutorial at `tutorial`; call under ASSERT_NO_FATAL_FAILURE.
    void BootToGameplay(int width, int height, const std::string& board, int tutorial = 6) {
        engine::Screen::SetSize(width, height);
        engine::PlayerPrefs::SetString(GameParam::kBoardKey, board);
        engine::PlayerPrefs::SetInt("Tutorial", tutorial);
        ASSERT_TRUE(engine::SceneManager::LoadNow("Boot"));
        for (int i = 0; i < 10 && engine::SceneManager::ActiveSceneName() != "GameplayScene"; ++i) Step();
        ASSERT_EQ(engine::SceneManager::ActiveSceneName(), "GameplayScene");
    }
};

}  // namespace testing_support
