// Board loading and the drag, swap, merge and buying of heroes, driven through pointer input on
// the shipped gameplay scene.
#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "flow/char_info.h"
#include "flow/signals.h"
#include "gameplay/bot_controller.h"
#include "gameplay/bots_manager.h"
#include "support/board_fixture.h"

namespace {

using namespace engine;
using testing_support::BoardTest;

constexpr const char* kEmpty = "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0";

std::vector<BotController*> Enemies() {
    std::vector<BotController*> out;
    for (const auto& r : BotsManager::Instance()->listEnemy)
        if (r) out.push_back(r.get());
    return out;
}

Vector3 Opposite(const Vector3& p) { return {p.x, p.y, -p.z}; }

struct SignalCounter {
    explicit SignalCounter(Signal& s) : signal(s) { signal.AddListener(this, [this] { ++count; }); }
    ~SignalCounter() { signal.RemoveListeners(this); }
    Signal& signal;
    int count = 0;
};

// ---------------------------------------------------------------- loading

TEST_F(BoardTest, FirstLoadBuildsTheStoredBoardAndLevelZeroItsTwoEnemies) {
    LogCapture log;
    LoadScene("0,0,0,0,0,0,0,0,0,0,0,0,12,0,0");
    ASSERT_NE(Hero(12), nullptr);
    EXPECT_EQ(Hero(12)->id, 12);
    EXPECT_EQ(Hero(12)->type, PLAYER);
    EXPECT_EQ(Hero(12)->transform()->position(), Cell(12)->transform()->position());
    EXPECT_EQ(Hero(12)->transform()->parent(), merge->playerTrans.get());
    for (int i = 0; i < 15; ++i)
        if (i != 12) {
            EXPECT_EQ(Cell(i)->Character.get(), nullptr) << i;
        }
    EXPECT_FALSE(merge->firstTimeLoad);
    bool logged = false;
    for (const auto& l : log.lines()) logged |= l.text == "param: 12";
    EXPECT_TRUE(logged);

    // Level index 0: enemy 1 opposite cell 6 and enemy 12 opposite cell 8, turned to face the board.
    const auto enemies = Enemies();
    ASSERT_EQ(enemies.size(), 2u);
    EXPECT_EQ(enemies[0]->id, 1);
    EXPECT_EQ(enemies[1]->id, 12);
    EXPECT_EQ(enemies[0]->type, ENEMY);
    EXPECT_EQ(enemies[0]->transform()->position(), Opposite(Cell(6)->transform()->position()));
    EXPECT_EQ(enemies[1]->transform()->position(), Opposite(Cell(8)->transform()->position()));
    EXPECT_NEAR(enemies[0]->transform()->eulerAngles().y, 180, 1e-3);
    EXPECT_EQ(enemies[0]->transform()->parent(), merge->enemyTrans.get());
    EXPECT_EQ(BotsManager::Instance()->enemyHP, 60);
    EXPECT_EQ(BotsManager::Instance()->listPlayer.size(), 1u);
}

struct BossCase {
    int level;
    int bossTemplate;
    int bossId;
    int maxHp;
    int atk;
};

class BossLevels : public BoardTest, public ::testing::WithParamInterface<BossCase> {};

TEST_P(BossLevels, OneBossOppositeTheMiddleCellWithWorkedStatistics) {
    const BossCase c = GetParam();
    // The boss template's own id selects the multipliers.
    WriteFighter("Boss" + std::to_string(c.bossTemplate), {{"id", c.bossId}, {"MaxHp", 1}, {"atk", 1}, {"isBoss", true}});
    LoadScene("0,0,0,0,0,0,0,0,0,0,0,0,12,0,0", c.level);
    const auto enemies = Enemies();
    ASSERT_EQ(enemies.size(), 1u);
    BotController* boss = enemies[0];
    EXPECT_EQ(boss->id, c.bossId);
    EXPECT_EQ(boss->MaxHp, c.maxHp);
    EXPECT_EQ(boss->atk, c.atk);
    EXPECT_EQ(boss->hp, c.maxHp);
    EXPECT_EQ(BotsManager::Instance()->enemyHP, c.maxHp);
    EXPECT_EQ(boss->transform()->position(), Opposite(Cell(7)->transform()->position()));
    ASSERT_NE(boss->charInfo.get(), nullptr);
    EXPECT_FALSE(boss->charInfo->star->activeSelf());
    EXPECT_EQ(merge->enemyTrans->childCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, BossLevels,
                         ::testing::Values(BossCase{4, 0, 0, 267, 40},      // an id without multipliers: base
                                           BossCase{4, 0, 1, 267, 90},      // id 1 keeps the base health
                                           BossCase{4, 0, 2, 560, 56},
                                           BossCase{4, 0, 4, 510, 68},
                                           BossCase{4, 0, 6, 1440, 80},
                                           BossCase{4, 0, 11, 1000, 10},
                                           BossCase{9, 1, 2, 1120, 112},    // theme 1
                                           BossCase{59, 11, 6, 17280, 960}, // theme 11
                                           BossCase{64, 0, 0, 3471, 520}));  // 64 / 5 = 12: theme 0 again

TEST(BoardStatistics, LevelsPastTheTableScaleTheLastRow) {
    struct Case {
        int level, atk, hp, wantAtk, wantHp;
    };
    for (const Case c : {Case{300, 15, 30, 15, 30}, Case{301, 100, 1000, 101, 1010}, Case{400, 15, 30, 30, 60},
                         Case{350, 15, 33, 22, 49}}) {
        const auto s = MergeController::LateEnemyStats(c.level, {c.hp, c.atk});
        EXPECT_EQ(s.atk, c.wantAtk) << c.level;
        EXPECT_EQ(s.MaxHp, c.wantHp) << c.level;
    }
}

TEST_F(BoardTest, LevelsFromThreeHundredUseTheLastRowAndPastItScaleTheEnemies) {
    struct Case {
        int level;
        int atk;  // of the fixture's atk 15
        int hp;   // of its MaxHp 30
    };
    for (const Case c : {Case{300, 15, 30}, Case{301, 15, 30}, Case{400, 30, 60}}) {
        Restart();
        LoadScene(kEmpty, c.level);
        const auto enemies = Enemies();
        // Row 300: 19 14 14 14 19 | 9 17 17 17 9 in cells 5 to 14.
        ASSERT_EQ(enemies.size(), 10u) << c.level;
        const int want[10] = {19, 14, 14, 14, 19, 9, 17, 17, 17, 9};
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(enemies[static_cast<std::size_t>(i)]->id, want[i]) << c.level;
            EXPECT_EQ(enemies[static_cast<std::size_t>(i)]->transform()->position(),
                      Opposite(Cell(5 + i)->transform()->position()));
        }
        // 301 is f = 1.01: 15.15 and 30.3 truncate to the template's own values.
        EXPECT_EQ(enemies[0]->atk, c.atk) << c.level;
        EXPECT_EQ(enemies[0]->MaxHp, c.hp) << c.level;
    }
}

TEST_F(BoardTest, LaterLoadKeepsTheHeroesBringsTheDeadBackAndReplacesTheEnemies) {
    LoadScene("0,0,0,0,0,0,0,0,0,0,0,13,12,0,0");
    BotController* kept = Hero(12);
    BotController* fallen = Hero(11);
    const auto oldEnemies = Enemies();
    ASSERT_EQ(oldEnemies.size(), 2u);
    Ref<BotController> oldEnemy(oldEnemies[0]);

    // A fight in which hero 13 dies, then the next level.
    ui->OnStartFightClick();
    Step(2);
    fallen->TakeDame(10000, oldEnemies[1]);
    EXPECT_TRUE(fallen->isDie);
    Advance(0.5);
    // The fight ends (as the registry would end it) with the hero away from its cell.
    Signals::Get<OnFinishFightSignal>().Dispatch();
    EXPECT_EQ(GameParam::gameState, LOSE);
    kept->transform()->setPosition({5, 0, 5});
    kept->transform()->setEulerAngles({0, 90, 0});
    GameParam::Level = 1;
    ui->LoadLevel();
    Step();

    EXPECT_EQ(Hero(12), kept);
    EXPECT_EQ(Hero(11), fallen);
    EXPECT_EQ(kept->transform()->position(), Cell(12)->transform()->position());
    EXPECT_NEAR(Quaternion::Angle(kept->transform()->rotation(), Quaternion::identity()), 0, 1e-3);
    EXPECT_EQ(fallen->hp, fallen->MaxHp);
    EXPECT_FALSE(fallen->isDie);
    ASSERT_NE(fallen->charInfo.get(), nullptr);
    EXPECT_TRUE(fallen->charInfo->gameObject()->activeSelf());
    EXPECT_EQ(BotsManager::Instance()->listPlayer.size(), 2u);
    // Level 1: 12 12 in cells 6 and 8, 1 in cell 12; last level's enemies gone, dead or alive.
    EXPECT_FALSE(oldEnemy);
    const auto enemies = Enemies();
    ASSERT_EQ(enemies.size(), 3u);
    EXPECT_EQ(merge->enemyTrans->childCount(), 3);
}

TEST_F(BoardTest, HeroesWhoseTemplateAsksForItAreMadeAfresh) {
    WriteFighter("13", {{"id", 13}, {"MaxHp", 100}, {"atk", 10}, {"shallReInstance", true}});
    LoadScene("0,0,0,0,0,0,0,0,0,0,0,13,12,0,0");
    Ref<BotController> first(Hero(11));
    BotController* kept = Hero(12);
    ui->LoadLevel();
    Step();
    EXPECT_FALSE(first);
    ASSERT_NE(Hero(11), nullptr);
    EXPECT_EQ(Hero(11)->id, 13);
    EXPECT_EQ(Hero(11)->type, PLAYER);
    EXPECT_EQ(Hero(11)->transform()->position(), Cell(11)->transform()->position());
    EXPECT_EQ(Hero(12), kept);
    EXPECT_EQ(BotsManager::Instance()->listPlayer.size(), 2u);
}

// ---------------------------------------------------------------- the drag

// A player past the tutorial, whose overlay would hold the board still.
class DragTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        PlayerPrefs::SetInt("Tutorial", 6);
    }
};

