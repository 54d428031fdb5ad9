#pragma once
// Small timing toolkit: delayed callbacks run as timed routines of a component, a component that
// hides or removes its own object after a while, a routine starter and a progress wait.
#include <functional>
#include <memory>

#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"

namespace Tavo {

// Each call starts one routine on `owner`; it ends without calling anything when the owner's
// object is deactivated or destroyed first. Empty callbacks are skipped. A null owner throws
// std::invalid_argument.
namespace Delegate {

// Waits `time` seconds of real time (the time scale does not slow it), then calls back.
void Schedule(engine::Behaviour* owner, float time, std::function<void()> callback);
engine::Coroutine ISchedule(float t, std::function<void()> callback);

// As Schedule, in game time: frozen while the time scale is 0.
void ScheduleScaled(engine::Behaviour* owner, float time, std::function<void()> callback);
engine::Coroutine IScheduleScaled(float t, std::function<void()> callback);

// Tests `predicate` now and then once a frame while it holds; once it is false, calls `onQueue`,
// waits `t` seconds of game time and calls `callback`. The predicate is required: an empty one
// throws std::invalid_argument from QueueSchedule (and ends the unstarted form at its first test).
void QueueSchedule(engine::Behaviour* owner, float t, std::function<void()> callback, std::function<void()> onQueue,
                   std::function<bool()> predicate);
engine::Coroutine IQueueSchedule(float t, std::function<void()> callback, std::function<void()> onQueue,
                                 std::function<bool()> predicate);

}  // namespace Delegate

namespace Corountine {
// Starts the routine on the component; a null component throws std::invalid_argument.
engine::CoroutineHandle Invoke(engine::Coroutine enumerator, engine::Behaviour* behaviour);
}  // namespace Corountine

namespace YieldInstruction {

// A wait that reports its progress 0..1 over `duration` seconds of game time:
//   co_await Tavo::YieldInstruction::WhileLoop(0.5f, [&](float t) { bar = t; });
// The action sees the progress before each frame's step (0 first, never 1); a duration of 0 or
// less counts as 0.001 s. Copies share one progress; use a new instance for each wait.
class WhileLoop {
public:
    explicit WhileLoop(float duration, std::function<void(float)> action = {});

    // One step, as the routine runner asks once per frame.
    bool keepWaiting();
    float duration() const { return state_->duration; }
    float t() const { return state_->t; }

private:
    struct State {
        float duration;
        std::function<void(float)> action;
        float t = 0;
    };
    std::shared_ptr<State> state_;
};

engine::WaitWhile ToWait(const WhileLoop& loop);
inline auto operator co_await(const WhileLoop& loop) { return engine::operator co_await(ToWait(loop)); }

}  // namespace YieldInstruction

// Deactivates or destroys its own object `scheduler.time` seconds of real time after each enable.
class Scheduler : public engine::Behaviour {
public:
    enum class Event : int { Deactive = 0, Destroy = 1 };
    struct Data {
        float time = 0;
        Scheduler::Event Event = Scheduler::Event::Deactive;
        ENGINE_FIELDS(time, Event)
    };

    Data scheduler;
    ENGINE_FIELDS_WITH_BASE(engine::Behaviour, scheduler)

    void OnEnable() override;
    void HandleSchedulerEvent();
};

}  // namespace Tavo
