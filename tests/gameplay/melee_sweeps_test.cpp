/*
 * Plays impacts that reach several enemies and checks whom they hit and how long they last. One
 * fires a bullet at each enemy in its radius, the other moves out and back and strikes what it
 * passes. Both tests write templates, place fighters at exact distances, start the fight and then
 * advance time to just around the moment of interest.
 */
#include <gtest/gtest.h>

#include "support/ranged_fixture.h"

using namespace engine;
using testing_support::RangedTest;

namespace {

class MeleeSweepsTest : public RangedTest {};

TEST_F(MeleeSweepsTest, ASprayFiresAtEnemiesWithinItsRadiusAndGoesWithTheEarlierOfItsTwoEnds) {
    struct Case {
        float destroyAt;
        float removedBy;
    };
    // The impact itself lasts 2 seconds, so destroyAt 10 changes nothing and destroyAt 1 ends it
    // early.
    for (Case c : {Case{10, 2}, Case{1, 1}}) {
        World::Reset();
        SetUp();
        // With speed 0 and a long flight time the bullets stay where they are and can be counted.
        WriteTemplate("Prefabs/Shard", Bullet({{"speed", 0}, {"maxFlyTimeOut", 100}}));
        WriteTemplate("Prefabs/Spray", Impact("Spray", 2, Json::array({{{"type", "MeleeSpread"}, {"radius", 1}, {"dmg", 4},
                                                                        {"destroyAt", c.destroyAt},
                                                                        {"spread", {{"prefab", "Prefabs/Shard"}}}}})));
        BotController* hero = Melee(PLAYER, {0, 0, -1.5f}, {{"impact", {{"prefab", "Prefabs/Spray"}}}, {"moveSpeed", 0}});
        BotController* struck = Dummy(ENEMY, {0, 0, 0});  // the impact keeps its template's height, 0
        BotController* at1 = Dummy(ENEMY, {1, 0, 0});
        // Just outside the radius of 1; the enemy at exactly 1 is still a target.
        Dummy(ENEMY, {0, 0, 1.01f});
        StartFight();
        Advance(0.25);
        GameObject* spray = GameObject::Find("Spray(Clone)");
        ASSERT_NE(spray, nullptr);
        // The Ref turns false once the object is destroyed, which the raw pointer cannot show.
        Ref<GameObject> alive(spray);
        std::vector<BulletController*> shots = Bullets();
        ASSERT_EQ(shots.size(), 2u);
        EXPECT_EQ(shots[0]->target.get(), struck);
        EXPECT_EQ(shots[1]->target.get(), at1);
        EXPECT_EQ(shots[1]->caster.get(), hero);
        EXPECT_EQ(shots[1]->atk, 4);
        Advance(c.removedBy - 0.1f);
        EXPECT_TRUE(alive) << c.destroyAt;
        Advance(0.15);
        EXPECT_FALSE(alive) << c.destroyAt;
    }
}

TEST_F(MeleeSweepsTest, ASweepStrikesEachEnemyOnceWhateverItsHeight) {
    WriteTemplate("Prefabs/Splash", Impact("Splash", 0.2f));
    WriteTemplate("Prefabs/Sweep", Impact("Sweep", 3, Json::array({{{"type", "Bomerang1Direction"}, {"radius", 1}, {"dmg", 5},
                                                                    {"impact", {{"prefab", "Prefabs/Splash"}}}},
                                                                   {{"type", "ImpactMotion"}, {"speed", 8}, {"turnAfter", 0.5}}})));
    BotController* hero = Dummy(PLAYER, {0, 0, -20});
    Dummy(PLAYER, {30, 0, -20});
    BotController* low = Dummy(ENEMY, {0, 0, 2});
    // Three units up but only 0.5 aside, so it is hit only if height is ignored.
    BotController* high = Dummy(ENEMY, {0.5f, 3, 3});
    BotController* aside = Dummy(ENEMY, {3, 0, 2});
    StartFight();
    GameObject* sweep = HitProtocol::Strike(hero, low, Resources::Load<GameObject>("Prefabs/Sweep"), {0, 0, 0}, nullptr);
    ASSERT_NE(sweep, nullptr);
    // At speed 8 it turns after 0.5 seconds, 4 units out, so it passes z 2 and 3 twice. Each enemy
    // still loses 5 only once.
    Advance(1.2);  // out 4 units and back past both
    EXPECT_EQ(low->hp, 995);
    EXPECT_EQ(high->hp, 995);
    EXPECT_EQ(aside->hp, 1000);
    EXPECT_EQ(sweep->GetComponent<Bomerang1Direction>()->enemiesApplied.size(), 2u);
}

}  // namespace