TEST_F(DragTest, PickUpFollowsThePointerAndHighlightsPartners) {
    LoadScene("0,0,0,0,0,0,0,0,0,0,13,0,13,12,0");
    BotController* held = Hero(10);
    Press(CellPoint(10));
    EXPECT_EQ(merge->pickingChar.get(), held);
    EXPECT_EQ(merge->firstCell.get(), Cell(10));
    EXPECT_FALSE(ui->canStartFight);
    EXPECT_TRUE(OutlineOf(held)->enabled());
    EXPECT_TRUE(OutlineOf(Hero(12))->enabled());    // the partner of the same id
    EXPECT_FALSE(OutlineOf(Hero(13))->enabled());   // another id
    EXPECT_EQ(Cell(10)->meshRenderer->sharedMaterial(), Cell(10)->greenMat.get());
    for (const auto& r : BotsManager::Instance()->listPlayer) EXPECT_FALSE(r->charInfo->gameObject()->activeSelf());

    // Over the partner: it turns cyan and its cell blue; the first cell shows where the hero came from.
    MoveTo(CellPoint(12));
    EXPECT_EQ(merge->selectingCell.get(), Cell(12));
    EXPECT_NEAR(held->transform()->position().y, 3, 1e-4);
    EXPECT_NEAR(held->transform()->position().x, Cell(12)->transform()->position().x, 0.05);
    EXPECT_EQ(OutlineOf(Hero(12))->OutlineColor, Color(0, 1, 1, 1));
    EXPECT_EQ(Cell(12)->meshRenderer->sharedMaterial(), Cell(12)->blueMat.get());
    // Leaving the first cell resets it with the old target; from the next frame on it shows the
    // first-cell look.
    Step();
    EXPECT_EQ(Cell(10)->meshRenderer->sharedMaterial(), Cell(10)->firstGridMat.get());
    EXPECT_EQ(Cell(12)->meshRenderer->sharedMaterial(), Cell(12)->blueMat.get());

    // On to a plain cell: the partner goes back to green, its cell to normal.
    MoveTo(CellPoint(7));
    EXPECT_EQ(OutlineOf(Hero(12))->OutlineColor, Color(0, 1, 0, 1));
    EXPECT_EQ(Cell(12)->meshRenderer->sharedMaterial(), Cell(12)->normalMat.get());
    EXPECT_EQ(Cell(7)->meshRenderer->sharedMaterial(), Cell(7)->greenMat.get());

    // Off the board: red, and the drop target falls back to the first cell.
    MoveTo(OffBoard());
    EXPECT_EQ(OutlineOf(held)->OutlineColor, Color(1, 0, 0, 1));
    EXPECT_EQ(merge->selectingCell.get(), Cell(10));
    EXPECT_EQ(Cell(7)->meshRenderer->sharedMaterial(), Cell(7)->normalMat.get());
    EXPECT_EQ(Cell(10)->meshRenderer->sharedMaterial(), Cell(10)->firstGridMat.get());

    // Back on the first cell: green again.
    MoveTo(CellPoint(10));
    EXPECT_EQ(OutlineOf(held)->OutlineColor, Color(0, 1, 0, 1));
    EXPECT_EQ(Cell(10)->meshRenderer->sharedMaterial(), Cell(10)->greenMat.get());
}

