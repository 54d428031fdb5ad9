#include "engine/core/time.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "engine/core/reset.h"

namespace engine {

namespace {
struct Clock {
    double time = 0;           // game time
    double unscaledTime = 0;   // real time since the first frame
    double realtime = 0;       // real time since start-up
    double delta = 0;
    double unscaledDelta = 0;
    float timeScale = 1;
    float fixedDelta = 0.02f;
    double fixedTime = 0;
    bool inFixed = false;
    std::int64_t frames = 0;
    bool realLocalTime = false;
    double localAtZero = 0;  // the manual local time when `realtime` was 0
};
constexpr double kDay = 86400.0;
Clock clock;
const ResetHook reset([] { clock = Clock{}; });
}  // namespace

float Time::deltaTime() { return clock.inFixed ? clock.fixedDelta : static_cast<float>(clock.delta); }
float Time::time() { return clock.inFixed ? static_cast<float>(clock.fixedTime) : static_cast<float>(clock.time); }
double Time::timeAsDouble() { return clock.inFixed ? clock.fixedTime : clock.time; }
float Time::unscaledDeltaTime() { return static_cast<float>(clock.unscaledDelta); }
float Time::unscaledTime() { return static_cast<float>(clock.unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(clock.realtime); }
double Time::realtimeSinceStartupAsDouble() { return clock.realtime; }
float Time::timeScale() { return clock.timeScale; }
void Time::setTimeScale(float scale) { clock.timeScale = scale < 0 ? 0 : scale; }
float Time::fixedDeltaTime() { return clock.fixedDelta; }
void Time::setFixedDeltaTime(float step) {
    if (step > 0) clock.fixedDelta = step;
}
float Time::fixedTime() { return static_cast<float>(clock.fixedTime); }
bool Time::inFixedTimeStep() { return clock.inFixed; }
std::int64_t Time::frameCount() { return clock.frames; }

double Time::localTimeOfDay() {
    if (clock.realLocalTime) {
        // The one place the engine reads the wall clock.
        using namespace std::chrono;
        const auto now = system_clock::now();
        const std::time_t t = system_clock::to_time_t(now);
        std::tm local{};
        localtime_r(&t, &local);
        const double fraction =
            static_cast<double>(duration_cast<microseconds>(now.time_since_epoch()).count() % 1000000) / 1e6;
        return local.tm_hour * 3600.0 + local.tm_min * 60.0 + std::min(local.tm_sec, 59) + fraction;
    }
    const double t = std::fmod(clock.localAtZero + clock.realtime, kDay);
    return t < 0 ? t + kDay : t;
}
void Time::UseRealLocalTime() { clock.realLocalTime = true; }
void Time::SetManualLocalTime(double secondsSinceMidnight) {
    clock.realLocalTime = false;
    clock.localAtZero = secondsSinceMidnight - clock.realtime;
}
double Time::LocalTimeForSeed(std::uint32_t seed) {
    // Knuth's multiplicative hash spreads neighbouring seeds over the whole day.
    const std::uint64_t ms = (static_cast<std::uint64_t>(seed) * 2654435761u) % 86400000u;
    return static_cast<double>(ms) / 1000.0;
}

void Time::Internal::BeginFrame(double realDelta) {
    if (realDelta < 0) realDelta = 0;
    // A long stall (a debugger, a dragged window) must not burst hundreds of physics steps.
    constexpr double kMaxDelta = 1.0 / 3.0;
    double gameDelta = (realDelta > kMaxDelta ? kMaxDelta : realDelta) * clock.timeScale;
    clock.unscaledDelta = realDelta;
    clock.unscaledTime += realDelta;
    clock.realtime += realDelta;
    clock.delta = gameDelta;
    clock.time += gameDelta;
    ++clock.frames;
}

// A physics step is due while the physics clock lags the game clock by a whole step.
// The small tolerance keeps 0.02 s steps on 1/60 s frames from drifting by rounding.
bool Time::Internal::FixedStepDue() { return clock.fixedTime + clock.fixedDelta <= clock.time + 1e-9; }
void Time::Internal::BeginFixedStep() {
    clock.fixedTime += clock.fixedDelta;
    clock.inFixed = true;
}
void Time::Internal::EndFixedStep() { clock.inFixed = false; }
void Time::Internal::Reset() { clock = Clock{}; }

}  // namespace engine
