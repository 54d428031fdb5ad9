#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "gameplay/passives.h"
#include "support/fight_fixture.h"

using namespace engine;
using testing_support::FightTest;

namespace {

class PassivesTest : public FightTest {
protected:
    // A hero with GorrakPassive and its two looks: one effect object each, one orb each.
    static Json GorrakJson(int maxHp, int atk) {
        Json j = FighterJson({{"MaxHp", maxHp}, {"atk", atk}},
                             Json::array({{{"type", "GorrakPassive"},
                                           {"hpBuffs", Json::array({{{"ref", "HpBuff"}}})},
                                           {"powerBuffs", Json::array({{{"ref", "PowerBuff"}}})},
                                           {"orbHp", {{"ref", "OrbHp"}}},
                                           {"orbPower", {{"ref", "OrbPower"}}}}}));
        for (const char* n : {"HpBuff", "PowerBuff", "OrbHp", "OrbPower"}) j["children"].push_back({{"name", n}});
        return j;
    }

    // A hero with FemaleGorrak holding an orb 2 units up: a kinematic body, a box and a spark.
    static Json GorraJson(int maxHp) {
        Json j = FighterJson({{"MaxHp", maxHp}},
                             Json::array({{{"type", "FemaleGorrak"},
                                           {"hpBuffs", Json::array({{{"ref", "HpBuff"}}})},
                                           {"orbHp", {{"ref", "Orb"}}}}}));
        j["children"].push_back({{"name", "HpBuff"}});
        j["children"].push_back(Json::parse(R"({"name":"Orb","position":[0,2,0],"components":[
            {"type":"Rigidbody","isKinematic":true},{"type":"BoxCollider","size":[0.5,0.5,0.5]}],
            "children":[{"name":"Spark","components":[{"type":"ParticleSystem"}]}]})"));
        return j;
    }

    static GameObject* Child(BotController* b, const char* name) {
        Transform* t = b->transform()->Find(name);
        return t ? t->gameObject() : nullptr;
    }

    // A wide static floor whose top is at height 0.
    static void Floor() {
        GameObject* floor = GameObject::Create("Floor");
        floor->transform()->setPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->setSize({40, 1, 40});
    }
};

TEST_F(PassivesTest, GorrakStartsOnThePowerLookWithSmallOrbs) {
    BotController* hero = Spawn(GorrakJson(100, 40), PLAYER, {0, 0, 0});
    EXPECT_TRUE(Child(hero, "PowerBuff")->activeSelf());
    EXPECT_FALSE(Child(hero, "HpBuff")->activeSelf());
    EXPECT_TRUE(Child(hero, "OrbPower")->activeSelf());
    EXPECT_FALSE(Child(hero, "OrbHp")->activeSelf());
    for (const char* orb : {"OrbPower", "OrbHp"})
        EXPECT_EQ(Child(hero, orb)->transform()->localScale(), Vector3(0.25f, 0.25f, 0.25f)) << orb;
    // The passive is also the death slot and the passive slot.
    Step();
    auto* passive = hero->GetComponent<GorrakPassive>();
    EXPECT_EQ(hero->deathParam.get(), passive);
    EXPECT_EQ(hero->passive.get(), passive);
    EXPECT_EQ(passive->self.get(), hero);
}

TEST_F(PassivesTest, GorrakFiresAtHalfHealthReArmsAtThreeQuartersAndDoublesEachTime) {
    struct Stage {
        int hp;  // set by a blow (lower) or a heal (higher) before one frame
        bool active;
        int atk;
    };
    struct Case {
        const char* what;
        int maxHp;
        std::vector<Stage> stages;
    };
    const Case cases[] = {
        // Half of 101 is 50 (integer), three quarters 75.75.
        {"MaxHp 101", 101, {{51, false, 40}, {50, true, 80}, {75, true, 80}, {76, false, 80}, {70, false, 80},
                            {50, true, 160}}},
        {"fall, heal to 80 %, fall", 100, {{50, true, 80}, {80, false, 80}, {50, true, 160}, {40, true, 160}}},
    };
    for (const Case& c : cases) {
        World::Reset();
        SetUp();
        BotController* hero = Spawn(GorrakJson(c.maxHp, 40), PLAYER, {0, 0, 0});
        Melee(ENEMY, {0, 0, 30}, {{"moveSpeed", 0}, {"atk", 0}});
        StartFight();
        auto* passive = hero->GetComponent<GorrakPassive>();
        for (const Stage& s : c.stages) {
            if (s.hp < hero->hp)
                hero->TakeDame(hero->hp - s.hp, nullptr);
            else
                hero->hp = s.hp;
            Step();
            EXPECT_EQ(passive->isActive, s.active) << c.what << " at hp " << s.hp;
            EXPECT_EQ(hero->atk, s.atk) << c.what << " at hp " << s.hp;
        }
        // Once fired, the health look stays on, re-armed or not.
        EXPECT_TRUE(Child(hero, "HpBuff")->activeSelf()) << c.what;
        EXPECT_FALSE(Child(hero, "PowerBuff")->activeSelf()) << c.what;
        EXPECT_TRUE(Child(hero, "OrbHp")->activeSelf()) << c.what;
        EXPECT_FALSE(Child(hero, "OrbPower")->activeSelf()) << c.what;
    }
}

