// The tutorial screen on the shipped gameplay scene: what each step shows, the two purchases and
// what they store, the arrow and the hand, the steps the board raises, and the default board
// leaving one merge only, the one the arrow shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "engine/log/log.h"
#include "engine/render/renderer.h"
#include "engine/render/rich_text.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "flow/prepare_canvas.h"
#include "flow/signals.h"
#include "flow/tutorial_canvas.h"
#include "gameplay/bot_controller.h"
#include "support/board_fixture.h"

namespace {

using namespace engine;
using testing_support::BoardTest;

class TutorialTest : public BoardTest {
protected:
    void Load(const std::string& board, int step) {
        PlayerPrefs::SetInt("Tutorial", step);
        GameParam::Money = 2;
        LoadScene(board);
        tut = FindObjectOfType<TutorialCanvas>(true);
        ASSERT_NE(tut, nullptr);
    }
    static void Click(const Ref<GameObject>& button) {
        ASSERT_TRUE(button->activeInHierarchy());
        PointerEventData e;
        button->GetComponent<Button>()->OnPointerClick(e);
    }
    // overlay, start, melee, ranger, arrow, hand
    std::vector<bool> Shown() const {
        return {tut->overlay->activeSelf(), tut->btnStart->activeSelf(), tut->btnNewMelee->activeSelf(),
                tut->btnNewRanger->activeSelf(), tut->arrowRenderer->enabled(), tut->hand->activeSelf()};
    }
    std::pair<Vector3, Vector3> Arrow() const {
        return {tut->arrowRenderer->GetPosition(0), tut->arrowRenderer->GetPosition(1)};
    }
    static Vector3 Mid(const Vector3& a, const Vector3& b) { return (a + b) / 2; }
    Vector3 Cam() const { return Camera::main()->transform()->position(); }
    Vector3 HandAt() const { return tut->hand->transform()->position(); }
    // Every pair of cells whose heroes could merge now.
    std::set<std::pair<int, int>> PossibleMerges() const {
        std::set<std::pair<int, int>> out;
        for (int i = 0; i < 15; ++i)
            for (int j = i + 1; j < 15; ++j)
                if (HeroId(i) != 0 && HeroId(i) == HeroId(j) && HeroId(i) != merge->MAX_MELEE &&
                    HeroId(i) != merge->MAX_RANGER)
                    out.insert({i, j});
        return out;
    }
    TutorialCanvas* tut = nullptr;
};

TEST_F(TutorialTest, EachStepShowsItsOneControlOrHint) {
    struct Case {
        int step;
        std::vector<bool> shown;
    };
    const std::vector<Case> cases = {
        {0, {true, false, false, true, false, false}}, {1, {false, false, false, false, true, true}},
        {2, {false, true, false, false, false, false}}, {3, {true, false, true, false, false, false}},
        {4, {false, false, false, false, true, true}}, {5, {false, true, false, false, false, false}},
    };
    for (const Case& c : cases) {
        Restart();
        Load("0,0,0,0,0,0,0,0,0,0,0,12,12,0,0", c.step);
        EXPECT_TRUE(ui->tutorialCanvas->activeSelf()) << c.step;
        EXPECT_EQ(Shown(), c.shown) << "step " << c.step;
    }
    Restart();
    Load("0,0,0,0,0,0,0,0,0,0,0,12,12,0,0", 6);
    EXPECT_FALSE(ui->tutorialCanvas->activeSelf());
    EXPECT_TRUE(ui->prepareCanvas->activeSelf());
}

// The caption a buy button shows, on its "Title" child.
std::string TitleOf(const GameObject& button) {
    const Transform* title = button.transform()->Find("Title");
    const TextLabel* label = title ? title->gameObject()->GetComponent<TextLabel>() : nullptr;
    return label ? StripRichText(label->GetText()) : std::string();
}

TEST_F(TutorialTest, ItsBuyButtonsBearThePreparationScreensNames) {
    Load("0,0,0,0,0,0,0,0,0,0,0,12,0,0,0", 0);
    const auto* prepare = FindObjectOfType<PrepareCanvasController>(true);
    ASSERT_NE(prepare, nullptr);
    struct Case {
        const GameObject* tutorial;
        std::vector<const GameObject*> preparation;  // the buy button and the ad button of the kind
    };
    const Case cases[] = {
        {tut->btnNewRanger.get(), {prepare->btnNewRanger.get(), prepare->btnNewRangerAds.get()}},
        {tut->btnNewMelee.get(), {prepare->btnNewMelee.get(), prepare->btnNewMeleeAds.get()}},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.tutorial, nullptr);
        const std::string name = TitleOf(*c.tutorial);
        EXPECT_FALSE(name.empty());
        for (const GameObject* button : c.preparation) {
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(name, TitleOf(*button)) << button->name();
        }
    }
}

