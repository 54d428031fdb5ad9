// The local time of day of the engine's clock: manual (set, then advanced by the frames' real
// time) in tests and headless runs, the real one in a window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <set>

#include "engine/core/time.h"
#include "support/world_fixture.h"

using namespace engine;
using testing_support::WorldTest;

namespace {

class LocalTimeTest : public WorldTest {};

TEST_F(LocalTimeTest, TheManualClockStartsWhereSetAndAdvancesWithRealTimeAcrossMidnight) {
    EXPECT_DOUBLE_EQ(Time::localTimeOfDay(), 0.0);  // midnight after a reset
    Time::SetManualLocalTime(86399.5);
    Time::setTimeScale(0.0f);  // a paused game: the time of day goes on
    Step(1, 0.25);
    EXPECT_NEAR(Time::localTimeOfDay(), 86399.75, 1e-9);
    Step(3, 0.25);
    EXPECT_NEAR(Time::localTimeOfDay(), 0.5, 1e-9);
    // Set again mid-run: from the new value on.
    Time::SetManualLocalTime(3600);
    Step(1, 0.5);
    EXPECT_NEAR(Time::localTimeOfDay(), 3600.5, 1e-9);
    World::Reset();
    EXPECT_DOUBLE_EQ(Time::localTimeOfDay(), 0.0);
}

TEST_F(LocalTimeTest, ASeedGivesOneStartAndAThousandNeighbouringSeedsAThousandMilliseconds) {
    EXPECT_EQ(Time::LocalTimeForSeed(7), Time::LocalTimeForSeed(7));
    EXPECT_EQ(Time::LocalTimeForSeed(0), 0.0);
    std::set<long long> ms;
    for (std::uint32_t seed = 4000; seed < 5000; ++seed) {
        const double t = Time::LocalTimeForSeed(seed);
        ASSERT_GE(t, 0.0);
        ASSERT_LT(t, 86400.0);
        ms.insert(static_cast<long long>(std::floor(t * 1000 + 0.5)) % 1000);
    }
    EXPECT_EQ(ms.size(), 1000u);
    EXPECT_LT(Time::LocalTimeForSeed(4294967295u), 86400.0);
}

TEST_F(LocalTimeTest, TheRealClockGivesTheLocalTimeOfDay) {
    Time::UseRealLocalTime();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const double expected = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
    double got = Time::localTimeOfDay();
    // Across midnight between the two reads, compare on the circle.
    double d = std::fabs(got - expected);
    d = std::min(d, 86400.0 - d);
    EXPECT_LT(d, 2.0) << got << " vs " << expected;
    // It does not follow the frames.
    Step(60, 1.0);
    got = Time::localTimeOfDay();
    d = std::fabs(got - expected);
    d = std::min(d, 86400.0 - d);
    EXPECT_LT(d, 5.0);
}

}  // namespace
