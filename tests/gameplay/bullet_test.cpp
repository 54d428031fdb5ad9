/*
 * Fires bullets built from small templates at dummies with 1000 health and checks when they
 * strike, retarget, fade and disappear. Most shots have speed 0 and start within reach of the
 * target, so the strike depends on distance and not on flight. Physics steps drive the strikes,
 * while Step and Advance run the frames in which fades and lifetimes end. Ref handles turn false
 * once their object is destroyed, which is how the tests see a bullet go.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/log/log.h"
#include "support/ranged_fixture.h"

using namespace engine;
using testing_support::RangedTest;

namespace {

class BulletTest : public RangedTest {};

TEST_F(BulletTest, StrikesAtHalfAUnitFromTheAimPointAndNotBeyond) {
    // Each gap needs a fresh world, as one test body plays both. At 0.5 the 7 damage leaves 1000 -
    // 7 = 993; at 0.51 the motionless bullet never comes into reach and stays.
    for (float gap : {0.5f, 0.51f}) {
        World::Reset();
        SetUp();
        BotController* hero = Dummy(PLAYER, {0, 0, -10});
        BotController* enemy = Dummy(ENEMY, {0, 0, 0});  // aim point: its position (no TargetPoint)
        Step();
        Signals::Get<OnStartFightSignal>().Dispatch();
        Ref<BulletController> b(Fire(Bullet({{"bulletType", 1}, {"speed", 0}}), {0, 0, -gap}, hero, enemy, 7));
        PhysicsSteps(3);
        EXPECT_EQ(enemy->hp, gap <= 0.5f ? 993 : 1000) << gap;
        EXPECT_EQ(static_cast<bool>(b), gap > 0.5f) << gap;  // a struck Normal bullet is gone
    }
}

TEST_F(BulletTest, RetargetsWhenItsTargetDiesAndFadesWhenNoneIsLeftOrItsCasterDies) {
    BotController* hero = Dummy(PLAYER, {0, 0, -10});
    BotController* a = Dummy(ENEMY, {0, 0, 10});
    BotController* b = Dummy(ENEMY, {3, 0, 12});
    StartFight();
    BulletController* shot = Fire(Bullet({{"bulletType", 1}, {"speed", 5}}), {0, 1, 0}, hero, a, 5);
    PhysicsSteps(2);
    a->TakeDame(5000, nullptr);
    PhysicsSteps(1);
    EXPECT_EQ(shot->target.get(), b);
    EXPECT_FALSE(shot->selfDestructing);
    // The caster's death fades it out at once, though its target lives.
    Dummy(PLAYER, {40, 0, 0});
    // The extra hero far off keeps the player side populated, so the fade can be put down to the
    // caster's death and not to an emptied side.
    hero->TakeDame(5000, nullptr);
    PhysicsSteps(1);
    EXPECT_TRUE(shot->selfDestructing);
    Ref<GameObject> go(shot->gameObject());
    Advance(0.7);
    EXPECT_FALSE(go);
}

TEST_F(BulletTest, ASpreadBulletStrikesASurvivorOnThreeSuccessivePhysicsSteps) {
    BotController* hero = Dummy(PLAYER, {0, 0, -10});
    BotController* enemy = Dummy(ENEMY, {0, 0, 0});
    StartFight();
    // With spreadValue 2 the bullet gets its first strike and two more, one per physics step: 990,
    // 980, 970. The fourth step changes nothing because the bullet is gone.
    BulletController* b = Fire(Bullet({{"bulletType", 2}, {"spreadValue", 2}, {"speed", 0}}), {0, 0, -0.2f}, hero, enemy, 10);
    Ref<GameObject> go(b->gameObject());
    std::vector<int> hp;
    for (int i = 0; i < 4; ++i) {
        PhysicsSteps(1);
        hp.push_back(enemy->hp);
    }
    EXPECT_EQ(hp, (std::vector<int>{990, 980, 970, 970}));
    EXPECT_FALSE(go);
}

TEST_F(BulletTest, WhatAStrikeDoesForEveryBitCombination) {
    struct Case {
        int bits;
        bool selfDestruction;
        int damage;      // to the struck fighter
        bool survives;   // the bullet is still there after the strike
    };
    // Bit 1 adds one hit of 10, and bits 2 and 4 add one more between them: 6 costs 10, while 3, 5
    // and 7 cost 20. selfDestruction keeps the bullet only when bit 1 stands alone; with 3 it goes
    // all the same. Bits 0 strike without damage and leave the bullet in place.
    const Case cases[] = {
        {0, false, 0, true},     {1, false, 10, false}, {1, true, 10, true},   {2, false, 10, false},
        {3, false, 20, false},   {3, true, 20, false},   {4, false, 10, false}, {5, false, 20, false},
        {6, false, 10, false},   {7, false, 20, false},
    };
    for (const Case& c : cases) {
        World::Reset();
        SetUp();
        BotController* hero = Dummy(PLAYER, {0, 0, -10});
        BotController* enemy = Dummy(ENEMY, {0, 0, 0});
        StartFight();
        Json extra = Json::array();
        if (c.bits & 4) extra.push_back({{"type", "ExplosionParam"}, {"radius", 1}});
        BulletController* b =
            Fire(Bullet({{"bulletType", c.bits}, {"speed", 0}, {"selfDestructionBullet", c.selfDestruction},
                         {"hit", {{"prefab", "Prefabs/Hit"}}}}, extra),
                 {0, 0, -0.2f}, hero, enemy, 10);
        Ref<GameObject> go(b->gameObject());
        PhysicsSteps(1);
        // The strike's impact whatever the bits, and the blast's on the fighter it reaches.
        EXPECT_EQ(Count("Hit(Clone)"), (c.bits & 4) ? 2 : 1) << c.bits;
        Step();
        EXPECT_EQ(enemy->hp, 1000 - c.damage) << c.bits << " " << c.selfDestruction;
        EXPECT_EQ(static_cast<bool>(go), c.survives) << c.bits << " " << c.selfDestruction;
        if (c.survives) {
            // Frozen where it struck until its life ends, then faded out.
            EXPECT_TRUE(b->wasHit);
            EXPECT_EQ(b->rb->constraints(), RigidbodyConstraints::FreezeAll);
            // Long enough for both the remaining life and the fade; the unchanged health
            // afterwards shows that the frozen bullet does not strike again.
            Advance(5.7);
            EXPECT_FALSE(go) << c.bits;
            EXPECT_EQ(enemy->hp, 1000 - c.damage) << c.bits;
        }
    }
}

TEST_F(BulletTest, TheFadeOutImpactOfATemplateOfScaleTwoEndsAtScaleOne) {
    Json hit = Impact("Big", 0.5f);
    hit["scale"] = {2, 2, 2};
    WriteTemplate("Prefabs/Big", hit);
    BotController* hero = Dummy(PLAYER, {0, 0, -10});
    StartFight();
    Fire(Bullet({{"bulletType", 1}, {"hit", {{"prefab", "Prefabs/Big"}}}}), {0, 0, 0}, hero, nullptr, 1);
    Advance(0.3);  // no target and no opponent: it fades
    GameObject* fx = nullptr;
    // The impact appears only when the fade ends, so the loop looks after every frame and stops at
    // the first one that has it.
    for (int i = 0; i < 60 && !fx; ++i) {
        Step();
        fx = GameObject::Find("Big(Clone)");
    }
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->transform()->localScale(), Vector3::one());
}

TEST_F(BulletTest, MoveWritesItsLogLine) {
    LogCapture capture;
    BulletController* b = Fire(Bullet({}), {0, 0, 0}, nullptr, nullptr, 0);
    // Cleared first, so that the true value below can only come from Move.
    b->move = false;
    b->Move();
    EXPECT_TRUE(b->move);
    // This has to be an ASSERT, because back() on an empty list is undefined.
    ASSERT_FALSE(capture.lines().empty());
    EXPECT_EQ(capture.lines().back().text, "Change move True");
}

}  // namespace