TEST_F(TutorialTest, FirstLaunchBuysTheRangedHeroForTwoAndPointsTheMove) {
    Load(GameParam::kDefaultBoard, 0);
    // The overlay holds the board still.
    Press(CellPoint(12));
    EXPECT_EQ(merge->pickingChar.get(), nullptr);
    Release();

    Click(tut->btnNewRanger);
    EXPECT_EQ(HeroId(11), 1);
    EXPECT_EQ(StoredBoard(), "0,0,0,0,0,0,0,0,0,0,0,1,12,0,0");
    EXPECT_EQ(GameParam::Money, 0);
    EXPECT_EQ(GameParam::Ranger, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Ranger", 0), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Tutorial", 0), 1);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, false, true, true}));

    // The camera at (0, 16, -20): halfway between it and the board points (0, 0, -8) and (0, 0, -2).
    ASSERT_EQ(Cam(), Vector3(0, 16, -20));
    EXPECT_EQ(Arrow(), std::make_pair(Vector3(0, 8, -14), Vector3(0, 8, -11)));
    EXPECT_EQ(HandAt(), Vector3(0, 8, -14));
    Advance(0.75);
    EXPECT_GT(HandAt().z, -14.0f);
    EXPECT_LT(HandAt().z, -11.0f);
    // Each run restarts from the arrow's start.
    Advance(0.8);
    EXPECT_LT(HandAt().z, -13.5f);

    // Any release without a merge moves step 1 on: here the hero goes back to its own cell.
    Drag(11, 11);
    EXPECT_EQ(PlayerPrefs::GetInt("Tutorial", 0), 2);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false, false, false, false}));
}

TEST_F(TutorialTest, ARefreshRestartsTheHandFromTheArrowsStart) {
    Load(GameParam::kDefaultBoard, 1);
    Advance(0.6);
    ASSERT_GT(HandAt().z, -13.5f);
    Signals::Get<OnUpdateMoneySignal>().Dispatch();
    EXPECT_EQ(HandAt(), Vector3(0, 8, -14));
}

TEST_F(TutorialTest, TheMeleePurchaseGoesBesideTheLastMeleeHeroAndTheArrowJoinsThem) {
    Load("0,0,0,0,0,0,0,0,0,0,0,1,12,0,0", 3);
    GameParam::Money = 1;  // the purchase tests no money
    GameParam::Melee = 4;
    Click(tut->btnNewMelee);
    EXPECT_EQ(HeroId(13), 12);
    EXPECT_EQ(tut->currentMelee, 12);
    EXPECT_EQ(GameParam::Money, 0);  // charged 2 of 1; the money display clamps at 0
    EXPECT_EQ(GameParam::Melee, 5);
    EXPECT_EQ(PlayerPrefs::GetInt("Melee", 0), 5);
    EXPECT_EQ(PlayerPrefs::GetInt("Tutorial", 0), 4);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, false, true, true}));
    const Vector3 c = Cam();
    EXPECT_EQ(Arrow(), std::make_pair(Mid(Cell(12)->transform()->position(), c), Mid(Cell(13)->transform()->position(), c)));
    EXPECT_EQ(PossibleMerges(), (std::set<std::pair<int, int>>{{12, 13}}));

    Drag(13, 12);
    EXPECT_EQ(HeroId(12), 13);
    EXPECT_EQ(HeroId(13), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Tutorial", 0), 5);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false, false, false, false}));
}

