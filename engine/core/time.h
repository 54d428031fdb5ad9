#pragma once
#include <cstdint>

namespace engine {

// The clocks of the world. Only the frame loop advances them (World::Step), from the elapsed
// real time it is handed, so a headless run with a fixed step repeats exactly.
class Time {
public:
    // Game time: scaled by timeScale.
    static float deltaTime();
    static float time();
    static double timeAsDouble();
    // Real time: unaffected by timeScale.
    static float unscaledDeltaTime();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();

    static float timeScale();
    static void setTimeScale(float scale);

    // Physics step length and the physics clock (advances by fixedDeltaTime per step).
    static float fixedDeltaTime();
    static void setFixedDeltaTime(float step);
    static float fixedTime();
    static bool inFixedTimeStep();

    static std::int64_t frameCount();

    // The local time of day in seconds since midnight, [0, 86400). A window reads the real
    // clock's; headless runs and tests a manual one that starts where it was set (midnight after a
    // reset) and advances with the real time handed to each frame, so such a run repeats.
    static double localTimeOfDay();
    static void UseRealLocalTime();
    static void SetManualLocalTime(double secondsSinceMidnight);
    // Where a run's manual clock starts for its seed: equal seeds start alike, and seeds next to
    // each other start at different milliseconds.
    static double LocalTimeForSeed(std::uint32_t seed);

    // Frame loop only.
    struct Internal;
};

struct Time::Internal {
    static void BeginFrame(double realDelta);
    static void BeginFixedStep();
    static void EndFixedStep();
    static bool FixedStepDue();
    static void Reset();
};

}  // namespace engine
