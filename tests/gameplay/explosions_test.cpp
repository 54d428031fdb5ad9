/*
 * Fires bullets that already sit on their target and checks what their explosion components do to
 * the fighters around it. Each test places dummies at chosen distances, starts the fight, fires,
 * and runs one physics step so that the bullet strikes. After that it advances time and compares
 * health with the expected sum of strike and tick damage. Where an effect must remove its bullet,
 * a Ref to the bullet's object is taken first, since it turns false once the object is gone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/ranged_fixture.h"

using namespace engine;
using testing_support::RangedTest;

namespace {

class ExplosionsTest : public RangedTest {
protected:
    // A chain bullet already on its target; returns it with the caster.
    BulletController* Chain(BotController* caster, BotController* target, int spreadValue, int time = 5) {
        // Speed 0 and a start at the target's position make the strike happen in the first physics
        // step. The strike deals 10 and each tick 3; spreadValue is the number of jumps the chain
        // may make.
        WriteTemplate("Prefabs/Bolt", Impact("Bolt", 0.2f));
        return Fire(Bullet({{"bulletType", 4}, {"speed", 0}, {"spreadValue", spreadValue}, {"maxFlyTimeOut", 100}},
                           Json::array({{{"type", "LightningChain"}, {"time", time}, {"dmgPerhit", 3},
                                         {"chainHit", {{"prefab", "Prefabs/Bolt"}}}}})),
                    target->transform()->position(), caster, target, 10);
    }
};

// The same radius of 5 is tested with both rules. The fighter at exactly 5 is missed by the
// bullet's blast and hit by the spawned explosion, while the one at 5.01 escapes both.
TEST_F(ExplosionsTest, TheBlastIsStrictlyInsideItsRadiusTheSpawnedExplosionIncludesItsEdge) {
    BotController* hero = Dummy(PLAYER, {0, 0, -20});
    BotController* struck = Dummy(ENEMY, {0, 0, 0});
    BotController* inside = Dummy(ENEMY, {4.99f, 0, 0});
    BotController* edge = Dummy(ENEMY, {0, 0, 5});
    BotController* beyond = Dummy(ENEMY, {0, 0, -5.01f});
    StartFight();
    Fire(Bullet({{"bulletType", 4}, {"speed", 0}}, Json::array({{{"type", "ExplosionParam"}, {"radius", 5}}})),
         {0, 0, 0}, hero, struck, 10);
    PhysicsSteps(1);
    // The struck fighter loses 10 once, not a second time for standing inside the blast.
    EXPECT_EQ(struck->hp, 990);
    EXPECT_EQ(inside->hp, 990);
    EXPECT_EQ(edge->hp, 1000);

    WriteTemplate("Prefabs/Quake", Json{{"name", "Quake"},
                                        {"components", Json::array({{{"type", "RadiusExplode"}, {"radius", 5}, {"dmg", 7},
                                                                     {"delayExplode", 0.5}, {"impact", {{"prefab", "Prefabs/Hit"}}}}})}});
    Instantiate(Resources::Load<GameObject>("Prefabs/Quake"), Vector3(0, 0, 0), Quaternion::identity());
    Advance(0.4);
    EXPECT_EQ(edge->hp, 1000);
    Advance(0.2);
    EXPECT_EQ(edge->hp, 993);  // exactly at the radius
    // 1000 - 10 from the blast - 7 from the delayed explosion.
    EXPECT_EQ(inside->hp, 983);
    EXPECT_EQ(struck->hp, 983);
    EXPECT_EQ(beyond->hp, 1000);
}

TEST_F(ExplosionsTest, AChainTicksHalfASecondApartInRealTimeEvenWhenTheGameIsPaused) {
    for (float scale : {1.0f, 0.0f}) {
        World::Reset();
        SetUp();
        BotController* hero = Dummy(PLAYER, {0, 0, -20});
        BotController* enemy = Dummy(ENEMY, {0, 0, 0});
        StartFight();
        BulletController* b = Chain(hero, enemy, 0);
        Ref<GameObject> go(b->gameObject());
        // Done before the time scale changes, so the strike itself is the same in both cases.
        PhysicsSteps(1);  // strike: atk and the first tick
        Time::setTimeScale(scale);
        std::vector<float> ticks, bonus;
        int last = enemy->hp;
        const float start = Time::realtimeSinceStartup();
        EXPECT_EQ(last, 1000 - 10 - 3);
        // The limit of 180 frames ends the loop even if the bullet is not removed.
        for (int i = 0; i < 180 && go; ++i) {
            Step();
            if (enemy->hp < last) {
                ticks.push_back(Time::realtimeSinceStartup() - start);
                bonus.push_back(hero->speedBonus);
            }
            last = enemy->hp;
        }
        Time::setTimeScale(1);
        ASSERT_EQ(ticks.size(), 4u) << scale;
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(ticks[static_cast<std::size_t>(i)], 0.5f * static_cast<float>(i + 1), 1.0f / 60 + 1e-3f) << scale;
            // Each tick adds 0.05 to the caster's speed bonus. The first tick fell before the
            // loop, so the first one seen here already reads 0.10.
            EXPECT_NEAR(bonus[static_cast<std::size_t>(i)], 0.05f * static_cast<float>(i + 2), 1e-5f) << scale;
        }
        EXPECT_EQ(enemy->hp, 1000 - 10 - 5 * 3);
        EXPECT_FALSE(go) << scale;  // removed at its end
    }
}

// The first target has 16 health: strike and first tick take 13, the second tick the last 3. Of
// five ticks three remain, so with a spare jump the near fighter loses 9. The far one stays whole
// because the only jump is spent. Without a jump the chain still runs out its ticks and raises the
// bonus to 5 * 0.05.
TEST_F(ExplosionsTest, AChainJumpsOnceWithOneSpareJumpAndIdlesOutWithNone) {
    for (int spare : {1, 0}) {
        World::Reset();
        SetUp();
        BotController* hero = Dummy(PLAYER, {0, 0, -20});
        BotController* first = Dummy(ENEMY, {0, 0, 0}, 16);  // dies on the second tick
        BotController* near = Dummy(ENEMY, {2, 0, 0});
        BotController* far = Dummy(ENEMY, {6, 0, 0});
        StartFight();
        BulletController* b = Chain(hero, first, spare);
        Ref<GameObject> go(b->gameObject());
        PhysicsSteps(1);
        Advance(0.55);
        ASSERT_TRUE(first->isDie) << spare;
        Advance(2.5);
        EXPECT_EQ(near->hp, spare ? 1000 - 3 * 3 : 1000) << spare;
        EXPECT_EQ(far->hp, 1000) << spare;
        EXPECT_NEAR(hero->speedBonus, 0.25f, 1e-5f) << spare;  // every tick raised it
        EXPECT_FALSE(go) << spare;
    }
}

// The strike itself deals no damage here. The 10 points arrive after the swelling, when the bullet
// is removed as well.
TEST_F(ExplosionsTest, ABlackHoleSwellsToTwiceItsScaleInAQuarterSecondThenBlasts) {
    BotController* hero = Dummy(PLAYER, {0, 0, -20});
    BotController* enemy = Dummy(ENEMY, {0, 0, 0});
    StartFight();
    BulletController* b = Fire(Bullet({{"bulletType", 4}, {"speed", 0}},
                                      Json::array({{{"type", "BlackHoleProjectile"}, {"radius", 2}}})),
                               {0, 0, 0}, hero, enemy, 10);
    Ref<GameObject> go(b->gameObject());
    PhysicsSteps(1);
    EXPECT_EQ(enemy->hp, 1000);
    Advance(0.1);
    EXPECT_GT(b->transform()->localScale().x, 1.0f);
    EXPECT_LT(b->transform()->localScale().x, 2.0f);
    EXPECT_EQ(enemy->hp, 1000);
    Advance(0.2);
    EXPECT_EQ(enemy->hp, 990);
    EXPECT_FALSE(go);
}

}  // namespace