TEST_F(DragTest, TouchingAnEmptyCellAndSlidingOntoAHeroPicksItUp) {
    LoadScene("0,0,0,0,0,0,0,0,0,0,0,0,12,0,0");
    Press(CellPoint(14));
    EXPECT_EQ(merge->pickingChar.get(), nullptr);
    MoveTo(CellPoint(12));
    EXPECT_EQ(merge->pickingChar.get(), Hero(12));
    EXPECT_EQ(merge->firstCell.get(), Cell(12));
}

TEST_F(DragTest, MoveToAnEmptyCellStoresTheBoardAndTheFightMayStartOnceTheHeroArrives) {
    LoadScene("0,0,0,0,0,0,0,0,0,0,0,0,12,0,0");
    SignalCounter tut(Signals::Get<OnUpdateTutStep>());
    SignalCounter map(Signals::Get<OnUpdateMapSignal>());
    BotController* h = Hero(12);
    Press(CellPoint(12));
    MoveTo(CellPoint(5));
    Release();
    EXPECT_EQ(Cell(5)->Character.get(), h);
    EXPECT_EQ(Cell(12)->Character.get(), nullptr);
    EXPECT_EQ(StoredBoard(), "0,0,0,0,0,12,0,0,0,0,0,0,0,0,0");
    EXPECT_EQ(GameParam::ListCharIdx[5], 12);
    EXPECT_EQ(tut.count, 1);
    EXPECT_EQ(map.count, 0);
    EXPECT_FALSE(OutlineOf(h)->enabled());
    EXPECT_EQ(merge->pickingChar.get(), nullptr);
    EXPECT_EQ(merge->firstCell.get(), nullptr);
    EXPECT_EQ(merge->selectingCell.get(), nullptr);
    EXPECT_TRUE(h->charInfo->gameObject()->activeSelf());
    EXPECT_EQ(Cell(12)->meshRenderer->sharedMaterial(), Cell(12)->normalMat.get());
    EXPECT_EQ(Cell(5)->meshRenderer->sharedMaterial(), Cell(5)->normalMat.get());
    // The hero is still on its way: the fight waits for it.
    EXPECT_FALSE(ui->canStartFight);
    Advance(0.3);
    EXPECT_TRUE(ui->canStartFight);
    EXPECT_EQ(h->transform()->position(), Cell(5)->transform()->position());
}