TEST_F(PassivesTest, ABlowFromFullToDeathFiresNeitherPassiveButBothMarkThemselvesActive) {
    BotController* gorrak = Spawn(GorrakJson(100, 40), PLAYER, {0, 0, 0});
    BotController* gorra = Spawn(GorraJson(60), PLAYER, {3, 0, 0});
    Melee(ENEMY, {0, 0, 30}, {{"moveSpeed", 0}, {"atk", 0}});
    StartFight();
    gorrak->TakeDame(1000, nullptr);
    gorra->TakeDame(1000, nullptr);
    Step();
    EXPECT_TRUE(gorrak->GetComponent<GorrakPassive>()->isActive);
    EXPECT_TRUE(gorra->GetComponent<FemaleGorrak>()->isActive);
    EXPECT_EQ(gorrak->atk, 40);
    EXPECT_EQ(gorrak->hp, -1);
    EXPECT_EQ(gorra->hp, -1);
    EXPECT_EQ(gorra->transform()->localScale(), Vector3::one());
    // The orb stays in the dead hero's hand.
    EXPECT_EQ(Child(gorra, "Orb")->transform()->parent(), gorra->transform());
    // Gorrak's death hides both looks.
    EXPECT_FALSE(Child(gorrak, "HpBuff")->activeSelf());
    EXPECT_FALSE(Child(gorrak, "PowerBuff")->activeSelf());
}

TEST_F(PassivesTest, GorraAtHalfHealthHealsGrowsAndDropsAnOrbThatOutlivesHer) {
    Floor();
    BotController* hero = Spawn(GorraJson(60), PLAYER, {0, 0, 0});
    Melee(ENEMY, {0, 0, 30}, {{"moveSpeed", 0}, {"atk", 0}});
    StartFight();
    auto* passive = hero->GetComponent<FemaleGorrak>();
    EXPECT_FALSE(Child(hero, "HpBuff")->activeSelf());
    const float offsetBefore = hero->charInfo->offsetY;
    Ref<GameObject> orb(Child(hero, "Orb"));
    ParticleSystem* spark = orb->GetComponentInChildren<ParticleSystem>();
    ASSERT_TRUE(spark->isPlaying());

    hero->TakeDame(30, nullptr);
    Step();
    const float drop = Time::time();
    // Steps until `s` seconds of game time have passed since the drop.
    auto until = [drop](float s) {
        while (Time::time() < drop + s - 1e-4f) Step();
    };
    EXPECT_TRUE(passive->isActive);
    EXPECT_EQ(hero->hp, 60);
    EXPECT_FLOAT_EQ(hero->charInfo->hpBar->transform()->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(hero->charInfo->playerHPBar->Health().fraction(), 1.0f);
    EXPECT_FLOAT_EQ(hero->charInfo->offsetY, offsetBefore + 2);
    EXPECT_TRUE(Child(hero, "HpBuff")->activeSelf());
    EXPECT_EQ(orb->transform()->parent(), nullptr);
    EXPECT_FALSE(orb->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_FALSE(spark->isEmitting());

    until(1.0f);
    EXPECT_NEAR(hero->transform()->localScale().x, 1.5f, 1e-4f);
    // The orb fell and rests on the floor (its box is 0.5 high).
    EXPECT_NEAR(orb->transform()->position().y, 0.25f, 1e-3f);
    // A second fall to half health does nothing: the passive fires once.
    hero->TakeDame(40, nullptr);
    Step();
    EXPECT_EQ(hero->hp, 20);
    // The hero dies and is removed; the orb's routine runs on the registry and goes on.
    hero->TakeDame(1000, nullptr);
    Destroy(hero->gameObject());
    until(1.95f);
    ASSERT_TRUE(orb);
    EXPECT_FALSE(orb->GetComponent<BoxCollider>()->isTrigger());
    EXPECT_NEAR(orb->transform()->position().y, 0.25f, 1e-3f);
    until(2.05f);
    EXPECT_TRUE(orb->GetComponent<BoxCollider>()->isTrigger());
    until(3.95f);
    ASSERT_TRUE(orb);
    EXPECT_LT(orb->transform()->position().y, -0.5f);  // sinking through the floor
    until(4.05f);
    EXPECT_FALSE(orb);
}

}  // namespace