TEST_F(TutorialTest, TheDefaultBoardLeavesOnlyTheMergeTheArrowShows) {
    Load(GameParam::kDefaultBoard, 0);
    Click(tut->btnNewRanger);
    Drag(11, 6);  // the move of step 1 frees cell 11
    ASSERT_EQ(PlayerPrefs::GetInt("Tutorial", 0), 2);
    Click(tut->btnStart);
    EXPECT_FALSE(ui->tutorialCanvas->activeSelf());
    Advance(0.1);
    EXPECT_EQ(GameParam::gameState, COMBAT);

    // The summary raises the step after the fight, won or lost, and says so; the next level
    // load shows the screen at step 3.
    GameParam::gameState = LOSE;
    PlayerPrefs::SetInt("Tutorial", 3);
    Signals::Get<OnUpdateTutStep>().Dispatch();
    ui->LoadLevel();
    Step();
    ASSERT_TRUE(ui->tutorialCanvas->activeSelf());
    ASSERT_EQ(HeroId(6), 1);
    ASSERT_EQ(HeroId(12), 12);
    Click(tut->btnNewMelee);
    EXPECT_EQ(HeroId(11), 12);  // left of the last hero 12 is free again
    const std::set<std::pair<int, int>> merges = PossibleMerges();
    ASSERT_EQ(merges.size(), 1u);
    const auto [a, b] = *merges.begin();
    const Vector3 c = Cam();
    EXPECT_EQ(Arrow(), std::make_pair(Mid(tut->listBrick[static_cast<std::size_t>(a)]->transform()->position(), c),
                                      Mid(tut->listBrick[static_cast<std::size_t>(b)]->transform()->position(), c)));
}

TEST_F(TutorialTest, TheHiddenScreenStillFollowsTheStep) {
    Load(GameParam::kDefaultBoard, 2);
    ui->tutorialCanvas->SetActive(false);
    PlayerPrefs::SetInt("Tutorial", 3);
    Signals::Get<OnUpdateTutStep>().Dispatch();
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, true, false, false, false}));
}

// The merge step has no button: a board without two heroes 12 would leave the player nothing to
// do, so the tutorial goes on to the fight, which can always be started.
TEST_F(TutorialTest, AMergeStepWithoutTwoHeroes12GoesOnToTheFight) {
    struct Case {
        const char* name;
        const char* board;
        int step;
        bool buyFirst;
    };
    const Case cases[] = {
        {"stored step 4, one hero 12", GameParam::kDefaultBoard, 4, false},
        {"stored step 4, no hero 12", "0,0,0,0,0,0,0,0,0,0,0,1,0,0,0", 4, false},
        // The purchase goes beside the last hero 12; with none it makes only one.
        {"step 3 purchase, no hero 12", "0,0,0,0,0,0,0,0,0,0,0,1,0,0,0", 3, true},
        // Every neighbour of the hero 12 taken: the purchase places nothing.
        {"step 3 purchase, no room", "0,0,0,0,0,0,0,5,0,0,0,5,12,5,0", 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        LogCapture log;
        Load(c.board, c.step);
        if (c.buyFirst) Click(tut->btnNewMelee);
        EXPECT_LT(std::count(GameParam::ListCharIdx.begin(), GameParam::ListCharIdx.end(), 12), 2);
        EXPECT_EQ(PlayerPrefs::GetInt("Tutorial", 0), 5);
        EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false, false, false, false}));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "two cells holding hero 12"));
        Click(tut->btnStart);
        Advance(0.1);
        EXPECT_EQ(GameParam::gameState, COMBAT);
    }
}

// The first purchase never lands on a hero: a player sent back to step 0 keeps the board.
TEST_F(TutorialTest, TheFirstPurchaseOnATakenCell11GoesToTheLastFreeCell) {
    Load("0,0,0,0,0,0,0,0,0,0,0,7,12,0,0", 0);
    Click(tut->btnNewRanger);
    EXPECT_EQ(HeroId(11), 7);
    EXPECT_EQ(HeroId(14), 1);
    EXPECT_EQ(StoredBoard(), "0,0,0,0,0,0,0,0,0,0,0,7,12,0,1");
    EXPECT_EQ(BotsManager::Instance()->listPlayer.size(), 3u);
    EXPECT_EQ(PlayerPrefs::GetInt("Tutorial", 0), 1);
}

TEST_F(TutorialTest, TheScreenStopsListeningWhenDestroyed) {
    Load(GameParam::kDefaultBoard, 0);
    const std::size_t before = Signals::Get<OnUpdateMoneySignal>().ListenerCount();
    Destroy(tut->gameObject());
    Step();
    EXPECT_EQ(Signals::Get<OnUpdateMoneySignal>().ListenerCount(), before - 1);
    Signals::Get<OnUpdateMapSignal>().Dispatch();  // nothing left to call
}

}  // namespace
