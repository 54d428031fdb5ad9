/*
 * Stages short fights between a caster and passive dummies and checks when a spell is channelled,
 * when it launches and whom it hurts. The fixture writes the bullet and effect templates; each
 * test then places its fighters, starts the fight and steps the clock. The tests share one
 * timeline: a launch comes 0.2 s after its channel starts, and a curse strikes 0.5 s after that.
 * Most checks are therefore placed just before or just after 0.2 s and 0.7 s. Tests that loop over
 * cases reset the world and call SetUp again, so that no case inherits fighters or bullets.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/ranged_fixture.h"

using namespace engine;
using testing_support::RangedTest;

namespace {

class SpellsTest : public RangedTest {
protected:
    // Some tests call this again after World::Reset, so it must be able to run more than once in a
    // test.
    void SetUp() override {
        RangedTest::SetUp();
        // Never strikes (no bits, no speed, long life): a count of them counts launches.
        WriteTemplate("Prefabs/Idle", Bullet({{"speed", 0}, {"maxFlyTimeOut", 100}}));
        // The three effects get different heights, 0.1, 0.2 and 0.5, so a position check also
        // tells which template an effect came from.
        WriteTemplate("Prefabs/CurseMark", Impact("CurseMark", 1, Json::array(), 0.1f));
        WriteTemplate("Prefabs/CurseCast", Impact("CurseCast", 1, Json::array(), 0.2f));
        // The AttackParam lets a test find these effects by type and read who cast them and on
        // whom.
        WriteTemplate("Prefabs/CurseHit", Impact("CurseHit", 0.3f, Json::array({{{"type", "AttackParam"}}}), 0.5f));
    }
    static Json Curse(float radius) {
        return {{"spellType", 1},
                {"cursedRadius", radius},
                {"cursedImpact", {{"prefab", "Prefabs/CurseMark"}}},
                {"cursedChanneling", {{"prefab", "Prefabs/CurseCast"}}},
                {"impact", {{"prefab", "Prefabs/CurseHit"}}}};
    }
};

TEST_F(SpellsTest, ChannelsBlockTheLoopForChannellingTimeAndLaunchImpactDtAfterTheirStart) {
    struct Case {
        float channellingTime;
        std::vector<float> channels;
    };
    // The attack loop comes round once a second. A channel of 2.1 s covers the turns at 1 and 2,
    // so the next starts at 3; one of 0.5 s is over before the next turn, so there is one each
    // second.
    const Case cases[] = {{2.1f, {0, 3, 6}}, {0.5f, {0, 1, 2, 3, 4, 5, 6}}};
    for (const Case& c : cases) {
        World::Reset();
        SetUp();
        BotController* hero = Ranged(PLAYER, {0, 0, 0},
                                     {{"bulletObj", {{"prefab", "Prefabs/Idle"}}}, {"channellingTime", c.channellingTime}});
        Dummy(ENEMY, {0, 0, 30});
        StartFight();
        const float start = Time::time();
        std::vector<float> channels, launches;
        bool was = false;
        std::size_t shots = 0;
        // This looks at the fight from 0 to 6.5 s, which takes in the launch at 6.2 s but stops
        // before a channel at 7 s. The first look comes before any step, so a channel begun by
        // StartFight is noted at 0.
        for (int i = 0; i <= 6.5 * 60; ++i) {
            // Only the change from off to on is noted, so a channel that spans many frames counts
            // once.
            if (hero->chanelling && !was) channels.push_back(Time::time() - start);
            was = hero->chanelling;
            if (Bullets().size() > shots) launches.push_back(Time::time() - start);
            shots = Bullets().size();
            Step();
        }
        ASSERT_EQ(channels.size(), c.channels.size()) << c.channellingTime;
        ASSERT_EQ(launches.size(), c.channels.size()) << c.channellingTime;
        for (std::size_t i = 0; i < channels.size(); ++i) {
            // Times are seen only at frame ends, hence one frame of tolerance plus a little for
            // rounding.
            EXPECT_NEAR(channels[i], c.channels[i], 1.0f / 60 + 1e-3f);
            EXPECT_NEAR(launches[i], c.channels[i] + 0.2f, 1.0f / 60 + 1e-3f);
        }
        // Launched from the fire point, aimed at the target, with the caster's attack.
        BulletController* b = Bullets().front();
        EXPECT_EQ(b->caster.get(), hero);
        EXPECT_EQ(b->atk, hero->atk);
        EXPECT_EQ(b->transform()->position(), Vector3(0, 1, 0.5f));
    }
}

TEST_F(SpellsTest, ACurseOfRadiusZeroOnALoneEnemyStrikesItTwiceHalfASecondAfterTheLaunch) {
    BotController* hero = Ranged(PLAYER, {0, 0, 0}, Curse(0));
    BotController* enemy = Dummy(ENEMY, {2, 0, 6});
    StartFight();
    const float start = Time::time();
    float struck = -1;
    while (Time::time() - start < 1.0f) {
        Step();
        if (struck < 0 && enemy->hp < 1000) struck = Time::time() - start;
    }
    EXPECT_NEAR(struck, 0.7f, 1.0f / 60 + 1e-3f);
    // The target takes the direct blow and, lying at distance 0 from the curse's centre, is also
    // gathered as a cursed target and struck again.
    EXPECT_EQ(enemy->hp, 1000 - 2 * hero->atk);
    ASSERT_EQ(hero->cursedTargets.size(), 1u);
    EXPECT_EQ(hero->cursedTargets[0].get(), enemy);
    // The mark at the target's ground and the channel at the fire point, each at its template's height.
    GameObject* mark = GameObject::Find("CurseMark(Clone)");
    GameObject* cast = GameObject::Find("CurseCast(Clone)");
    ASSERT_TRUE(mark && cast);
    // The mark takes x and z from the enemy, 2 and 6, and only its height from the template.
    EXPECT_EQ(mark->transform()->position(), Vector3(2, 0.1f, 6));
    const Vector3 fire = hero->FirePoint->transform()->position();
    EXPECT_EQ(cast->transform()->position(), Vector3(fire.x, 0.2f, fire.z));
}

TEST_F(SpellsTest, AnEnemysCurseGathersTheEnemiesAroundTheHeroAtTheRadiusButNotBeyond) {
    BotController* hero = Dummy(PLAYER, {0, 0, 0});
    BotController* caster = Ranged(ENEMY, {0, 0, 10}, Curse(3));
    BotController* east = Dummy(ENEMY, {3, 0, 0});
    // This one stands 0.001 outside the radius, while east and west stand exactly on it and must
    // be gathered.
    BotController* beyond = Dummy(ENEMY, {0, 0, -3.001f});
    BotController* west = Dummy(ENEMY, {-3, 0, 0});
    StartFight();
    // At 0.5 s the curse has launched and gathered its targets but not yet struck. The 0.25 s
    // added below passes the blow at 0.7 s.
    Advance(0.5);
    ASSERT_EQ(caster->cursedTargets.size(), 2u);
    EXPECT_EQ(caster->cursedTargets[0].get(), east);
    EXPECT_EQ(caster->cursedTargets[1].get(), west);
    EXPECT_EQ(hero->hp, 1000);
    Advance(0.25);
    EXPECT_EQ(hero->hp, 1000 - caster->atk);  // the direct blow only
    EXPECT_EQ(east->hp, 1000 - caster->atk);
    EXPECT_EQ(west->hp, 1000 - caster->atk);
    EXPECT_EQ(beyond->hp, 1000);
    EXPECT_EQ(caster->hp, caster->MaxHp);
    // Each gathered enemy shows the caster's impact at its aim point's x and z, at the template's height.
    std::vector<AttackParam*> effects = FindObjectsOfType<AttackParam>();
    ASSERT_EQ(effects.size(), 2u);
    for (AttackParam* e : effects) {
        EXPECT_EQ(e->self.get(), caster);
        EXPECT_TRUE(e->target.get() == east || e->target.get() == west);
        EXPECT_EQ(e->transform()->position().y, 0.5f);
    }
}

TEST_F(SpellsTest, ACasterKilledDuringTheDelayDealsNoCurseDamage) {
    BotController* hero = Ranged(PLAYER, {0, 0, 0}, Curse(1));
    Dummy(PLAYER, {40, 0, 0});  // keeps the fight going
    BotController* enemy = Dummy(ENEMY, {0, 0, 6});
    StartFight();
    // At 0.3 s the curse is launched, as its mark and cast show, but the blow is still to come.
    // The further second goes well past 0.7 s.
    Advance(0.3);
    EXPECT_EQ(Count("CurseMark(Clone)"), 1);
    EXPECT_EQ(Count("CurseCast(Clone)"), 1);
    hero->TakeDame(5000, nullptr);
    ASSERT_TRUE(hero->isDie);
    Advance(1.0);
    EXPECT_EQ(enemy->hp, 1000);
}

TEST_F(SpellsTest, ALaunchAfterTheCasterDiedOrCheersCreatesNothing) {
    for (bool dies : {true, false}) {
        World::Reset();
        SetUp();
        BotController* hero = Ranged(PLAYER, {0, 0, 0}, {{"bulletObj", {{"prefab", "Prefabs/Idle"}}}});
        Dummy(PLAYER, {40, 0, 0});
        Dummy(ENEMY, {0, 0, 6});
        StartFight();
        // The launch waits as a pending call. Asserting it here proves that there is something to
        // stop, so the empty bullet list below means more than a fight that never began.
        ASSERT_TRUE(hero->IsInvoking("ChannelingSpell"));
        if (dies)
            hero->TakeDame(5000, nullptr);
        else
            hero->isVictory = true;
        Advance(0.3);
        EXPECT_TRUE(Bullets().empty()) << dies;
        EXPECT_TRUE(hero->chanelling) << dies;  // a stopped release leaves the flag until the next fight
    }
}

}  // namespace