TEST_F(DragTest, DropOnAnotherIdSwapsAndDropOnAMaxHeroNeverMerges) {
    // MAX_RANGER 10: two id 10 heroes only swap, and picking one lights no partner.
    LoadScene("0,0,0,0,0,0,0,0,0,0,10,10,12,1,0");
    BotController* a = Hero(12);
    BotController* b = Hero(13);
    Drag(12, 13);
    EXPECT_EQ(Hero(13), a);
    EXPECT_EQ(Hero(12), b);
    EXPECT_EQ(b->transform()->position(), Cell(12)->transform()->position());
    EXPECT_EQ(a->transform()->position(), Cell(13)->transform()->position());
    EXPECT_EQ(StoredBoard(), "0,0,0,0,0,0,0,0,0,0,10,10,1,12,0");

    BotController* x = Hero(10);
    BotController* y = Hero(11);
    Press(CellPoint(10));
    EXPECT_FALSE(OutlineOf(y)->enabled());
    MoveTo(CellPoint(11));
    EXPECT_EQ(Cell(11)->meshRenderer->sharedMaterial(), Cell(11)->greenMat.get());
    Release();
    Advance(0.3);
    EXPECT_EQ(Hero(11), x);
    EXPECT_EQ(Hero(10), y);
    EXPECT_EQ(BotsManager::Instance()->listPlayer.size(), 4u);
}

