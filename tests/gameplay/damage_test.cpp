/*
 * Drives the damage path of a fighter by calling TakeDame directly, with no attacker, and reads
 * back health, money, signals and spawned objects. Damage counts once the fight has started, so
 * Target places two passive fighters and starts it, while tests with other line-ups place their
 * own. A hit runs through the block roll first, then the health loss, then death with its pay,
 * coins or explosion. Tests that loop over cases reset the world and call SetUp again at each
 * pass, because fighters, listeners and the money total are shared state.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/render/particle_system.h"
#include "gameplay/game_param.h"
#include "support/fight_fixture.h"

using namespace engine;
using testing_support::FightTest;

namespace {

class DamageTest : public FightTest {
protected:
    // Also called by the looping tests after World::Reset, so both templates are written again for
    // every case.
    void SetUp() override {
        FightTest::SetUp();
        WriteTemplate("Prefabs/BlockTxt", Json::parse(R"({"name":"BlockTxt","scale":[2,2,2]})"));
        WriteTemplate("Prefabs/Gold", Json::parse(R"({"name":"Gold","components":[{"type":"MeshRenderer"}]})"));
    }
    // Zero speed and zero attack keep the fighters apart and harmless, so health changes come from
    // the test's own hits.
    static const Json& Still() {
        static const Json j = {{"moveSpeed", 0}, {"atk", 0}};
        return j;
    }
    // Takes base by value, so merging into Still() leaves the shared object unchanged. A key
    // present in both takes the value from more.
    static Json With(Json base, const Json& more) {
        for (auto& [k, v] : more.items()) base[k] = v;
        return base;
    }
    // A still hero and a still enemy in a running fight.
    BotController* Target(const Json& fields) {
        Melee(PLAYER, {0, 0, -50}, Still());
        BotController* t = Melee(ENEMY, {0, 0, 50}, With(Still(), fields));
        StartFight();
        return t;
    }
};

// The damage that gets through is rounded, with ties going to the even number: 7 at 50 % leaves
// 3.5, so 4; 5 at 50 % leaves 2.5, so 2; 10 at 25 % leaves 7.5, so 8.
TEST_F(DamageTest, ABlockedHitKeepsItsShareRoundedHalfToEven) {
    struct Case {
        int dame, reduction, left;
    };
    for (Case c : {Case{7, 50, 4}, Case{5, 50, 2}, Case{10, 25, 8}, Case{3, 100, 0}}) {
        World::Reset();
        SetUp();
        BotController* t = Target({{"MaxHp", 100}, {"blockable", true}, {"blockChance", 100},
                                   {"blockDmgReduction", c.reduction},
                                   {"blockTxt", {{"prefab", "Prefabs/BlockTxt"}, {"component", "Transform"}}}});
        t->TakeDame(c.dame, nullptr);
        EXPECT_EQ(t->hp, 100 - c.left) << c.dame << " at " << c.reduction;
        EXPECT_EQ(t->charInfo->playerHPBar->Health().amount(), static_cast<float>(100 - c.left));
    }
    // The text found here belongs to the last case, whose block let nothing through, so a fully
    // absorbed hit shows it too. It starts at scale zero and grows to the template's scale of 2.
    GameObject* text = GameObject::Find("BlockTxt(Clone)");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->transform()->localScale(), Vector3::zero());
    Advance(0.5);
    EXPECT_EQ(text->transform()->localScale(), Vector3(2, 2, 2));
    EXPECT_FLOAT_EQ(text->transform()->localPosition().y, 2.0f);
    Advance(5.0);
    EXPECT_EQ(GameObject::Find("BlockTxt(Clone)"), nullptr);
}

// Without blockTxt the hit is neither reduced nor dealt: 40 at 50 % would leave 80, yet health
// stays at 100.
TEST_F(DamageTest, ABlockWithoutItsTextDropsTheHit) {
    BotController* t = Target({{"MaxHp", 100}, {"blockable", true}, {"blockChance", 100}, {"blockDmgReduction", 50}});
    t->TakeDame(40, nullptr);
    EXPECT_EQ(t->hp, 100);
}

// A block needs a roll strictly below the chance. A roll of 0.0 fails against chance 0 but passes
// against 1, and a roll of 100.0 fails even against 100.
TEST_F(DamageTest, TheBlockChanceEnds) {
    struct Case {
        int chance;
        std::uint32_t draw;  // raw generator output: 1 rolls 0.0, 0xFFFFFFFF rolls 100.0
        bool blocked;
    };
    for (Case c : {Case{0, 1u, false}, Case{100, 1u, true}, Case{100, 0xFFFFFFFFu, false}, Case{1, 1u, true}}) {
        World::Reset();
        SetUp();
        BotController* t = Target({{"MaxHp", 100}, {"blockable", true}, {"blockChance", c.chance},
                                   {"blockDmgReduction", 100},
                                   {"blockTxt", {{"prefab", "Prefabs/BlockTxt"}, {"component", "Transform"}}}});
        // Set right before the hit, so that no draw made while the fighters are built or the fight
        // starts can use it up.
        ForceNextDraw(c.draw);
        t->TakeDame(10, nullptr);
        EXPECT_EQ(t->hp == 100, c.blocked) << c.chance << " " << c.draw;
    }
}

TEST_F(DamageTest, NoDamageOutsideTheFight) {
    BotController* t = Melee(ENEMY, {0, 0, 5}, {{"MaxHp", 100}});
    Melee(PLAYER, {0, 0, 0});
    Step();
    t->TakeDame(30, nullptr);
    EXPECT_EQ(t->hp, 100);
    Signals::Get<OnStartFightSignal>().Dispatch();
    t->TakeDame(500, nullptr);
    // Death sets health to -1 however large the overkill, and a second hit on the fallen fighter
    // changes nothing.
    EXPECT_EQ(t->hp, -1);
    t->TakeDame(500, nullptr);
    EXPECT_EQ(t->hp, -1);
    EXPECT_FALSE(t->charInfo->gameObject()->activeSelf());
    EXPECT_EQ(t->animator->currentStateName(), "die");
}

// A kill pays reward * MaxHp / total enemy MaxHp, rounded up. With reward 2, health 8 and 20 give
// 0.57 and 1.43, so 1 and 2, which is more than the level reward. With 10 and 10 the second kill
// still pays 1, so the total keeps counting the fallen.
TEST_F(DamageTest, KillsPayTheirShareOfTheLevelRewardRoundedUp) {
    struct Case {
        int a, b;
        std::int64_t payA, payB;
    };
    ASSERT_EQ(GameParam::GetReward(), 2);
    for (Case c : {Case{8, 20, 1, 2}, Case{10, 10, 1, 1}}) {
        World::Reset();
        SetUp();
        Melee(PLAYER, {0, 0, -50}, Still());
        BotController* a = Melee(ENEMY, {0, 0, 50}, With(Still(), {{"MaxHp", c.a}}));
        BotController* b = Melee(ENEMY, {5, 0, 50}, With(Still(), {{"MaxHp", c.b}}));
        StartFight();
        int moneyUpdates = 0;
        Signals::Get<OnUpdateMoneySignal>().AddListener(this, [&] { ++moneyUpdates; });
        a->TakeDame(1000, nullptr);
        EXPECT_EQ(GameParam::Money, c.payA);
        b->TakeDame(1000, nullptr);
        EXPECT_EQ(GameParam::Money, c.payA + c.payB);
        EXPECT_EQ(BotsManager::Instance()->reward, c.payA + c.payB);
        EXPECT_EQ(moneyUpdates, 2);
    }
}

// Far levels pay the largest 64-bit reward: the pay and the money stop there instead of wrapping.
TEST_F(DamageTest, KillPayAndMoneyStopAtTheLargest64BitValue) {
    constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
    GameParam::Level = 700;
    ASSERT_EQ(GameParam::GetReward(), kMost);
    Melee(PLAYER, {0, 0, -50}, Still());
    BotController* a = Melee(ENEMY, {0, 0, 50}, With(Still(), {{"MaxHp", 30}}));
    BotController* b = Melee(ENEMY, {5, 0, 50}, With(Still(), {{"MaxHp", 10}}));
    StartFight();
    // Five below the limit, so the first pay already overshoots it.
    GameParam::Money = kMost - 5;
    a->TakeDame(1000, nullptr);  // three quarters of the largest reward
    EXPECT_EQ(GameParam::Money, kMost);
    // Money sits at its cap and cannot show how much was paid, so the manager's own tally is
    // checked, with 2^40 of slack for rounding.
    const std::int64_t first = BotsManager::Instance()->reward;
    EXPECT_GT(first, kMost / 4 * 3 - (std::int64_t{1} << 40));
    b->TakeDame(1000, nullptr);
    EXPECT_EQ(GameParam::Money, kMost);
    EXPECT_EQ(BotsManager::Instance()->reward, kMost);
}

// The finish signal is sent from inside the killing TakeDame, before the pay is booked, so its
// listeners still see zero. The -1 start values prove that the listener ran.
TEST_F(DamageTest, TheLastKillIsPaidAfterTheFightWasDecided) {
    Melee(PLAYER, {0, 0, -50}, Still());
    BotController* e = Melee(ENEMY, {0, 0, 50}, With(Still(), {{"MaxHp", 10}}));
    StartFight();
    std::int64_t moneyAtFinish = -1, rewardAtFinish = -1;
    Signals::Get<OnFinishFightSignal>().AddListener(this, [&] {
        moneyAtFinish = GameParam::Money;
        rewardAtFinish = BotsManager::Instance()->reward;
    });
    e->TakeDame(10, nullptr);
    EXPECT_EQ(moneyAtFinish, 0);
    EXPECT_EQ(rewardAtFinish, 0);
    EXPECT_EQ(GameParam::Money, 2);
    EXPECT_EQ(BotsManager::Instance()->reward, 2);
}

// The second hero keeps the player side alive, so the fight is not decided by this death.
TEST_F(DamageTest, ADeadHeroPaysNothingAndOnlyLeavesTheRegistry) {
    BotController* h = Melee(PLAYER, {0, 0, -50}, Still());
    Melee(PLAYER, {5, 0, -50}, Still());
    Melee(ENEMY, {0, 0, 50}, Still());
    StartFight();
    h->TakeDame(1000, nullptr);
    EXPECT_EQ(GameParam::Money, 0);
    EXPECT_EQ(BotsManager::Instance()->listPlayer.size(), 1u);
}

TEST_F(DamageTest, ABossThrowsOneCoinBurstPerHitAtEachFifthOfItsHealth) {
    BotController* boss = Target({{"MaxHp", 100}, {"isBoss", true}, {"gold", {{"prefab", "Prefabs/Gold"}}}});
    // Counts bursts by their MeshRenderer, which works while nothing else in the scene carries
    // one. No time passes between the hits, so earlier bursts stay in the count.
    auto bursts = [] { return FindObjectsOfType<MeshRenderer>().size(); };
    struct Hit {
        int dame;
        std::size_t total;
    };
    // 85 %: none; down to 50 % crosses 80 and 60: one; the next hit throws the 60 % one.
    for (Hit h : {Hit{15, 0}, Hit{35, 1}, Hit{1, 2}, Hit{1, 2}, Hit{9, 3}, Hit{20, 4}, Hit{19, 5}}) {
        boss->TakeDame(h.dame, nullptr);
        EXPECT_EQ(bursts(), h.total) << "hp " << boss->hp;
    }
    EXPECT_EQ(boss->hp, -1);
    EXPECT_EQ(boss->showGoldEffect, 6);
    GameObject* burst = FindObjectsOfType<MeshRenderer>()[0]->gameObject();
    EXPECT_FLOAT_EQ(burst->transform()->position().y, 3.0f);
    Advance(5.1);
    EXPECT_EQ(bursts(), 0u);
}

TEST_F(DamageTest, ExplodeRIPExplodesAtItsMarkAfterOneAndAHalfSeconds) {
    WriteTemplate("Prefabs/Boom", Json::parse(R"({"name":"Boom","components":[
        {"type":"ParticleSystem","main":{"duration":0.5,"loop":false}}]})"));
    Melee(PLAYER, {0, 0, -50}, Still());
    Melee(ENEMY, {9, 0, 50}, Still());
    Json fighter = FighterJson(With(Still(), {{"MaxHp", 10}}),
                               Json::array({{{"type", "ExplodeRIP"},
                                             {"impact", {{"prefab", "Prefabs/Boom"}}},
                                             {"hitInit", {{"ref", "Model"}, {"component", "Transform"}}}}}));
    BotController* e = Spawn(fighter, ENEMY, {0, 0, 50});
    StartFight();
    // A death component in the template takes the deathParam slot.
    ASSERT_NE(dynamic_cast<ExplodeRIP*>(e->deathParam.get()), nullptr);
    e->TakeDame(100, nullptr);
    // The explosion falls between 1.4 and 1.6 seconds after death, at the Model child that hitInit
    // refers to.
    Advance(1.4);
    EXPECT_EQ(GameObject::Find("Boom(Clone)"), nullptr);
    Advance(0.2);
    GameObject* boom = GameObject::Find("Boom(Clone)");
    ASSERT_NE(boom, nullptr);
    EXPECT_EQ(boom->transform()->position(), e->transform()->Find("Model")->position());
    Advance(1.1);
    EXPECT_EQ(e->transform()->Find("Model")->localScale(), Vector3::zero());
    EXPECT_EQ(GameObject::Find("Boom(Clone)"), nullptr);
}

}  // namespace
