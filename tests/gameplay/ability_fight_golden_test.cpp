#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "flow/signals.h"
#include "gameplay/bot_controller.h"
#include "gameplay/bots_manager.h"
#include "gameplay/game_param.h"
#include "gameplay/hero_abilities.h"
#include "gameplay/hit_effects.h"
#include "gameplay/passives.h"
#include "support/game_fixture.h"

using namespace engine;
using testing_support::GameTest;

namespace {

struct FightResult {
    BotType winner = PLAYER;
    std::vector<int> heroHp;  // -1 for the fallen
    std::vector<int> heroAtk;
    std::vector<int> enemyHp;
    std::int64_t money = 0;
    float seconds = 0;
    bool operator==(const FightResult&) const = default;
};

// What the four ability heroes did during the fight.
struct Seen {
    bool webLeapt = false;      // Krennik left the ground
    bool thrown = false;        // Vaskel's weapon flew
    bool gorrakFired = false;   // Gorrak's attack doubled
    bool gorraFired = false;    // Gorra's passive fired
};

class AbilityFightGoldenTest : public GameTest {
protected:
    static BotController* Place(const std::string& prefab, BotType side, Vector3 at, int maxHp, int atk) {
        const GameObject* tpl = Resources::Load<GameObject>("Prefabs/Characters/" + prefab);
        EXPECT_NE(tpl, nullptr) << prefab;
        GameObject* go = Instantiate(tpl, at, side == ENEMY ? Quaternion::Euler(0, 180, 0) : Quaternion::identity());
        auto* bot = go->GetComponent<BotController>();
        bot->type = side;
        // Even sides, so that every ability gets its turn before the fight ends (placement then
        // fills the health).
        bot->MaxHp = maxHp;
        bot->atk = atk;
        if (side == PLAYER)
            BotsManager::Instance()->AddPlayer(bot);
        else
            BotsManager::Instance()->AddEnemy(bot);
        return bot;
    }

    FightResult Run(Seen& seen) {
        World::Reset();
        SetUp();
        Step(37);  // the heroes' faces reseed from the clock: not at zero
        // Gorra's team heal is a tenth of her own shipped health; a tenth of the even sides' here.
        const GameObject* heal = Resources::Load<GameObject>("Prefabs/Effects/Impacts/21");
        EXPECT_NE(heal, nullptr);
        if (heal) heal->GetComponent<TeamHealthHit>()->healthAmount = 70;
        std::vector<BotController*> heroes = {
            Place("15", PLAYER, {-3, 0, -3}, 700, 30), Place("17", PLAYER, {-1, 0, -3}, 700, 30),
            Place("19", PLAYER, {1, 0, -3}, 700, 30), Place("21", PLAYER, {3, 0, -3}, 700, 30)};
        std::vector<BotController*> enemies;
        const char* kinds[] = {"Enemy12", "Enemy13", "Enemy14", "Enemy15", "Enemy16"};
        for (int i = 0; i < 5; ++i)
            enemies.push_back(Place(kinds[i], ENEMY, {-4.0f + 2 * i, 0, 5}, 420 + 20 * i, 34 + 3 * i));
        Random::InitState(424242);
        FightResult r;
        bool over = false;
        Signals::Get<OnFinishFightSignal>().AddListener(this, [&] {
            over = true;
            r.winner = BotsManager::Instance()->listEnemy.empty() ? PLAYER : ENEMY;
        });
        Step();
        Signals::Get<OnStartFightSignal>().Dispatch();
        const float start = Time::time();
        const int gorrakAtk = heroes[2]->atk;
        for (int frame = 0; frame < 60 * 180 && !over; ++frame) {
            Step();
            seen.webLeapt |= heroes[0]->transform()->position().y > 0.5f;
            seen.thrown |= !FindObjectsOfType<VaskelBullet>().empty();
            seen.gorrakFired |= heroes[2]->atk > gorrakAtk;
            if (auto* p = heroes[3]->GetComponent<FemaleGorrak>()) seen.gorraFired |= p->isActive && heroes[3]->hp > 0;
        }
        EXPECT_TRUE(over) << "the fight never ended";
        r.seconds = Time::time() - start;
        for (auto* h : heroes) {
            r.heroHp.push_back(h->hp);
            r.heroAtk.push_back(h->atk);
        }
        for (auto* e : enemies) r.enemyHp.push_back(e->hp);
        r.money = GameParam::Money;
        return r;
    }
};

TEST_F(AbilityFightGoldenTest, AFixedSeedFightOfTheFourAbilityHeroesEndsTheSameEveryTime) {
    Seen first, second;
    const FightResult a = Run(first);
    const FightResult b = Run(second);
    EXPECT_EQ(a, b);
    EXPECT_TRUE(first.webLeapt);
    EXPECT_TRUE(first.thrown);
    EXPECT_TRUE(first.gorrakFired);
    EXPECT_TRUE(first.gorraFired);
    // A change here means the fight no longer repeats the game as shipped (templates, draw order,
    // rounding or timing changed).
    EXPECT_EQ(a.winner, PLAYER);
    EXPECT_EQ(a.heroHp, (std::vector<int>{-1, 411, 350, -1}));
    EXPECT_EQ(a.heroAtk, (std::vector<int>{30, 30, 60, 30}));
    EXPECT_EQ(a.enemyHp, (std::vector<int>{-1, -1, -1, -1, -1}));
    EXPECT_EQ(a.money, 5);
    EXPECT_NEAR(a.seconds, 23.4833f, 1e-3f);
}

}  // namespace