// A stored board may hold any id up to 22, also past what merging reaches: a hero at or past the
// highest of its kind (ranged up to 11, melee from 12) never merges, whatever the scene sets the
// highest to. The two only swap and both stay; picking one up lights no partner.
TEST_F(DragTest, HeroesAtOrPastTheHighestOfTheirKindOnlySwap) {
    const struct {
        int id, maxRanger, maxMelee;
    } cases[] = {{10, 10, 21}, {11, 10, 21}, {21, 10, 21}, {22, 10, 21}, {9, 8, 21}, {20, 10, 19}};
    for (const auto& c : cases) {
        SCOPED_TRACE("id " + std::to_string(c.id) + ", highest " + std::to_string(c.maxRanger) + "/" +
                     std::to_string(c.maxMelee));
        Restart();
        PlayerPrefs::SetInt("Tutorial", 6);
        const std::string id = std::to_string(c.id);
        const std::string board = "0,0,0,0,0,0,0,0,0,0," + id + "," + id + ",12,1,0";
        LoadScene(board);
        merge->MAX_RANGER = c.maxRanger;
        merge->MAX_MELEE = c.maxMelee;
        BotController* x = Hero(10);
        BotController* y = Hero(11);
        Press(CellPoint(10));
        EXPECT_FALSE(OutlineOf(y)->enabled());
        MoveTo(CellPoint(11));
        Release();
        Advance(0.3);
        EXPECT_EQ(Hero(11), x);
        EXPECT_EQ(Hero(10), y);
        EXPECT_EQ(BotsManager::Instance()->listPlayer.size(), 4u);
        EXPECT_EQ(StoredBoard(), board);
    }
}

TEST_F(DragTest, ReleaseRulesOffTheBoardAndOverNothing) {
    LoadScene("0,0,0,0,0,0,0,0,0,0,0,0,12,0,0");
    BotController* h = Hero(12);
    // Last hit off the board: back to its own cell, with the move sound and the tutorial's move step.
    PlayerPrefs::SetInt("Tutorial", 1);
    Press(CellPoint(12));
    MoveTo(CellPoint(7));
    MoveTo(OffBoard());
    Release();
    Advance(0.3);
    EXPECT_EQ(Hero(12), h);
    EXPECT_EQ(h->transform()->position(), Cell(12)->transform()->position());
    EXPECT_EQ(PlayerPrefs::GetInt("Tutorial", 0), 2);

    // Last hit a cell, then nothing at all: dropped on the last cell entered, and the hero stayed
    // where it was while the ray hit nothing.
    Press(CellPoint(12));
    MoveTo(CellPoint(3));
    const Vector3 before = h->transform()->position();
    MoveTo(Sky());
    EXPECT_EQ(h->transform()->position(), before);
    EXPECT_EQ(merge->selectingCell.get(), Cell(3));
    Release();
    Advance(0.3);
    EXPECT_EQ(Hero(3), h);
    EXPECT_EQ(Cell(12)->Character.get(), nullptr);
    EXPECT_EQ(PlayerPrefs::GetInt("Tutorial", 0), 2);
}

