/*
 * Runs impact effects inside a small fight and checks what they change on the attacker, the target
 * and the impact object. Each test writes its impact templates with Impact, sets up a running
 * fight with Pair, and then goes through HitProtocol::Strike, HitProtocol::ChooseTemplate or a
 * plain TakeDame. A template has to be written before a strike can use it, because Tpl loads it by
 * path. Tests that loop over cases reset the world and call SetUp again for each one, so health,
 * bonuses and impact clones do not carry over.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "support/fight_fixture.h"

using namespace engine;
using testing_support::FightTest;

namespace {

// attacker and target are null until Pair runs. After a World::Reset, Pair has to run again, since
// it points them at newly made fighters.
class HitEffectsTest : public FightTest {
protected:
    // An impact template with the given effect components on its root.
    void Impact(const std::string& name, Json effects, Json children = Json::array()) {
        // The particle system comes first and does not loop, so an impact lasts about 0.3 seconds;
        // the test that advances 0.4 relies on this to see the clone gone.
        Json comps = Json::array({Json::parse(R"({"type":"ParticleSystem","main":{"duration":0.3,"loop":false}})")});
        for (auto& e : effects) comps.push_back(e);
        WriteTemplate("Prefabs/" + name, {{"name", name}, {"position", {0, 0.5, 0}}, {"components", comps}, {"children", children}});
    }
    BotController* attacker = nullptr;
    BotController* target = nullptr;
    // A still attacker and target in a running fight.
    void Pair(const Json& attackerFields, int targetHp) {
        Json a = {{"moveSpeed", 0}, {"atk", 60}, {"MaxHp", 1000}};
        // Fields given by the test replace the defaults key by key, so {"MaxHp", 400} overrides
        // the 1000 above while moveSpeed and atk stay.
        for (auto& [k, v] : attackerFields.items()) a[k] = v;
        attacker = Melee(PLAYER, {0, 0, -50}, a);
        // The two stand 100 units apart with moveSpeed 0, so health changes come only from the
        // strikes a test makes itself.
        target = Melee(ENEMY, {0, 0, 50}, {{"moveSpeed", 0}, {"atk", 0}, {"MaxHp", targetHp}});
        // A second enemy, so that the target is not the last one on its side.
        Melee(ENEMY, {9, 0, 50}, {{"moveSpeed", 0}, {"atk", 0}});
        StartFight();
    }
    GameObject* Tpl(const std::string& name) { return Resources::Load<GameObject>("Prefabs/" + name); }
};

const Json kKillEffects = Json::parse(R"([{"type":"KillHealthHit","healthPercent":25},{"type":"PredatorHit"},
                                          {"type":"KillBonusRate","bonusRate":5}])");

TEST_F(HitEffectsTest, KillingBlowEffectsJudgeTheHealthLeftAfterAMeleeBlow) {
    struct Case {
        int targetHp;
        bool fires;
    };
    // The attacker's atk is 60 and the effects fire when the health left is at most that. 120 - 60
    // = 60 is the boundary and still fires; 121 leaves 61 and does not.
    for (Case c : {Case{100, true}, Case{120, true}, Case{121, false}}) {
        World::Reset();
        SetUp();
        Impact("KillFx", kKillEffects);
        Pair({{"impact", {{"prefab", "Prefabs/KillFx"}}}, {"shallIncreaseAttackParamRate", true}}, c.targetHp);
        target->TakeDame(attacker->atk, attacker);  // leaves 40, 60, or 61
        if (c.fires) {
            // 250 is healthPercent 25 of the attacker's MaxHp 1000; the other 50 comes with the
            // rise of MaxHp to 1050.
            EXPECT_EQ(attacker->hp, 1000 + 250 + 50) << c.targetHp;
            EXPECT_EQ(attacker->MaxHp, 1050);
            EXPECT_EQ(attacker->bonusRate, 5);
            EXPECT_FLOAT_EQ(attacker->transform()->localScale().x, 1.1f);
            // The health bar's maximum has to follow the raised MaxHp.
            EXPECT_EQ(attacker->charInfo->playerHPBar->Health().maximum(), 1050.0f);
        } else {
            EXPECT_EQ(attacker->hp, 1000) << c.targetHp;
            EXPECT_EQ(attacker->MaxHp, 1000);
            EXPECT_EQ(attacker->bonusRate, 0);
        }
        GameObject* fx = GameObject::Find("KillFx(Clone)");
        ASSERT_NE(fx, nullptr);
        EXPECT_FLOAT_EQ(fx->transform()->position().y, 0.5f);  // the template's own height
        Advance(0.4);
        EXPECT_EQ(GameObject::Find("KillFx(Clone)"), nullptr);
    }
}

TEST_F(HitEffectsTest, BeforeABulletsDamageTheTargetsWholeHealthCounts) {
    // No damage has been dealt when the effects run, so the target's full health is compared with
    // atk 60: 60 fires, 61 does not. In the melee test above, a target of 120 could still fire.
    for (int hp : {60, 61}) {
        World::Reset();
        SetUp();
        Impact("KillFx", kKillEffects);
        Pair({{"shallIncreaseAttackParamRate", true}}, hp);
        HitProtocol::Strike(attacker, target, Tpl("KillFx"), target->transform()->position(), nullptr);
        EXPECT_EQ(attacker->bonusRate, hp == 60 ? 5 : 0) << hp;
        // Strike runs the impact's effects but deals no blow of its own, so the health is
        // unchanged.
        EXPECT_EQ(target->hp, hp);
    }
}

TEST_F(HitEffectsTest, HpWashTradesHealthForAttackButNeverKills) {
    struct Case {
        int hp, loss;
    };
    // 25 percent of MaxHp 400 is 100. At 100 health the loss is cut to 99 so that 1 remains; at
    // 200 the full 100 is taken.
    for (Case c : {Case{100, 99}, Case{200, 100}}) {
        World::Reset();
        SetUp();
        Impact("Wash", Json::parse(R"([{"type":"HpWashHit","wasPercent":25}])"));
        Pair({{"MaxHp", 400}}, 100);
        // Set after Pair, so that current health differs from the MaxHp the percentage is taken
        // from.
        attacker->hp = c.hp;
        HitProtocol::Strike(attacker, target, Tpl("Wash"), target->transform()->position(), nullptr);
        EXPECT_EQ(attacker->hp, c.hp - c.loss);
        // Attack grows by the health really lost, so the first case gives 159 and not 160.
        EXPECT_EQ(attacker->atk, 60 + c.loss);
        EXPECT_FALSE(attacker->isDie);
    }
}

TEST_F(HitEffectsTest, HealsAreNotCappedButTheBarIs) {
    Impact("Heal", Json::parse(R"([{"type":"HealthHit","healthRate":100,"healthAmount":500}])"));
    Pair({}, 100);
    HitProtocol::Strike(attacker, target, Tpl("Heal"), target->transform()->position(), nullptr);
    // The heal goes past MaxHp 1000, while the bar below stops at its maximum.
    EXPECT_EQ(attacker->hp, 1500);
    EXPECT_EQ(attacker->charInfo->playerHPBar->Health().amount(), 1000.0f);
}

TEST_F(HitEffectsTest, CriticalChanceAddsTheAttackersBonusRate) {
    struct Case {
        bool flag;
        int roll;
        bool crits;
    };
    // The chance is criticalRate 0 plus bonusRate 10, and a roll must be below it: 9 crits, 10
    // does not. Without the flag the bonus is left out, so the chance is 0 and even a roll of 0
    // misses.
    for (Case c : {Case{true, 0, true}, Case{true, 9, true}, Case{true, 10, false}, Case{false, 0, false}}) {
        World::Reset();
        SetUp();
        Impact("Crit", Json::parse(R"([{"type":"CriticalHit","criticalRate":0,"dmg":25}])"));
        Pair({{"bonusRate", 10}, {"shallIncreaseAttackParamRate", c.flag}}, 100);
        // Must come before Strike, which makes the roll.
        ForceRoll(c.roll);
        GameObject* inst = HitProtocol::Strike(attacker, target, Tpl("Crit"), target->transform()->position(), nullptr);
        EXPECT_EQ(target->hp, c.crits ? 75 : 100) << c.flag << " roll " << c.roll;
        // A miss plays the impact's own particles.
        EXPECT_TRUE(inst->GetComponent<ParticleSystem>()->isPlaying());
    }
}

TEST_F(HitEffectsTest, ChoosersPickTheImpact) {
    Impact("Plain", Json::array());
    Impact("Healing", Json::array());
    Pair({}, 100);
    auto* chooser = attacker->gameObject()->AddComponent<CritHealthHit>();
    chooser->defaultHit = Tpl("Plain");
    chooser->healthHit = Tpl("Healing");
    attacker->hitParam = chooser;
    EXPECT_EQ(HitProtocol::ChooseTemplate(attacker, target, nullptr), Tpl("Plain"));  // no passive
    // Choosing a template also records both fighters on the chooser.
    EXPECT_EQ(chooser->self.get(), attacker);
    EXPECT_EQ(chooser->target.get(), target);
    auto* passive = attacker->gameObject()->AddComponent<Passive>();
    attacker->passive = passive;
    EXPECT_EQ(HitProtocol::ChooseTemplate(attacker, target, nullptr), Tpl("Plain"));
    // Having a passive is not enough; healthHit is chosen only while the passive is active.
    passive->isActive = true;
    EXPECT_EQ(HitProtocol::ChooseTemplate(attacker, target, nullptr), Tpl("Healing"));

    auto* random = attacker->gameObject()->AddComponent<RandomHit>();
    attacker->hitParam = random;
    // An empty list gives null even though a fallback template is passed in.
    EXPECT_EQ(HitProtocol::ChooseTemplate(attacker, target, Tpl("Plain")), nullptr);  // nothing to pick
    random->hits = {Tpl("Plain"), Tpl("Healing")};
    // The largest 32-bit draw must still map to the last index, here 1 of 2, and not run past the
    // end of hits.
    ForceNextDraw(0xFFFFFFFFu);
    EXPECT_EQ(HitProtocol::ChooseTemplate(attacker, target, nullptr), Tpl("Healing"));
}

TEST_F(HitEffectsTest, EffectsOnInactiveChildrenAreNotApplied) {
    Impact("Nested", Json::array(), Json::parse(R"([
        {"name":"Off","active":false,"components":[{"type":"HealthHit","healthRate":100,"healthAmount":7}]},
        {"name":"On","components":[{"type":"HealthHit","healthRate":100,"healthAmount":3}]}])"));
    Pair({}, 100);
    HitProtocol::Strike(attacker, target, Tpl("Nested"), target->transform()->position(), nullptr);
    // Only the 3 from the active child is added; 1010 would mean the inactive child's 7 was
    // applied too.
    EXPECT_EQ(attacker->hp, 1003);
}

TEST_F(HitEffectsTest, ADelayedCriticalStrikesTheRecordedTargetLater) {
    Impact("Slow", Json::parse(R"([{"type":"CriticalHit","criticalRate":100,"dmg":30,"delay":0.2}])"));
    Pair({}, 100);
    HitProtocol::Strike(attacker, target, Tpl("Slow"), target->transform()->position(), nullptr);
    // Nothing happens before the 0.2 second delay is over; the 30 damage shows only after the 0.25
    // second advance.
    EXPECT_EQ(target->hp, 100);
    Advance(0.25);
    EXPECT_EQ(target->hp, 70);
}

// An effect that fails the way a faulty content script would.
class ThrowingHit : public AttackParam {
public:
    void ApplyEffect(BotController* a, BotController* t) override {
        AttackParam::ApplyEffect(a, t);
        throw std::runtime_error("effect failed");
    }
    ENGINE_NO_FIELDS(AttackParam)
};

// The protocol's nesting limit (a chain of sure criticals stops after eight strikes) holds
// however the effects end: failures escaping from two levels deep, again and again, leave
// later impacts working.
TEST_F(HitEffectsTest, EffectsThatThrowLeaveTheNestingLimitBalanced) {
    // The type name has to be registered before a template that uses it is loaded.
    Types::Register<ThrowingHit>("TestThrowingHit");
    Impact("Boom", Json::parse(R"([{"type":"TestThrowingHit"}])"));
    Impact("CritBoom", Json::parse(R"([{"type":"CriticalHit","criticalRate":100,"dmg":1,
                                         "criticalImpact":{"prefab":"Prefabs/Boom"}}])"));
    Impact("Heal", Json::parse(R"([{"type":"HealthHit","healthRate":100,"healthAmount":3}])"));
    // A chain of ten sure criticals, each impact carrying the next.
    for (int i = 9; i >= 0; --i) {
        Json crit = {{"type", "CriticalHit"}, {"criticalRate", 100}, {"dmg", 1}};
        if (i < 9) crit["criticalImpact"] = {{"prefab", "Prefabs/Chain" + std::to_string(i + 1)}};
        Impact("Chain" + std::to_string(i), Json::array({crit}));
    }
    Pair({}, 1000);
    const Vector3 at = target->transform()->position();
    // Ten failures are more than the limit of eight. If each one left the nesting count raised,
    // the heal that follows would be refused.
    for (int i = 0; i < 10; ++i)
        EXPECT_THROW(HitProtocol::Strike(attacker, target, Tpl("CritBoom"), at, nullptr), std::runtime_error);
    // Each critical deals its 1 damage before its nested impact throws, so 1000 - 10 = 990.
    EXPECT_EQ(target->hp, 990);

    ASSERT_NE(HitProtocol::Strike(attacker, target, Tpl("Heal"), at, nullptr), nullptr);
    EXPECT_EQ(attacker->hp, 1003);
    HitProtocol::Strike(attacker, target, Tpl("Chain0"), at, nullptr);
    // 990 - 8 = 982; a chain without a limit would leave 980.
    EXPECT_EQ(target->hp, 982);  // eight strikes, then the limit
    // Reaching the limit must also bring the count back down, so an ordinary strike works again.
    ASSERT_NE(HitProtocol::Strike(attacker, target, Tpl("Heal"), at, nullptr), nullptr);
    EXPECT_EQ(attacker->hp, 1006);
}

}  // namespace
