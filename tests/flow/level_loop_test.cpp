// The level loop on the shipped gameplay scene: label, progress bar, boss dressing and warning,
// themes, the screen choice, the fight start and the fight's end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/time.h"
#include "engine/render/canvas.h"
#include "engine/ui/ui_drawer.h"
#include "engine/ui/graphic.h"
#include "flow/char_info.h"
#include "flow/signals.h"
#include "flow/sumup_canvas.h"
#include "gameplay/bot_controller.h"
#include "gameplay/bots_manager.h"
#include "support/board_fixture.h"

namespace {

using namespace engine;
using testing_support::BoardTest;

// Fifteen cells, of which only the one at index 12 is filled; its value happens to be 12 as well.
// The drag test relies on this position when it presses on CellPoint(12).
constexpr const char* kBoard = "0,0,0,0,0,0,0,0,0,0,0,0,12,0,0";

// Reads the interface through the scene's UIController and moves time by hand. Tests that load
// several scenes call Restart before each LoadScene, so that no case starts from the bar, map or
// game state of the one before.
class LevelLoopTest : public BoardTest {
protected:
    TextLabel* label() const { return ui->txtLevel.get(); }
    float fill() const { return ui->sliderLevel->fillAmount(); }
    Transform* labelParent() const { return label()->transform()->parent(); }
    static bool Shown(const Image* i) { return i->gameObject()->activeSelf(); }