TEST_F(DragTest, MergeMakesTheNextHeroOnTheTargetAndAnnouncesANewOne) {
    LoadScene("0,0,0,0,0,0,0,0,0,0,0,13,13,1,0");
    ASSERT_EQ(GameParam::MaxMelee, 13);
    PlayerPrefs::SetInt("Tutorial", 4);
    SignalCounter tut(Signals::Get<OnUpdateTutStep>());
    SignalCounter map(Signals::Get<OnUpdateMapSignal>());
    Ref<BotController> a(Hero(11));
    Ref<BotController> b(Hero(12));
    Press(CellPoint(11));
    MoveTo(CellPoint(12));
    Release();
    EXPECT_TRUE(ui->canStartFight);  // at once, no tween to wait for
    Step();
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    ASSERT_NE(Hero(12), nullptr);
    EXPECT_EQ(Hero(12)->id, 14);
    EXPECT_EQ(Hero(12)->type, PLAYER);
    EXPECT_EQ(Hero(12)->transform()->position(), Cell(12)->transform()->position());
    EXPECT_EQ(Cell(11)->Character.get(), nullptr);
    EXPECT_EQ(StoredBoard(), "0,0,0,0,0,0,0,0,0,0,0,0,14,1,0");
    EXPECT_EQ(GameParam::MaxMelee, 14);
    EXPECT_EQ(GameParam::ListNewHero, std::vector<std::int32_t>{14});
    EXPECT_TRUE(popups->heroInfoPopup->activeSelf());
    EXPECT_TRUE(popups->newHeroNoti->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("Tutorial", 0), 5);
    EXPECT_EQ(tut.count, 1);
    EXPECT_EQ(map.count, 1);
    EXPECT_EQ(BotsManager::Instance()->listPlayer.size(), 2u);
    // The merge effect on the target cell.
    bool effect = false;
    for (GameObject* go : World::SceneObjects()) effect |= go->name().rfind("MergeMelee", 0) == 0;
    EXPECT_TRUE(effect);
    // The hero card blocks the board while it is open.
    Press(CellPoint(12));
    EXPECT_EQ(merge->pickingChar.get(), nullptr);
}

TEST_F(DragTest, MergeBelowTheHighestOwnedShowsNoCard) {
    LoadScene("0,0,0,0,0,0,0,0,0,0,3,1,1,0,0");
    Drag(11, 12);
    EXPECT_EQ(HeroId(12), 2);
    EXPECT_EQ(HeroId(11), 0);
    EXPECT_TRUE(GameParam::ListNewHero.empty());
    EXPECT_FALSE(popups->heroInfoPopup->activeSelf());
}

TEST_F(BoardTest, TheBoardIgnoresThePointerOutsidePreparationBehindPopupsAndTheOverlay) {
    LoadScene("0,0,0,0,0,0,0,0,0,0,0,0,12,0,0");
    struct Gate {
        const char* what;
        std::function<void(bool)> set;
    };
    const std::vector<Gate> gates = {
        {"combat", [](bool on) { GameParam::gameState = on ? COMBAT : PREPARING; }},
        {"settings", [this](bool on) { popups->settingPopup->SetActive(on); }},
        {"collection", [this](bool on) { popups->collectionPopup->SetActive(on); }},
        {"no videos", [this](bool on) { popups->noVideosPopup->SetActive(on); }},
        {"overlay", [this](bool on) {
             ui->tutorialCanvas->SetActive(true);
             merge->tutorialOverlay->SetActive(on);
         }},
    };
    for (const Gate& g : gates) {
        g.set(true);
        Press(CellPoint(12));
        EXPECT_EQ(merge->pickingChar.get(), nullptr) << g.what;
        Release();
        g.set(false);
    }
    // The warning popup never blocks.
    popups->warningPopup->SetActive(true);
    Press(CellPoint(12));
    EXPECT_NE(merge->pickingChar.get(), nullptr);
    // A hold frozen by the gate resumes where it stopped.
    GameParam::gameState = COMBAT;
    MoveTo(CellPoint(4));
    EXPECT_EQ(merge->selectingCell.get(), Cell(12));
    GameParam::gameState = PREPARING;
    MoveTo(CellPoint(4));
    Release();
    Advance(0.3);
    EXPECT_EQ(HeroId(4), 12);
}

// ---------------------------------------------------------------- buying

