/*
 * Plays a whole five against five fight from a fixed random seed and compares the outcome with a
 * second run and with pinned numbers. Run rebuilds the world, seeds the generator, places both
 * sides and steps until the finish signal arrives, then collects the result. Comparing two runs
 * catches state that leaks from one fight into the next, while the pinned values catch a change
 * that affects both runs alike.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/math/random.h"
#include "gameplay/game_param.h"
#include "support/fight_fixture.h"

using namespace engine;
using testing_support::FightTest;

namespace {

struct FightResult {
    BotType winner = PLAYER;
    std::vector<int> heroHp;   // -1 for the fallen
    std::vector<int> enemyHp;
    std::int64_t money = 0;
    float seconds = 0;
    // Compares every field, the float duration included, so two runs must match exactly and not
    // just closely.
    bool operator==(const FightResult&) const = default;
};

class FightGoldenTest : public FightTest {
protected:
    FightResult Run() {
        World::Reset();
        SetUp();
        // Seeded after SetUp, so draws made there cannot shift the sequence the fight sees.
        Random::InitState(20261226);
        WriteTemplate("Prefabs/BlockTxt", Json::parse(R"({"name":"BlockTxt"})"));
        WriteTemplate("Prefabs/Slash", Json::parse(R"({"name":"Slash","components":[
            {"type":"ParticleSystem","main":{"duration":0.3,"loop":false}},
            {"type":"CriticalHit","criticalRate":30,"dmg":15}]})"));
        std::vector<BotController*> heroes, enemies;
        // Heroes and enemies are created in turn, and their values vary with i: hero 0 has 260
        // health and 18 attack, hero 4 has 340 and 30. Changing this order or any value can change
        // the pinned result.
        for (int i = 0; i < 5; ++i) {
            heroes.push_back(Melee(PLAYER, {-4.0f + 2 * i, 0, -3},
                                   {{"id", 12 + i}, {"MaxHp", 260 + 20 * i}, {"atk", 18 + 3 * i},
                                    {"moveSpeed", 2.5f + 0.25f * i}, {"attackCD", 1.0f - 0.05f * i},
                                    {"blockable", true}, {"blockChance", 20}, {"blockDmgReduction", 50},
                                    {"blockTxt", {{"prefab", "Prefabs/BlockTxt"}, {"component", "Transform"}}},
                                    {"impact", {{"prefab", "Prefabs/Slash"}}}}));
            enemies.push_back(Melee(ENEMY, {-4.0f + 2 * i, 0, 3},
                                    {{"id", 20 - i}, {"MaxHp", 300 + 15 * i}, {"atk", 24 - 2 * i},
                                     {"moveSpeed", 3}, {"attackCD", 0.9f + 0.05f * i},
                                     {"impact", {{"prefab", "Prefabs/Slash"}}}}));
        }
        FightResult r;
        bool over = false;
        Signals::Get<OnFinishFightSignal>().AddListener(this, [&] {
            over = true;
            // The fallen leave the manager's lists, so an empty enemy list means the heroes won.
            r.winner = BotsManager::Instance()->listEnemy.empty() ? PLAYER : ENEMY;
        });
        StartFight();
        const float start = Time::time();
        // Gives up after 7200 frames, two minutes at 60 per second, so a fight without an end
        // fails instead of hanging.
        for (int frame = 0; frame < 60 * 120 && !over; ++frame) Step();
        EXPECT_TRUE(over) << "the fight never ended";
        r.seconds = Time::time() - start;
        for (auto* h : heroes) r.heroHp.push_back(h->hp);
        for (auto* e : enemies) r.enemyHp.push_back(e->hp);
        r.money = GameParam::Money;
        return r;
    }
};

TEST_F(FightGoldenTest, AFixedSeedFightOfFiveAgainstFiveEndsTheSameEveryTime) {
    const FightResult first = Run();
    const FightResult second = Run();
    EXPECT_EQ(first, second);
    // The pinned outcome of this seed and layout; a change here means the fight no longer repeats
    // the game as shipped (draw order, rounding or timing changed).
    EXPECT_EQ(first.winner, PLAYER);
    EXPECT_EQ(first.heroHp, (std::vector<int>{-1, -1, 15, 123, 205}));
    EXPECT_EQ(first.enemyHp, (std::vector<int>{-1, -1, -1, -1, -1}));
    // Enemy health adds up to 1650, so with a level reward of 2 the shares lie between 0.36 and
    // 0.44, and each of the five kills rounds up to 1.
    EXPECT_EQ(first.money, 5);
    EXPECT_NEAR(first.seconds, 12.5833f, 1e-3f);
}

}  // namespace
