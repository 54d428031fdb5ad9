/*
 * Plays one full fight between seven heroes and seven enemies from the shipped character
 * templates, twice with the same seed, and compares the results with each other and with pinned
 * numbers. Run rebuilds the world, places both sides, steps frames until the finish signal and
 * collects an Outcome. Any change to templates, placement, seed or the order of random draws can
 * move the pinned values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "flow/signals.h"
#include "gameplay/bot_controller.h"
#include "gameplay/bots_manager.h"
#include "support/game_fixture.h"

using namespace engine;

namespace {

struct Outcome {
    BotType winner = PLAYER;
    std::vector<int> heroHp, enemyHp;
    float seconds = 0;
    // Compares seconds exactly too, so two runs must take the very same game time.
    bool operator==(const Outcome&) const = default;
};

class RangedGoldenTest : public testing_support::GameTest {
protected:
    static BotController* Place(const std::string& name, BotType side, Vector3 at) {
        GameObject* go = Instantiate(Resources::Load<GameObject>("Prefabs/Characters/" + name));
        auto* bot = go->GetComponent<BotController>();
        bot->type = side;
        go->transform()->setPosition(at);
        if (side == ENEMY) go->transform()->setEulerAngles({0, 180, 0});
        if (side == PLAYER)
            BotsManager::Instance()->AddPlayer(bot);
        else
            BotsManager::Instance()->AddEnemy(bot);
        return bot;
    }

    Outcome Run() {
        World::Reset();
        SetUp();
        // Seeded after the reset and before any fighter is placed, so both runs draw the same
        // numbers from there on.
        Random::InitState(777);
        const std::vector<std::string> heroes = {"3", "4", "5", "6", "8", "15", "16"};
        const std::vector<std::string> enemies = {"Enemy5", "Enemy6", "Enemy7", "Enemy8", "Enemy9", "Enemy17", "Enemy18"};
        std::vector<BotController*> h, e;
        // x runs from -6 to 6 in steps of 2; the first five stand at z -6 and the last two nearer
        // the enemy at -3.
        for (std::size_t i = 0; i < heroes.size(); ++i)
            h.push_back(Place(heroes[i], PLAYER, {-6.0f + 2.0f * static_cast<float>(i), 0, i < 5 ? -6.0f : -3.0f}));
        for (std::size_t i = 0; i < enemies.size(); ++i)
            e.push_back(Place(enemies[i], ENEMY, {-6.0f + 2.0f * static_cast<float>(i), 0, i < 5 ? 6.0f : 3.0f}));
        Outcome r;
        bool over = false;
        Signals::Get<OnFinishFightSignal>().AddListener(this, [&] {
            over = true;
            // An empty enemy list at the moment of the signal means the heroes won.
            r.winner = BotsManager::Instance()->listEnemy.empty() ? PLAYER : ENEMY;
        });
        Step();
        Signals::Get<OnStartFightSignal>().Dispatch();
        const float start = Time::time();
        // The cap of 10800 frames makes an endless fight fail instead of hang.
        for (int frame = 0; frame < 60 * 180 && !over; ++frame) Step();
        EXPECT_TRUE(over) << "the fight never ended";
        r.seconds = Time::time() - start;
        for (auto* b : h) r.heroHp.push_back(b->hp);
        for (auto* b : e) r.enemyHp.push_back(b->hp);
        return r;
    }
};

TEST_F(RangedGoldenTest, AFixedSeedFightOfRangedAndMeleeFightersEndsTheSameEveryTime) {
    const Outcome first = Run();
    const Outcome second = Run();
    EXPECT_EQ(first, second);
    // The pinned outcome of this seed and layout with the shipped templates: four ranged heroes
    // survive, hero 8 hurt.
    EXPECT_EQ(first.winner, PLAYER);
    // In the order of the names in Run, so 3317 belongs to hero "8"; the dead read -1.
    EXPECT_EQ(first.heroHp, (std::vector<int>{-1, 16, 262, 612, 3317, -1, -1}));
    EXPECT_EQ(first.enemyHp, (std::vector<int>(7, -1)));
    EXPECT_NEAR(first.seconds, 4.1667f, 1e-3f);
}

}  // namespace