    // Wins the current fight at once (as the registry would report an empty enemy list) and
    // moves on to the next level the way the summary does.
    void WinAndNext() {
        // The list has to be empty before the signal goes out, as the outcome is decided from it.
        // LoadLevel then runs while the state is still WIN, which is the route on which the boss
        // warning is expected. If the assertion fails, only this helper returns and the level
        // stays as it was, so callers check the result themselves.
        BotsManager::Instance()->ClearListEnemy();
        Signals::Get<OnFinishFightSignal>().Dispatch();
        ASSERT_EQ(GameParam::gameState, WIN);
        GameParam::Level += 1;
        ui->LoadLevel();
        Step();
    }
};

// The resting state that the other tests depart from: the label counts from one while the level
// counts from zero, the label hangs under the first marker, and the boss overlay is shown with the
// boss banner hidden.
TEST_F(LevelLoopTest, LevelZeroSetsTheLabelTheEmptyBarAndThemeZero) {
    LoadScene(kBoard, 0);
    EXPECT_EQ(GameParam::gameState, PREPARING);
    EXPECT_EQ(Camera::main()->transform()->position(), Vector3(0, 16, -20));
    EXPECT_EQ(label()->GetText(), "LEVEL 1");
    EXPECT_EQ(fill(), 0);
    EXPECT_EQ(labelParent(), ui->pivot0->transform());
    EXPECT_EQ(label()->transform()->localPosition(), Vector3(0, 50, 0));
    EXPECT_FALSE(Shown(ui->pivot1.get()));
    EXPECT_TRUE(Shown(ui->bossOverlay.get()));
    EXPECT_FALSE(ui->bossFight->gameObject()->activeSelf());
    EXPECT_EQ(ui->bgSussy->mainTexture(), "Background/0");
    ASSERT_EQ(ui->map->childCount(), 1);
    EXPECT_EQ(ui->map->GetChild(0)->gameObject()->name(), "Map0(Clone)");
    EXPECT_EQ(ui->brick->color(), GameParam::GetBrickColorByLevel(0));
    EXPECT_EQ(ui->preLevel, 0);
    // A new player sees the tutorial screen, not the preparation screen.
    EXPECT_TRUE(ui->tutorialCanvas->activeSelf());
    EXPECT_FALSE(ui->prepareCanvas->activeSelf());
}

TEST_F(LevelLoopTest, TheBarFillsToTheGroupPositionAndPutsTheLabelUnderItsMarker) {
    struct Case {
        int level;
        float target;
        int marker;
    };
    // The marker is the level's place in its group of five, and the target is a quarter for each
    // place: level 7 gives 7 % 5 = 2, so marker 2 and a fill of 0.5.
    for (const Case c : {Case{1, 0.25f, 1}, Case{2, 0.5f, 2}, Case{3, 0.75f, 3}, Case{7, 0.5f, 2}}) {
        Restart();
        PlayerPrefs::SetInt("Tutorial", 6);
        LoadScene(kBoard, c.level);
        Image* markers[5] = {ui->pivot0.get(), ui->pivot1.get(), ui->pivot2.get(), ui->pivot3.get(), ui->pivot4.get()};
        // Markers before the current one show from the start, while the current one waits for the
        // bar. For level 3 that means 1 and 2 are shown and 3 is hidden until the second check.
        for (int m = 1; m <= 3; ++m) EXPECT_EQ(Shown(markers[m]), m < c.marker) << c.level << " marker " << m;
        // Halfway through the tween of about one second, the fill is strictly between its ends and
        // the label has not moved yet.
        Advance(0.5);
        EXPECT_GT(fill(), 0.0f);
        EXPECT_LT(fill(), c.target);
        EXPECT_EQ(labelParent(), ui->pivot0->transform()) << c.level;
        Advance(0.6);
        EXPECT_FLOAT_EQ(fill(), c.target) << c.level;
        EXPECT_TRUE(Shown(markers[c.marker])) << c.level;
        EXPECT_EQ(labelParent(), markers[c.marker]->transform()) << c.level;
        EXPECT_EQ(label()->transform()->localPosition(), Vector3(0, 50, 0));
        EXPECT_EQ(label()->GetText(), "LEVEL " + std::to_string(c.level + 1));
        // Tutorial done: the preparation screen.
        EXPECT_FALSE(ui->tutorialCanvas->activeSelf());
        EXPECT_TRUE(ui->prepareCanvas->activeSelf());
    }
}

// The fill is 0.5 before, during and after this tween, so it cannot show that the tween ran. The
// marker and the label can: both are reset by the load and set again only on completion.
TEST_F(LevelLoopTest, ARetryOfLevelTwoTweensFromHalfToHalfAndPutsTheLabelBack) {
    LoadScene(kBoard, 2);
    Advance(1.1);
    ASSERT_FLOAT_EQ(fill(), 0.5f);
    BotsManager::Instance()->ClearListPlayer();
    Signals::Get<OnFinishFightSignal>().Dispatch();
    ASSERT_EQ(GameParam::gameState, LOSE);
    ui->LoadLevel();
    EXPECT_FLOAT_EQ(fill(), 0.5f);
    EXPECT_FALSE(Shown(ui->pivot2.get()));
    Advance(1.1);
    EXPECT_FLOAT_EQ(fill(), 0.5f);
    EXPECT_TRUE(Shown(ui->pivot2.get()));
    EXPECT_EQ(labelParent(), ui->pivot2->transform());
}

// Level 4 is the last of its group, so the bar goes to 1.0 and its completion swaps the overlay
// for the banner and starts the boss sequence. The second half loses the fight and reloads, to
// check that nothing of that sequence is left.
TEST_F(LevelLoopTest, BossLevelAfterAWinWarnsFillsAndRunsTheBossSequence) {
    LoadScene(kBoard, 3);
    EXPECT_FALSE(popups->warningPopup->activeSelf());
    Advance(1.1);
    WinAndNext();
    // Also stops the test if WinAndNext returned early, since the level would then still be 3.
    ASSERT_EQ(GameParam::Level, 4);
    EXPECT_TRUE(popups->warningPopup->activeSelf());
    EXPECT_TRUE(Shown(ui->pivot1.get()));
    EXPECT_TRUE(Shown(ui->pivot2.get()));
    EXPECT_TRUE(Shown(ui->pivot3.get()));
    EXPECT_TRUE(Shown(ui->bossOverlay.get()));
    EXPECT_FALSE(ui->bossFight->gameObject()->activeSelf());
    Advance(1.05);
    EXPECT_FLOAT_EQ(fill(), 1.0f);
    EXPECT_FALSE(Shown(ui->bossOverlay.get()));
    EXPECT_TRUE(ui->bossFight->gameObject()->activeSelf());
    EXPECT_EQ(labelParent(), ui->pivot4->transform());
    EXPECT_EQ(label()->transform()->localPosition().x, 0);
    Advance(0.3);
    EXPECT_GT(ui->bossLv->localScale().x, 1.0f);  // pulsing
    // The label fades out first and is then seen at 1.3 times its size, so the retry below has
    // both its alpha and its scale to restore.
    EXPECT_LT(label()->fadeAlpha(), 0.01f);
    Advance(0.6);
    EXPECT_NEAR(label()->transform()->localScale().x, 1.3f, 1e-4);

    // The fight button hides the warning; a retry of the lost boss level neither warns again nor
    // keeps the boss dressing of the last load.
    ui->OnStartFightClick();
    EXPECT_FALSE(popups->warningPopup->activeSelf());
    Step();
    BotsManager::Instance()->ClearListPlayer();
    Signals::Get<OnFinishFightSignal>().Dispatch();
    ASSERT_EQ(GameParam::gameState, LOSE);
    ui->LoadLevel();
    EXPECT_FALSE(popups->warningPopup->activeSelf());
    EXPECT_EQ(ui->bossLv->localScale(), Vector3::one());
    EXPECT_EQ(label()->fadeAlpha(), 1.0f);
    EXPECT_EQ(label()->transform()->localScale(), Vector3::one());
    EXPECT_TRUE(Shown(ui->bossOverlay.get()));
    EXPECT_FALSE(ui->bossFight->gameObject()->activeSelf());
    // Shorter than the bar's tween, so the new boss sequence cannot have begun. Any change of
    // scale here would come from the pulse of the previous load.
    Advance(0.4);
    EXPECT_EQ(ui->bossLv->localScale(), Vector3::one());  // the old pulse was killed
}

// The words of every line of text the interface draws this frame, upper-cased, with markup,
// spaces and punctuation left out.
std::vector<std::string> DrawnCaptions() {
    // Draws into a recorder of the current screen size, so what is compared is the text really
    // drawn and not the state of the label objects. A text such as "Boss Fight!" comes out as
    // BOSSFIGHT, so captions that differ only in case or punctuation count as the same.
    RecordingRenderer r(Screen::width(), Screen::height());
    DrawCanvases(r);
    std::vector<std::string> out;
    for (const RecordingRenderer::Command& c : r.commands()) {
        if (c.kind != RecordingRenderer::Kind::Run) continue;
        std::string words;
        for (const char ch : c.text)
            if (std::isalnum(static_cast<unsigned char>(ch))) words += static_cast<char>(std::toupper(ch));
        // A text of punctuation alone would leave an empty string, and two of those would look
        // like a repeated caption.
        if (!words.empty()) out.push_back(words);
    }
    return out;
}

TEST_F(LevelLoopTest, TheBossWarningAndTheBossBannerNeverSayTheSameThingAtOnce) {
    LoadScene(kBoard, 3);
    Advance(1.1);
    WinAndNext();
    ASSERT_TRUE(popups->warningPopup->activeSelf());
    bool bannerSeen = false;
    // From the level load until the warning has faded and gone.
    for (int frame = 0; frame < 4 * 60; ++frame) {
        Step();
        bannerSeen = bannerSeen || ui->bossFight->gameObject()->activeInHierarchy();
        std::vector<std::string> captions = DrawnCaptions();
        // Sorting puts equal captions next to each other, which is what adjacent_find needs to
        // detect a repeat.
        std::sort(captions.begin(), captions.end());
        const auto twice = std::adjacent_find(captions.begin(), captions.end());
        if (twice != captions.end()) {
            ADD_FAILURE() << "frame " << frame << ": \"" << *twice << "\" twice";
            // One failure is enough; without the break the same repeat would be reported frame
            // after frame.
            break;
        }
    }
    // Without this the test would also pass if the banner never appeared and there was nothing to
    // clash with.
    EXPECT_TRUE(bannerSeen);
    EXPECT_FALSE(popups->warningPopup->activeSelf());
}

// The counterpart of the boss test: the level is the same, but no fight was won just before it.
// The markers of the earlier levels are shown all the same.
TEST_F(LevelLoopTest, ColdStartOnABossLevelDoesNotWarn) {
    LoadScene(kBoard, 4);
    EXPECT_FALSE(popups->warningPopup->activeSelf());
    EXPECT_TRUE(Shown(ui->pivot3.get()));
}

TEST_F(LevelLoopTest, ThemesFollowGroupsOfFiveAndRepeatAfterSixty) {
    struct Case {
        int level;
        int theme;
    };
    // The theme is the level divided by 5, wrapped at 12: 59 / 5 = 11, 60 / 5 = 12 wraps to 0, and
    // 127 / 5 = 25 wraps to 1.
    for (const Case c : {Case{5, 1}, Case{59, 11}, Case{60, 0}, Case{127, 1}}) {
        Restart();
        LoadScene(kBoard, c.level);
        EXPECT_EQ(ui->bgSussy->mainTexture(), "Background/" + std::to_string(c.theme)) << c.level;
        ASSERT_EQ(ui->map->childCount(), 1) << c.level;
        EXPECT_EQ(ui->map->GetChild(0)->gameObject()->name(), "Map" + std::to_string(c.theme) + "(Clone)");
        EXPECT_EQ(ui->brick->color(), GameParam::GetBrickColorByLevel(c.level));
    }
    // The next level's theme replaces the last one.
    GameParam::Level = 130;
    // Loaded without a Restart, so the map of level 127 is still in the scene and must be gone
    // after one step. 130 / 5 = 26 wraps to theme 2.
    ui->LoadLevel();
    Step();
    ASSERT_EQ(ui->map->childCount(), 1);
    EXPECT_EQ(ui->map->GetChild(0)->gameObject()->name(), "Map2(Clone)");
}

// Every use of the level as an index holds for any int: the markers, the theme, the brick colour,
// the level table and the boss formulas; the label counts past the largest int.
TEST_F(LevelLoopTest, AnyLevelIndexLoadsItsLevel) {
    constexpr int kMost = std::numeric_limits<int>::max(), kLeast = std::numeric_limits<int>::min();
    // Negative levels matter because the C++ remainder keeps the sign: -7 % 5 is -2, which would
    // index before the first marker. The values near the largest int catch sums that overflow, and
    // kMost - 3 is also the last place of its group of five.
    for (const int level : {-1, -2, -7, kLeast, 300, 301, 1000000, kMost - 3, kMost - 1, kMost}) {
        SCOPED_TRACE(level);
        Restart();
        LoadScene(kBoard, level);
        Advance(1.5);  // the bar's tween and its completion
        // Widened before adding, because the largest int plus one does not fit an int; the label
        // has to read 2147483648 there.
        EXPECT_EQ(label()->GetText(), "LEVEL " + std::to_string(std::int64_t{level} + 1));
        const int theme = GameParam::Theme(level);
        EXPECT_EQ(ui->bgSussy->mainTexture(), "Background/" + std::to_string(theme));
        ASSERT_EQ(ui->map->childCount(), 1);
        EXPECT_EQ(ui->map->GetChild(0)->gameObject()->name(), "Map" + std::to_string(theme) + "(Clone)");
        // The banner appears only when the bar has finished, so this check depends on the time
        // advanced above.
        EXPECT_EQ(ui->bossFight->gameObject()->activeSelf(), GameParam::IsBossLevel(level));
        const auto& enemies = BotsManager::Instance()->listEnemy;
        ASSERT_FALSE(enemies.empty());
        // Far levels saturate their statistics rather than wrap below zero.
        for (const auto& e : enemies) {
            ASSERT_TRUE(e);
            // For negative levels the test asks only that enemies exist, not that their health is
            // positive.
            if (level >= 0) {
                EXPECT_GE(e->MaxHp, 1);
            }
        }
    }
    // A win at the last level the game plays keeps it there.
    Restart();
    LoadScene(kBoard, GameParam::kMaxLevel);
    GameParam::gameState = WIN;
    // The summary normally raises the level after a win. Here both the level in memory and the
    // saved one must stay at the limit; the default of 0 for the saved one makes a missing save
    // fail as well.
    FindObjectOfType<SumupCanvasController>(true)->Show();
    EXPECT_EQ(GameParam::Level, GameParam::kMaxLevel);
    EXPECT_EQ(PlayerPrefs::GetInt("Level", 0), GameParam::kMaxLevel);
}

TEST_F(LevelLoopTest, TheFightStartsOnlyOnceTheHeldHeroHasReachedItsCell) {
    LoadScene(kBoard, 0);
    int starts = 0;
    // The lambda holds a reference to a local variable, so it has to be removed before the test
    // returns. The checks in between are EXPECTs, which do not return on failure, so the removal
    // at the end is reached.
    Signals::Get<OnStartFightSignal>().AddListener(&starts, [&starts] { ++starts; });
    Press(CellPoint(12));
    // Pressed while the hero is still held. The screens close at once, but the start is put off:
    // ten frames later the state is still PREPARING.
    ui->OnStartFightClick();
    EXPECT_FALSE(ui->tutorialCanvas->activeSelf());
    EXPECT_FALSE(ui->prepareCanvas->activeSelf());
    Step(10);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(GameParam::gameState, PREPARING);
    MoveTo(CellPoint(13));
    Release();
    Step(5);
    EXPECT_EQ(starts, 0);  // still on its way
    // Enough for the released hero to arrive at cell 13, at which point the delayed start goes out
    // by itself, without another press.
    Advance(0.3);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(GameParam::gameState, COMBAT);
    EXPECT_FALSE(ui->grid->activeSelf());
    // A second press starts no second fight.
    ui->OnStartFightClick();
    Step(2);
    EXPECT_EQ(starts, 1);
    // The camera has moved from its preparation height of 16 to 20 by now.
    Advance(2.1);
    EXPECT_EQ(Camera::main()->transform()->position(), Vector3(0, 20, -20));
    Signals::Get<OnStartFightSignal>().RemoveListeners(&starts);
}

TEST_F(LevelLoopTest, TheFirstFinishDecidesWinnersCheerAndTheSummaryFollowsTwoSecondsLater) {
    struct Case {
        bool playersEmpty;
        GameState want;
    };
    for (const Case c : {Case{false, WIN}, Case{true, LOSE}}) {
        Restart();
        // Two heroes, at indices 11 and 12, so that one can be down and the other can cheer.
        LoadScene("0,0,0,0,0,0,0,0,0,0,0,13,12,0,0", 0);
        ui->OnStartFightClick();
        Step(2);
        ASSERT_EQ(GameParam::gameState, COMBAT);
        auto& reg = *BotsManager::Instance();
        // One fighter of the winning side already down: it does not cheer.
        auto& winners = c.want == WIN ? reg.listPlayer : reg.listEnemy;
        BotController* down = winners[0].get();
        BotController* up = winners[1].get();
        // Set before the signal, as the cheering is decided when the finish is handled.
        down->hp = 0;
        if (c.want == WIN)
            reg.ClearListEnemy();
        else
            reg.ClearListPlayer();
        Signals::Get<OnFinishFightSignal>().Dispatch();
        EXPECT_EQ(GameParam::gameState, c.want);
        if (c.want == WIN) {
            EXPECT_TRUE(ui->firework->isPlaying());
            EXPECT_TRUE(up->isVictory);
            EXPECT_FALSE(down->isVictory);
        } else {
            EXPECT_FALSE(ui->firework->isPlaying());
        }
        // A later signal changes nothing.
        if (c.want == WIN) reg.listPlayer.clear();
        // After a win both lists are now empty, which on its own would also read as a defeat, yet
        // the first result has to stand.
        Signals::Get<OnFinishFightSignal>().Dispatch();
        EXPECT_EQ(GameParam::gameState, c.want);

        SumupCanvasController* sumup = ui->sumupCanvas.get();
        // The checks at 1.9 and 2.1 seconds bracket the delay of two seconds.
        Advance(1.9);
        EXPECT_FALSE(sumup->gameObject()->activeSelf());
        Advance(0.2);
        EXPECT_TRUE(sumup->gameObject()->activeSelf());
    }
}

TEST_F(LevelLoopTest, TheSummaryFindsTheLevelLoopOnItsGrandparent) {
    LoadScene(kBoard, 0);
    // The summary depends on its place in the scene: two levels up there must be the very
    // UIController that the fixture uses. Putting another object in between would break that link.
    Transform* p = ui->sumupCanvas->transform()->parent();
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->parent(), nullptr);
    EXPECT_EQ(p->parent()->GetComponent<UIController>(), ui);
}

}  // namespace
