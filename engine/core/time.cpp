#include "engine/core/time.h"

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
};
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
