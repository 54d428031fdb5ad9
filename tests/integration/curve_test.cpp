// The climb as the scripted player meets it from a fresh folder, in-process: a seed gives one
// game every time and another seed another, and the first levels of the shipped curve meet the
// targets the whole curve is tuned to.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "app/curve.h"
#include "engine/core/world.h"
#include "engine/store/prefs.h"

namespace app {
// Readable failures: a level's line, not its bytes.
void PrintTo(const LevelRecord& r, std::ostream* os) {
    *os << "level " << r.level << (r.won ? " WIN" : " LOSE") << " money " << r.moneyBefore << "->" << r.moneyAfter
        << " heroes left " << r.heroHealthLeft << " enemies left " << r.enemyHealthLeft << " in " << r.fightSeconds << " s";
}
}  // namespace app

namespace {

using namespace app::curve;

class CurveRun : public ::testing::Test {
protected:
    void SetUp() override { engine::World::Reset(); }
    void TearDown() override {
        engine::World::Reset();
        engine::PlayerPrefs::Close();
    }
    static RunSpec Spec(std::uint32_t seed, int untilLevel) {
        RunSpec s;
        s.seed = seed;
        s.untilLevel = untilLevel;
        return s;
    }
};

TEST_F(CurveRun, ASeedPlaysTheSameGameEveryTimeAndAnotherSeedAnotherGame) {
    const std::vector<app::curve::Run> runs = Play({Spec(1, 8), Spec(1, 8), Spec(7, 8)}, 1);
    ASSERT_EQ(runs.size(), 3u);
    for (const app::curve::Run& r : runs) {
        ASSERT_EQ(r.code, 0) << r.error;
        ASSERT_GE(r.attempts.size(), 8u);
    }
    EXPECT_EQ(runs[0].attempts, runs[1].attempts);
    // The faces reseed the generator from the local time, which starts where the seed says: the
    // fights' rolls differ, and with them how the fights end.
    EXPECT_NE(runs[0].attempts, runs[2].attempts);
}

// The whole curve's targets, but with four bosses in the prefix a share of 40-70 % cannot be
// asked of each seed: one to three of the four are beaten at the first attempt.
TEST_F(CurveRun, TheFirstTwentyLevelsMeetTheTargets) {
    const std::vector<app::curve::Run> runs = Play({Spec(1, 20), Spec(2, 20)}, 1);
    ASSERT_EQ(runs.size(), 2u);
    Targets t;
    t.to = 20;
    t.bossFirstMin = 0.25;
    t.bossFirstMax = 0.75;
    for (const app::curve::Run& r : runs) {
        EXPECT_EQ(r.code, 0) << r.error;
        const Summary s = Summarize(r, t);
        EXPECT_TRUE(Misses(s, t).empty()) << TargetReport(runs, t) << LevelTable(r, 1, 20);
    }
}

// The cheap-win probe keeps the board's two strongest heroes: with heroes 8 and 19 beside three
// hero 1s, level 16 is still won; only ordinary levels of boards over two heroes are probed.
TEST_F(CurveRun, TheTwoHeroProbeFightsWithTheTwoStrongestHeroes) {
    auto record = [](int level, std::vector<int> heroes) {
        app::LevelRecord r;
        r.level = level;
        r.won = true;
        r.meleeBought = 20;
        r.rangedBought = 20;
        heroes.resize(15, 0);
        r.heroes = heroes;
        return r;
    };
    std::vector<app::curve::Run> runs(1);
    runs[0].spec = Spec(1, 40);
    runs[0].attempts = {record(16, {1, 1, 8, 19, 1}),   // the two strongest win
                        record(17, {12, 1, 0, 0, 0}),   // two heroes: the whole army, left out
                        record(20, {8, 19, 1, 1, 1}),   // a boss level, left out
                        record(41, {1, 1, 1, 12, 12})};  // past the range
    ProbeTwoHeroBoards(runs, 10, 40, 1);
    EXPECT_EQ(runs[0].twoHeroProbed, std::vector<int>{16});
    EXPECT_EQ(runs[0].twoHeroWins, std::vector<int>{16});

    runs[0].attempts = {record(16, {1, 12, 1, 12, 1})};  // two first-tier heroes cannot
    ProbeTwoHeroBoards(runs, 10, 40, 1);
    EXPECT_TRUE(runs[0].twoHeroWins.empty());

    Targets t;
    t.from = 10;
    t.to = 40;
    const Summary s = Summarize(runs[0], t);
    EXPECT_EQ(s.twoHeroProbed, 1);
    EXPECT_EQ(s.twoHeroWins, 0);
}

}  // namespace
