/*
 * Checks the registry that keeps heroes and enemies in two lists, answers searches for opponents
 * and dispatches OnFinishFightSignal when a removal empties a list. The fixture's Melee returns a
 * fighter that is already registered, so the order of the Melee calls is the list order the
 * expectations rely on. CountFinishes has to run before the removals, since earlier dispatches are
 * not counted.
 */
#include <gtest/gtest.h>

#include "support/fight_fixture.h"

using namespace engine;
using testing_support::FightTest;

namespace {

class BotsManagerTest : public FightTest {
protected:
    int finishes = 0;
    void CountFinishes() {
        Signals::Get<OnFinishFightSignal>().AddListener(this, [this] { ++finishes; });
    }
};

TEST_F(BotsManagerTest, InstanceIsMadeOnceAndASecondRegistryRemovesItself) {
    BotsManager* first = BotsManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name(), "BotsManager");
    EXPECT_EQ(BotsManager::Instance(), first);
    GameObject* other = GameObject::Create("Second");
    // The duplicate takes its whole object with it, so the search by name finds nothing a frame
    // later.
    other->AddComponent<BotsManager>();
    Step();
    EXPECT_EQ(GameObject::Find("Second"), nullptr);
    EXPECT_EQ(BotsManager::Instance(), first);
}

TEST_F(BotsManagerTest, FindNearOpPrefersTheFirstRegisteredOnTiesAndHonoursTheOverride) {
    BotController* hero = Melee(PLAYER, {0, 0, 0});
    BotController* a = Melee(ENEMY, {3, 0, 0});
    BotController* b = Melee(ENEMY, {-3, 0, 0});
    BotsManager* m = BotsManager::Instance();
    // Both enemies stand 3 units away, so list order decides; at 2.9 units b then wins by
    // distance.
    EXPECT_EQ(m->FindNearOp(hero), a);
    b->transform()->setPosition({-2.9f, 0, 0});
    EXPECT_EQ(m->FindNearOp(hero), b);
    // An enemy searching on the heroes' behalf looks among the enemies, itself included.
    EXPECT_EQ(m->FindNearOp(a, PLAYER), a);
    EXPECT_EQ(m->FindNearOp(a), hero);
    m->ClearListEnemy();
    EXPECT_EQ(m->FindNearOp(hero), nullptr);
}

TEST_F(BotsManagerTest, FindBotsReturnsTheWholeSideWhateverTheRadius) {
    Melee(PLAYER, {0, 0, 0});
    BotController* a = Melee(ENEMY, {300, 0, 0});
    BotController* b = Melee(ENEMY, {-500, 0, 0});
    auto found = BotsManager::Instance()->FindBots(ENEMY, {0, 0, 0}, 0);
    EXPECT_EQ(found, (std::vector<BotController*>{a, b}));
    // Emptying the result leaves the registry's two entries in place, so callers get a vector of
    // their own.
    found.clear();
    EXPECT_EQ(BotsManager::Instance()->listEnemy.size(), 2u);
}

TEST_F(BotsManagerTest, FinishIsDispatchedOncePerEmptiedListAndNeverOnASecondRemoval) {
    CountFinishes();
    BotController* h1 = Melee(PLAYER, {0, 0, 0});
    BotController* h2 = Melee(PLAYER, {1, 0, 0});
    BotController* e = Melee(ENEMY, {0, 0, 5});
    BotsManager* m = BotsManager::Instance();
    m->RemovePlayer(h1);
    EXPECT_EQ(finishes, 0);
    m->RemovePlayer(h2);  // outside any fight: the registry does not look at the game state
    EXPECT_EQ(finishes, 1);
    // The player list is already empty here, but that alone dispatches nothing: a removal has to
    // take out a listed fighter.
    m->RemovePlayer(h2);
    m->RemoveEnemy(h1);  // not on that list
    EXPECT_EQ(finishes, 1);
    m->RemoveEnemy(e);
    EXPECT_EQ(finishes, 2);
    m->RemoveEnemy(e);
    EXPECT_EQ(finishes, 2);
}

TEST_F(BotsManagerTest, EnemyHealthAndRewardAreClearedOnlyWithTheEnemyList) {
    Melee(PLAYER, {0, 0, 0});
    BotController* e = Melee(ENEMY, {0, 0, 5}, {{"MaxHp", 30}});
    BotsManager* m = BotsManager::Instance();
    // Melee has registered e once with MaxHp 30, so this second entry brings the total to 30 + 30
    // = 60.
    m->AddEnemy(e);  // no test for duplicates: listed and counted twice
    EXPECT_EQ(m->enemyHP, 60);
    EXPECT_EQ(m->listEnemy.size(), 2u);
    m->reward = 7;
    m->ClearListPlayer();
    EXPECT_EQ(m->enemyHP, 60);
    EXPECT_EQ(m->reward, 7);
    m->ClearListEnemy();
    EXPECT_EQ(m->enemyHP, 0);
    EXPECT_EQ(m->reward, 0);
    EXPECT_TRUE(m->listEnemy.empty());
}

TEST_F(BotsManagerTest, AFighterDestroyedWithoutRemovalDoesNotHoldTheFightOpen) {
    CountFinishes();
    BotController* gone = Melee(ENEMY, {0, 0, 5});
    BotController* last = Melee(ENEMY, {0, 0, 6});
    // This fighter is never passed to RemoveEnemy, so its stale entry must not count as a
    // remaining enemy when last is removed.
    Destroy(gone->gameObject());
    Step();
    BotsManager::Instance()->RemoveEnemy(last);
    EXPECT_EQ(finishes, 1);
}

}  // namespace