TEST_F(BoardTest, BoughtHeroesFillTheBoardFromTheLastCellDown) {
    LoadScene("0,0,0,0,0,0,0,0,0,0,0,0,0,12,12");
    SignalCounter map(Signals::Get<OnUpdateMapSignal>());
    ASSERT_TRUE(merge->NewRanger());
    EXPECT_EQ(HeroId(12), 1);
    EXPECT_EQ(StoredBoard(), "0,0,0,0,0,0,0,0,0,0,0,0,1,12,12");
    EXPECT_EQ(map.count, 1);
    ASSERT_TRUE(merge->NewMelee());
    EXPECT_EQ(HeroId(11), 12);
    EXPECT_EQ(Hero(11)->type, PLAYER);
    EXPECT_EQ(BotsManager::Instance()->listPlayer.size(), 4u);
    EXPECT_EQ(GameParam::MaxRanger, 1);
    for (int i = 10; i >= 0; --i) ASSERT_TRUE(merge->NewMelee());
    EXPECT_EQ(HeroId(0), 12);

    // Full: false, nothing placed, no effect.
    Step(80);  // the earlier effects are gone after 1.2 s
    int effects = 0;
    for (GameObject* go : World::SceneObjects()) effects += go->name().rfind("Buy", 0) == 0;
    ASSERT_EQ(effects, 0);
    const int before = map.count;
    EXPECT_FALSE(merge->NewMelee());
    EXPECT_FALSE(merge->NewRanger());
    EXPECT_EQ(map.count, before);
    for (GameObject* go : World::SceneObjects()) effects += go->name().rfind("Buy", 0) == 0;
    EXPECT_EQ(effects, 0);
    EXPECT_EQ(BotsManager::Instance()->listPlayer.size(), 15u);
}

TEST_F(BoardTest, BuyEffectStandsAboveTheCellAndGoesAfterItsLifetime) {
    LoadScene(kEmpty);
    GameObject* fx = merge->effectSpawn->PlayEffect(BUY_RANGER, Cell(3)->transform());
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->transform()->position(), Cell(3)->transform()->position() + Vector3(0, 1, 0));
    EXPECT_EQ(fx->transform()->parent(), nullptr);
    Ref<GameObject> ref(fx);
    Advance(1.1);
    EXPECT_TRUE(ref);
    Advance(0.2);
    EXPECT_FALSE(ref);
}

TEST_F(BoardTest, TutorialPlacements) {
    LoadScene("0,0,0,0,0,0,0,0,0,0,0,0,12,0,0");
    merge->NewRangerTutorial();
    EXPECT_EQ(HeroId(11), 1);
    EXPECT_EQ(StoredBoard(), "0,0,0,0,0,0,0,0,0,0,0,1,12,0,0");

    struct Case {
        const char* board;
        int current;
        int expected;
    };
    // Neighbour order: left in the same row, right in the same row, above, below.
    for (const Case c : {Case{"0,0,0,0,0,0,0,0,0,0,0,1,12,0,0", 12, 13},
                         Case{"0,0,0,0,0,0,0,0,0,0,12,1,0,0,0", 10, 5},   // 9 is another row; 11 taken
                         Case{"0,0,0,0,0,0,0,0,0,12,0,0,0,0,0", 9, 8},
                         Case{"0,0,0,0,12,0,0,0,0,0,0,0,0,0,0", 4, 3},
                         Case{"0,0,0,12,1,0,0,0,0,0,0,0,0,0,0", 3, 2},
                         Case{"0,0,1,12,1,0,0,0,0,0,0,0,0,0,0", 3, 8}}) {  // 3 - 5 is off the board
        Restart();
        LoadScene(c.board);
        int before = 0;
        for (int i = 0; i < 15; ++i) before += HeroId(i) != 0;
        merge->NewMeleeTutorial(c.current);
        EXPECT_EQ(HeroId(c.expected), 12) << c.board << " from " << c.current;
        int after = 0;
        for (int i = 0; i < 15; ++i) after += HeroId(i) != 0;
        EXPECT_EQ(after, before + 1) << c.board;
    }
}

}  // namespace
