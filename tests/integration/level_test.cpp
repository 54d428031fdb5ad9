// One level played headless from the boot scene: the stored board is built, a hero is bought,
// two heroes are merged by dragging, and the fight runs to its end.
#include <filesystem>

#include <gtest/gtest.h>

#include "app/scripted_input.h"
#include "flow/signals.h"
#include "flow/sumup_canvas.h"
#include "gameplay/bot_controller.h"
#include "gameplay/bots_manager.h"
#include "support/board_fixture.h"

namespace {

using namespace engine;
using testing_support::BoardTest;

class LevelRun : public BoardTest {};

TEST_F(LevelRun, BootBuyMergeFightAndTheStoredBoard) {
    std::filesystem::copy(std::filesystem::path(CELLBOUND_CONTENT_DIR) / "resources" / "HeroDesc.csv",
                          root_ / "HeroDesc.csv");
    // A strong id 13, so the fight is short; the outcome is whatever the fight gives.
    WriteHero(13, 400, 40);
    PlayerPrefs::SetString(GameParam::kBoardKey, "0,0,0,0,0,0,0,0,0,0,0,0,12,0,0");
    PlayerPrefs::SetInt("Tutorial", 6);
    ASSERT_TRUE(SceneManager::LoadNow("Boot"));
    for (int i = 0; i < 10 && SceneManager::ActiveSceneName() != "GameplayScene"; ++i) Step();
    ASSERT_EQ(SceneManager::ActiveSceneName(), "GameplayScene");
    Step();
    ui = FindObjectOfType<UIController>();
    merge = FindObjectOfType<MergeController>();
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(merge, nullptr);
    ASSERT_EQ(HeroId(12), 12);
    EXPECT_TRUE(ui->prepareCanvas->activeSelf());

    ASSERT_TRUE(merge->NewMelee());   // cell 14
    ASSERT_TRUE(merge->NewRanger());  // cell 13
    EXPECT_EQ(StoredBoard(), "0,0,0,0,0,0,0,0,0,0,0,0,12,1,12");
    Step();

    Drag(14, 12);
    ASSERT_EQ(HeroId(12), 13);
    EXPECT_EQ(HeroId(14), 0);
    EXPECT_EQ(StoredBoard(), "0,0,0,0,0,0,0,0,0,0,0,0,13,1,0");
    // The new hero's card is up; closing it lets the board move again.
    PopupController::Instance()->heroInfoPopup->SetActive(false);
    Drag(13, 7);
    ASSERT_EQ(HeroId(7), 1);
    const std::string board = "0,0,0,0,0,0,0,1,0,0,0,0,13,0,0";
    EXPECT_EQ(StoredBoard(), board);

    ui->OnStartFightClick();
    for (int i = 0; i < 60 * 60 && GameParam::gameState != WIN && GameParam::gameState != LOSE; ++i) Step();
    ASSERT_TRUE(GameParam::gameState == WIN || GameParam::gameState == LOSE);
    // The fight changes nothing of the stored board: the fallen come back next level.
    EXPECT_EQ(StoredBoard(), board);
    Advance(2.1);
    EXPECT_TRUE(ui->sumupCanvas->gameObject()->activeSelf());

    // The next level puts both heroes back on their cells with full health.
    GameParam::Level = 1;
    ui->LoadLevel();
    Step();
    EXPECT_EQ(GameParam::gameState, PREPARING);
    ASSERT_EQ(HeroId(12), 13);
    ASSERT_EQ(HeroId(7), 1);
    EXPECT_EQ(Hero(12)->hp, Hero(12)->MaxHp);
    EXPECT_EQ(Hero(12)->transform()->position(), Cell(12)->transform()->position());
    EXPECT_EQ(BotsManager::Instance()->listPlayer.size(), 2u);
    EXPECT_EQ(StoredBoard(), board);
}

}  // namespace

namespace {

// The same road on the shipped content, fighters included.
class ShippedLevelRun : public testing_support::GameTest {
protected:
    void TearDown() override {
        engine::InputFeed::Reset();
        GameTest::TearDown();
    }
};

TEST_F(ShippedLevelRun, LevelZeroWithTheShippedFightersReachesAnEnd) {
    using namespace engine;
    Screen::SetSize(1080, 1920);
    PlayerPrefs::SetString(GameParam::kBoardKey, "0,0,0,0,0,0,0,0,0,0,0,0,12,0,0");
    PlayerPrefs::SetInt("Tutorial", 6);
    ASSERT_TRUE(SceneManager::LoadNow("Boot"));
    for (int i = 0; i < 10 && SceneManager::ActiveSceneName() != "GameplayScene"; ++i) Step();
    ASSERT_EQ(SceneManager::ActiveSceneName(), "GameplayScene");
    Step();
    auto* ui = FindObjectOfType<UIController>();
    auto* merge = FindObjectOfType<MergeController>();
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(merge, nullptr);
    ASSERT_EQ(BotsManager::Instance()->listEnemy.size(), 2u);
    ASSERT_TRUE(merge->NewMelee());
    ASSERT_TRUE(merge->NewRanger());
    Step();

    // Merge the two melee heroes by dragging cell 14 onto cell 12.
    app::Drag(app::CellPoint(*merge, 14), app::CellPoint(*merge, 12));
    Step(2);
    ASSERT_NE(merge->cell(12)->hero(), nullptr);
    EXPECT_EQ(merge->cell(12)->hero()->id, 13);
    const std::string board = "0,0,0,0,0,0,0,0,0,0,0,0,13,1,0";
    EXPECT_EQ(PlayerPrefs::GetString(GameParam::kBoardKey, ""), board);

    ui->OnStartFightClick();
    for (int i = 0; i < 60 * 120 && GameParam::gameState != WIN && GameParam::gameState != LOSE; ++i) Step();
    ASSERT_TRUE(GameParam::gameState == WIN || GameParam::gameState == LOSE);
    EXPECT_EQ(PlayerPrefs::GetString(GameParam::kBoardKey, ""), board);
}

}  // namespace
