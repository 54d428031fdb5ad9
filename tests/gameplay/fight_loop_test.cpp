/*
 * Runs fighters through the life of a fight: filling their slots, choosing a target, walking,
 * swinging, hitting, dying, and being kept for the next level. Tests place fighters with Melee or
 * Spawn, start the fight and step time, then look at health, target, animator state and the
 * pending DealDameMelee call. That pending call marks the gap between a swing and its hit, so it
 * is how a test knows that an attack has begun. Most values depend on the distance along z
 * compared with the melee reach of 2.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/fight_fixture.h"

using namespace engine;
using testing_support::FightTest;

namespace {

class FightLoopTest : public FightTest {
protected:
    // Steps frame by frame for `seconds`, noting when the attacker starts an attack and when the
    // target loses health, relative to the fight start.
    void Watch(BotController* attacker, BotController* target, double seconds, std::vector<float>& attacks,
               std::vector<float>& hits, float start) {
        // A swing is noted when DealDameMelee goes from not pending to pending. This needs the hit
        // to land before the next swing, or two swings would be seen as one.
        int lastHp = target->hp;
        bool invoking = attacker->IsInvoking("DealDameMelee");
        // Adding 0.5 rounds to the nearest frame, so 2.5 seconds gives 150 steps.
        const int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) {
            Step();
            const bool now = attacker->IsInvoking("DealDameMelee");
            if (now && !invoking) attacks.push_back(Time::time() - start);
            invoking = now;
            if (target->hp < lastHp) hits.push_back(Time::time() - start);
            lastHp = target->hp;
        }
    }
};

TEST_F(FightLoopTest, MeleeReachIsStrictlyBelowTwoFromTheGroundPoint) {
    struct Case {
        float distance;
        bool strikes;
    };
    for (Case c : {Case{2.0f, false}, Case{1.999f, true}}) {
        World::Reset();
        SetUp();
        // A fighter that cannot walk shows what its reach alone allows; the target's height does not count.
        BotController* hero = Melee(PLAYER, {0, 0, 0}, {{"moveSpeed", 0}});
        BotController* enemy = Melee(ENEMY, {0, 5, c.distance}, {{"MaxHp", 1000}, {"moveSpeed", 0}});
        StartFight();
        Advance(1.5);
        EXPECT_EQ(enemy->hp < 1000, c.strikes) << c.distance;
        // Out of reach the fighter stays in its moving state, although speed 0 keeps it in place.
        EXPECT_EQ(hero->move, !c.strikes) << c.distance;
    }
}

TEST_F(FightLoopTest, AttacksOncePerCoolDownWithTheHitImpactDtLater) {
    BotController* hero = Melee(PLAYER, {0, 0, 0});
    BotController* enemy = Melee(ENEMY, {0, 0, 1.5f}, {{"MaxHp", 1000}});
    StartFight();
    std::vector<float> attacks, hits;
    const float start = Time::time();
    // The window of 2.5 seconds holds swings at about 0, 1 and 2 seconds and their hits at 0.2,
    // 1.2 and 2.2.
    Watch(hero, enemy, 2.5, attacks, hits, start);
    ASSERT_EQ(attacks.size(), 3u);
    ASSERT_EQ(hits.size(), 3u);
    const float t0 = attacks[0];
    EXPECT_LE(t0, 1.0f / 60 + 1e-4f);  // the first frame after the start
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(attacks[i] - t0, static_cast<float>(i), 1.0f / 60 + 1e-4f);
        EXPECT_NEAR(hits[i] - t0, i + 0.2f, 1.0f / 60 + 1e-4f);
    }
    EXPECT_EQ(enemy->hp, 1000 - 3 * hero->atk);
}

TEST_F(FightLoopTest, WalksToItsTargetThenAttacks) {
    BotController* hero = Melee(PLAYER, {0, 0, 0}, {{"moveSpeed", 3}});
    BotController* enemy = Melee(ENEMY, {0, 0, 8}, {{"MaxHp", 1000}, {"moveSpeed", 0}});
    StartFight();
    EXPECT_TRUE(hero->move);
    EXPECT_EQ(hero->animator->currentStateName(), "run");
    Advance(1.0);
    EXPECT_TRUE(hero->move);
    EXPECT_EQ(enemy->hp, 1000);
    // The reach of 2 leaves 6 of the 8 units to walk, so the hero arrives after about 2 seconds,
    // and the hit 0.2 seconds later still falls inside the 2.5 seconds passed.
    Advance(1.5);  // 6 units at 3 per second
    EXPECT_FALSE(hero->move);
    EXPECT_LT(enemy->hp, 1000);
    EXPECT_LT(Vector3::Distance(hero->transform()->position(), {0, 0, 8}), 2.0f);
}

TEST_F(FightLoopTest, RangedAndWalkingFightersRetargetEveryStepAStandingOneKeepsItsTarget) {
    struct Case {
        const char* what;
        int id;
        float speed;
        float firstA, firstB, movedB;  // distances along z
        bool switches;
    };
    // Id 3 is a ranged fighter, id 12 a melee one. The walking case has speed 0 and targets out of
    // reach, so it stays in the moving state without closing in. The standing case starts with
    // both enemies within reach.
    const Case cases[] = {
        {"ranged", 3, 3, 5, 7, 4, true},
        {"walking melee", 12, 0, 5, 7, 4, true},
        {"standing melee", 12, 3, 1.5f, 1.8f, 1.0f, false},
    };
    for (const Case& c : cases) {
        World::Reset();
        SetUp();
        BotController* hero = Melee(PLAYER, {0, 0, 0}, {{"id", c.id}, {"moveSpeed", c.speed}});
        // Large health and no attack keep either side from dying, which would force a new target
        // by itself.
        const Json still = {{"MaxHp", 100000}, {"moveSpeed", 0}, {"atk", 0}};
        BotController* a = Melee(ENEMY, {0, 0, c.firstA}, still);
        BotController* b = Melee(ENEMY, {0.5f, 0, c.firstB}, still);
        StartFight();
        Advance(0.5);
        ASSERT_EQ(hero->target.get(), a) << c.what;
        // Moves b closer than a. With the 0.5 offset in x its distance is about 4.03 against 5, or
        // 1.12 against 1.5, so a fighter that looks again must switch.
        b->transform()->setPosition({0.5f, 0, c.movedB});
        Advance(1.0);
        EXPECT_EQ(hero->target.get(), c.switches ? b : a) << c.what;
    }
}

// The counterpart to the case above: a fighter in reach holds on to its target until that target
// dies, then takes the other one and hits it.
TEST_F(FightLoopTest, AStandingFighterRetargetsWhenItsTargetDies) {
    BotController* hero = Melee(PLAYER, {0, 0, 0}, {{"atk", 1}});
    BotController* a = Melee(ENEMY, {0, 0, 1.5f}, {{"MaxHp", 1000}});
    BotController* b = Melee(ENEMY, {0.5f, 0, 1.8f}, {{"MaxHp", 1000}});
    StartFight();
    Advance(0.5);
    ASSERT_EQ(hero->target.get(), a);
    a->TakeDame(5000, nullptr);
    EXPECT_TRUE(a->isDie);
    Advance(1.0);
    EXPECT_EQ(hero->target.get(), b);
    EXPECT_LT(b->hp, 1000);
}

TEST_F(FightLoopTest, ADelayedHitLandsAfterItsAttackerDied) {
    BotController* hero = Melee(PLAYER, {0, 0, 0}, {{"atk", 7}});
    BotController* enemy = Melee(ENEMY, {0, 0, 1.5f}, {{"MaxHp", 1000}, {"atk", 0}});
    Melee(PLAYER, {50, 0, 0}, {{"moveSpeed", 0}});  // keeps the fight going when the first hero falls
    StartFight();
    // One step is enough for the swing, and the hit is still pending when the hero is killed.
    Step();  // the hero arrives and swings
    ASSERT_TRUE(hero->IsInvoking("DealDameMelee"));
    hero->TakeDame(5000, nullptr);
    EXPECT_TRUE(hero->isDie);
    EXPECT_EQ(hero->hp, -1);
    EXPECT_EQ(enemy->hp, 1000);
    Advance(0.3);
    EXPECT_EQ(enemy->hp, 993);
    Advance(2.0);
    EXPECT_EQ(enemy->hp, 993);  // the dead hero's loop was stopped
}

TEST_F(FightLoopTest, TheEventHitDealsDamageWhenTheDelayedOneIsSwitchedOff) {
    Json fighter = FighterJson({{"shallDealDmgByEvent", true}, {"atk", 4}});
    // Adds the event to the third state of the first component on the first child, so this line
    // relies on the order in which FighterJson lays out its template.
    fighter["children"][0]["components"][0]["states"][2]["events"] = Json::parse(R"([{"time":0.5,"function":"HitTarget"}])");
    BotController* hero = Spawn(fighter, PLAYER, {0, 0, 0});
    BotController* enemy = Melee(ENEMY, {0, 0, 1.5f}, {{"MaxHp", 1000}});
    StartFight();
    // Past the 0.2 seconds at which a delayed hit would have landed.
    Advance(0.3);
    EXPECT_EQ(enemy->hp, 1000);  // no delayed hit
    Advance(0.5);
    EXPECT_EQ(enemy->hp, 996);
    EXPECT_EQ(hero->target.get(), enemy);
}

TEST_F(FightLoopTest, MissingSlotsAreFilledBeforeTheFirstFrame) {
    BotController* hero = Melee(PLAYER, {0, 0, 0});
    // The template has no MoveParam, so the one found after the first step was added by the
    // fighter. Hit and passive slots have no such default and stay empty.
    EXPECT_EQ(hero->GetComponent<MoveParam>(), nullptr);
    Step();
    EXPECT_NE(hero->moveParam.get(), nullptr);
    EXPECT_NE(hero->deathParam.get(), nullptr);
    EXPECT_EQ(hero->hitParam.get(), nullptr);
    EXPECT_EQ(hero->passive.get(), nullptr);
    ASSERT_TRUE(hero->hpSlider);
    EXPECT_EQ(hero->hpSlider->color, Color(0.25f, 0.64f, 1.0f, 1.0f));
}

TEST_F(FightLoopTest, AnEnemyBarTakesItsColoursAfterATenthOfASecond) {
    BotController* enemy = Melee(ENEMY, {0, 0, 3});
    BotController* hero = Melee(PLAYER, {0, 0, 0});
    AnimatedBar* enemyBar = enemy->charInfo->playerHPBar->hpBar.get();
    AnimatedBar* heroBar = hero->charInfo->playerHPBar->hpBar.get();
    const Color heroFill = heroBar->colors.fill;
    // The slider has its colour after the first frame, but the bar's own fill changes a tenth of a
    // second later. The hero's bar keeps its fill throughout.
    Step();
    EXPECT_EQ(enemy->hpSlider->color, Color(125.0f / 255.0f, 0, 0, 1));
    EXPECT_NE(enemyBar->colors.fill, Color(1, 0, 0, 1));
    Advance(0.15);
    EXPECT_EQ(enemyBar->colors.fill, Color(1, 0, 0, 1));
    EXPECT_EQ(heroBar->colors.fill, heroFill);
}

TEST_F(FightLoopTest, TheFightEndStopsEveryoneAndVictoryCheersOnlyLivingHeroes) {
    BotController* hero = Melee(PLAYER, {0, 0, 0}, {{"atk", 200}});
    BotController* enemy = Melee(ENEMY, {0, 0, 1.5f}, {{"MaxHp", 100}});
    Ref<GameObject> panel(hero->charInfo->gameObject());
    // The manager's list holds just the living, so walking it cheers no fallen hero.
    Signals::Get<OnFinishFightSignal>().AddListener(this, [&] {
        for (auto& r : BotsManager::Instance()->listPlayer) r->Victory();
    });
    StartFight();
    Advance(0.5);
    EXPECT_TRUE(enemy->isDie);
    EXPECT_FALSE(hero->startFight);
    EXPECT_TRUE(hero->isVictory);
    EXPECT_EQ(hero->animator->currentStateName(), "Victory");
    EXPECT_FALSE(panel);  // the fight end removes the panel
    // An attack asked for after the end must not queue a hit.
    hero->Attack();
    EXPECT_FALSE(hero->IsInvoking("DealDameMelee"));
}

// A hero kept on the board fights a second level: its panel comes back with the stars, its bar full.
TEST_F(FightLoopTest, AKeptHeroGetsItsPanelBackForTheNextLevel) {
    BotController* hero = Melee(PLAYER, {0, 0, 0}, {{"atk", 50}, {"MaxHp", 300}});
    BotController* enemy = Melee(ENEMY, {0, 0, 1.5f}, {{"MaxHp", 100}, {"atk", 40}});
    StartFight();
    // With 50 attack against 100 health the second hit kills, at about 1.2 seconds.
    Advance(2.0);
    ASSERT_TRUE(enemy->isDie);
    EXPECT_LT(hero->hp, 300);
    Step();
    EXPECT_FALSE(hero->charInfo);

    // The board's second load: enemies replaced, the kept hero put back and registered again.
    BotsManager* m = BotsManager::Instance();
    Destroy(enemy->gameObject());
    // Both lists are emptied before their new fighters are made or added, because clearing
    // afterwards would drop them again.
    m->ClearListPlayer();
    hero->transform()->setPosition({0, 0, 0});
    m->AddPlayer(hero);
    m->ClearListEnemy();
    BotController* second = Melee(ENEMY, {0, 0, 1.5f}, {{"MaxHp", 100}, {"atk", 40}});
    ASSERT_TRUE(hero->charInfo);
    // Registering the hero again is what gives it a new panel, attached to the hero and linked
    // back to it. Until the fight starts it shows the star and hides the health bar.
    CharInfo* info = hero->charInfo.get();
    EXPECT_EQ(info->parentShit.get(), hero);
    EXPECT_EQ(info->transform()->parent(), hero->transform());
    EXPECT_TRUE(info->gameObject()->activeSelf());
    EXPECT_TRUE(info->star->activeSelf());
    EXPECT_FALSE(info->healthBar->activeSelf());
    EXPECT_EQ(info->playerHPBar->Health().amount(), 300.0f);
    EXPECT_EQ(info->playerHPBar->Health().maximum(), 300.0f);
    // Health lost in the first fight is restored to the maximum before the second one begins.
    EXPECT_EQ(hero->hp, 300);
    ASSERT_TRUE(hero->hpSlider);
    EXPECT_EQ(hero->hpSlider->gameObject(), info->hpBar.get());

    StartFight();
    EXPECT_TRUE(info->healthBar->activeSelf());
    Advance(0.5);
    EXPECT_LT(info->playerHPBar->Health().amount(), 300.0f);
    Advance(2.0);
    EXPECT_TRUE(second->isDie);
}

}  // namespace
