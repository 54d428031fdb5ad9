/*
 * Runs delayed work as coroutines on an owning component: the starters check their arguments, then
 * hand a timed routine to the owner. The progress wait keeps its state behind a shared pointer, so
 * copies advance together. The component at the end uses the real-time delay to hide or destroy
 * its own object.
 */
#include "framework/timing.h"

#include <limits>
#include <stdexcept>
#include <utility>

#include "engine/core/time.h"
#include "framework/helpers.h"

namespace Tavo {

namespace {
// Returns the owner so that a caller can check it and start the routine in one expression.
engine::Behaviour* RequireOwner(engine::Behaviour* owner, const char* what) {
    if (!owner) throw std::invalid_argument(std::string(what) + ": the owning component is required");
    return owner;
}
}  // namespace

namespace Delegate {

// The callback is taken by value so that it lives in the coroutine frame across the wait; a
// reference could dangle by then.
engine::Coroutine ISchedule(float t, std::function<void()> callback) {
    co_await engine::WaitForSecondsRealtime{t};
    if (callback) callback();
}

engine::Coroutine IScheduleScaled(float t, std::function<void()> callback) {
    co_await engine::WaitForSeconds{t};
    if (callback) callback();
}

engine::Coroutine IQueueSchedule(float t, std::function<void()> callback, std::function<void()> onQueue,
                                 std::function<bool()> predicate) {
    if (!predicate) throw std::invalid_argument("QueueSchedule: the predicate is required");
    while (predicate()) co_await engine::NextFrame{};
    if (onQueue) onQueue();
    co_await engine::WaitForSeconds{t};
    if (callback) callback();
}

void Schedule(engine::Behaviour* owner, float time, std::function<void()> callback) {
    RequireOwner(owner, "Schedule")->StartCoroutine(ISchedule(time, std::move(callback)));
}

void ScheduleScaled(engine::Behaviour* owner, float time, std::function<void()> callback) {
    RequireOwner(owner, "ScheduleScaled")->StartCoroutine(IScheduleScaled(time, std::move(callback)));
}

void QueueSchedule(engine::Behaviour* owner, float t, std::function<void()> callback, std::function<void()> onQueue,
                   std::function<bool()> predicate) {
    RequireOwner(owner, "QueueSchedule");
    // Thrown here rather than inside the routine, where the runner would only log it.
    if (!predicate) throw std::invalid_argument("QueueSchedule: the predicate is required");
    owner->StartCoroutine(IQueueSchedule(t, std::move(callback), std::move(onQueue), std::move(predicate)));
}

}  // namespace Delegate

namespace Corountine {
engine::CoroutineHandle Invoke(engine::Coroutine enumerator, engine::Behaviour* behaviour) {
    return RequireOwner(behaviour, "Invoke")->StartCoroutine(std::move(enumerator));
}
}  // namespace Corountine

namespace YieldInstruction {

WhileLoop::WhileLoop(float duration, std::function<void(float)> action)
    : state_(std::make_shared<State>(State{duration, std::move(action)})) {}

bool WhileLoop::keepWaiting() {
    // The action runs before the step. With a duration of 1 and frames of 0.25 s it sees 0, 0.25,
    // 0.5 and 0.75, and that fourth call returns false.
    State& s = *state_;
    if (s.action) s.action(s.t);
    // The lower bound keeps the division below finite for a zero duration and stops a negative one
    // from running progress backwards.
    const float d = Float::clamp(s.duration, 0.001f, std::numeric_limits<float>::max());
    s.t += engine::Time::deltaTime() / d;
    return s.t < 1;
}

engine::WaitWhile ToWait(const WhileLoop& loop) {
    WhileLoop copy = loop;  // shares the progress
    return engine::WaitWhile{[copy]() mutable { return copy.keepWaiting(); }};
}

}  // namespace YieldInstruction

void Scheduler::OnEnable() {
    // The lambda holds a raw this, which relies on the routine ending when this object is
    // deactivated or destroyed.
    Delegate::Schedule(this, scheduler.time, [this] { HandleSchedulerEvent(); });
}

void Scheduler::HandleSchedulerEvent() {
    switch (scheduler.Event) {
        case Event::Destroy:
            engine::Destroy(gameObject());
            break;
        case Event::Deactive:
            gameObject()->SetActive(false);
            break;
        // Any other stored value leaves the object as it is.
        default:
            break;
    }
}

}  // namespace Tavo
