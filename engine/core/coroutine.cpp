/*
 * Runs coroutines as timed routines, resumed by passes over one shared list. Start runs a
 * coroutine to its first wait, whose awaiter records a Wait in the RoutineState; each Pass then
 * resumes the routines whose wait Due finds met in that phase. Awaiting another Coroutine moves
 * current to the child, and FinalAwaiter moves it back to the parent, so one state follows the
 * whole chain. A routine that is executing is only marked when stopped, and Resume destroys its
 * frame once control is back. The list has no lock.
 */
#include "engine/core/coroutine.h"

#include <algorithm>
#include <string>

#include "engine/core/reset.h"
#include "engine/core/time.h"
#include "engine/log/log.h"

namespace engine {

namespace {
std::vector<std::shared_ptr<RoutineState>>& List() {
    static std::vector<std::shared_ptr<RoutineState>> list;
    return list;
}
const ResetHook reset([] { Routines::Clear(); });

// Waits shorter than this are treated as met, so 0.2 s on 1/60 s frames lands on frame 12, not 13.
constexpr double kTimeTolerance = 1e-5;

void Finish(RoutineState& s) {
    // Set before the frame is destroyed, because destructors run by the next line may call Stop on
    // this same routine, which then returns at once.
    s.done = true;
    s.root = Coroutine{};
    s.current = {};
}

void Resume(RoutineState& s) {
    // Cleared before the resume, not after: the coroutine records its next wait while it runs, and
    // a later clear would wipe it.
    s.wait = Wait{};
    s.running = true;
    // Continues the innermost coroutine of the chain, which need not be root.
    s.current.resume();
    s.running = false;
    // A stop requested from inside the routine takes effect here, when its frame is no longer
    // executing and can be destroyed.
    if (s.stopped || s.done) Finish(s);
}

// The clocks a pass compares waits with; they stand still while the pass runs.
struct PassClock {
    std::int64_t frame = Time::frameCount();
    double time = Time::timeAsDouble();
    double realtime = Time::realtimeSinceStartupAsDouble();
};

bool Due(const RoutineState& s, Routines::Phase phase, const PassClock& clock) {
    const Wait& w = s.wait;
    switch (phase) {
        case Routines::Phase::EndOfFrame:
            return w.kind == WaitKind::EndOfFrame;
        case Routines::Phase::FixedUpdate:
            return w.kind == WaitKind::FixedUpdate;
        case Routines::Phase::Update:
            break;
    }
    // Update waits last at least one frame: a wait of 0 seconds begun in frame 10 is met in frame
    // 11 at the earliest. End-of-frame and fixed-update waits returned above and can be met in the
    // same frame.
    if (clock.frame <= w.frame) return false;
    switch (w.kind) {
        case WaitKind::NextFrame:
            return true;
        case WaitKind::GameTime:
            return clock.time + kTimeTolerance >= w.until;
        case WaitKind::RealTime:
            return clock.realtime + kTimeTolerance >= w.until;
        case WaitKind::Until:
            // An empty predicate never satisfies Until, but counts as met for While below.
            return w.predicate && w.predicate();
        case WaitKind::While:
            return !w.predicate || !w.predicate();
        case WaitKind::Routine:
            // A stopped routine counts as over just like a finished one, so whoever waits for it
            // does not hang.
            return !w.other || w.other->done || w.other->stopped;
        default:
            return false;
    }
}
}  // namespace

Coroutine& Coroutine::operator=(Coroutine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        // Emptying the source leaves one owner, so the frame is destroyed once.
        handle_ = std::exchange(o.handle_, {});
    }
    return *this;
}

Coroutine::~Coroutine() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Coroutine::await_suspend(Handle awaiting) {
    auto& p = handle_.promise();
    // The child shares its parent's routine, so its own waits land in the same state. Returning
    // its handle starts it at once, without waiting for a pass.
    p.routine = awaiting.promise().routine;
    p.parent = awaiting;
    if (p.routine) p.routine->current = handle_;
    return handle_;
}

std::coroutine_handle<> Coroutine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    auto& p = h.promise();
    RoutineState* r = p.routine;
    // The parent goes on within the same resume. After an exception in the child, done is already
    // set, so the parent is not continued and the whole routine ends.
    if (p.parent && r && !r->done) {
        r->current = p.parent;
        return p.parent;
    }
    if (r) r->done = true;
    // Nothing is left to continue, so control returns to Resume, which sees done and frees the
    // frame.
    return std::noop_coroutine();
}

void Coroutine::promise_type::unhandled_exception() {
    // As with any callback: the exception ends this routine, is logged, and the game goes on.
    try {
        // Rethrows the current exception just to sort it by type.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Exception in a timed routine: ") + e.what());
    } catch (...) {
        Log::Error("Exception in a timed routine");
    }
    if (routine) routine->done = true;
}

// False as soon as a stop is requested, even if the routine is still executing up to its next
// wait.
bool CoroutineHandle::running() const { return state_ && !state_->done && !state_->stopped; }

namespace detail {
namespace {
Wait MakeWait(WaitKind kind) {
    Wait w;
    w.kind = kind;
    return w;
}
}  // namespace

void BeginWait(Coroutine::Handle h, Wait w) {
    RoutineState* r = h.promise().routine;
    if (!r) return;
    // Due compares against this frame number to hold Update waits back until a later frame.
    w.frame = Time::frameCount();
    r->current = h;
    r->wait = std::move(w);
}

template <>
void WaitAwaiter<NextFrame>::await_suspend(Coroutine::Handle h) {
    BeginWait(h, MakeWait(WaitKind::NextFrame));
}
template <>
void WaitAwaiter<WaitForSeconds>::await_suspend(Coroutine::Handle h) {
    Wait x = MakeWait(WaitKind::GameTime);
    // The deadline is fixed when the wait begins: 0.2 seconds from time 3.0 is due at 3.2, however
    // many passes come between.
    x.until = Time::timeAsDouble() + w.seconds;
    BeginWait(h, std::move(x));
}
template <>
void WaitAwaiter<WaitForSecondsRealtime>::await_suspend(Coroutine::Handle h) {
    Wait x = MakeWait(WaitKind::RealTime);
    x.until = Time::realtimeSinceStartupAsDouble() + w.seconds;
    BeginWait(h, std::move(x));
}
template <>
void WaitAwaiter<WaitUntil>::await_suspend(Coroutine::Handle h) {
    Wait x = MakeWait(WaitKind::Until);
    x.predicate = std::move(w.predicate);
    BeginWait(h, std::move(x));
}
template <>
void WaitAwaiter<WaitWhile>::await_suspend(Coroutine::Handle h) {
    Wait x = MakeWait(WaitKind::While);
    x.predicate = std::move(w.predicate);
    BeginWait(h, std::move(x));
}
template <>
void WaitAwaiter<WaitForEndOfFrame>::await_suspend(Coroutine::Handle h) {
    BeginWait(h, MakeWait(WaitKind::EndOfFrame));
}
template <>
void WaitAwaiter<WaitForFixedUpdate>::await_suspend(Coroutine::Handle h) {
    BeginWait(h, MakeWait(WaitKind::FixedUpdate));
}
template <>
void WaitAwaiter<CoroutineHandle>::await_suspend(Coroutine::Handle h) {
    Wait x = MakeWait(WaitKind::Routine);
    x.other = w.state();
    BeginWait(h, std::move(x));
}
}  // namespace detail

detail::WaitAwaiter<NextFrame> operator co_await(NextFrame w) { return {w}; }
detail::WaitAwaiter<WaitForSeconds> operator co_await(WaitForSeconds w) { return {w}; }
detail::WaitAwaiter<WaitForSecondsRealtime> operator co_await(WaitForSecondsRealtime w) { return {w}; }
detail::WaitAwaiter<WaitUntil> operator co_await(WaitUntil w) { return {std::move(w)}; }
detail::WaitAwaiter<WaitWhile> operator co_await(WaitWhile w) { return {std::move(w)}; }
detail::WaitAwaiter<WaitForEndOfFrame> operator co_await(WaitForEndOfFrame w) { return {w}; }
detail::WaitAwaiter<WaitForFixedUpdate> operator co_await(WaitForFixedUpdate w) { return {w}; }
detail::WaitAwaiter<CoroutineHandle> operator co_await(CoroutineHandle w) { return {std::move(w)}; }

std::shared_ptr<RoutineState> Routines::Start(Behaviour* owner, Coroutine c) {
    if (!c.valid()) return nullptr;
    auto s = std::make_shared<RoutineState>();
    s->owner = owner;
    s->current = c.handle();
    // Must be set before Resume below, or BeginWait would find no routine and drop the first wait.
    c.handle().promise().routine = s.get();
    s->root = std::move(c);
    // Listed before it runs, so that a StopAll or Clear called from its first stretch reaches it.
    List().push_back(s);
    // A routine runs up to its first wait inside the starting call.
    Resume(*s);
    return s;
}

void Routines::Stop(const std::shared_ptr<RoutineState>& s) {
    if (!s || s->done) return;
    s->stopped = true;
    // Destroying a frame that is executing is not allowed, so a routine that stops itself runs on
    // to its next wait or its end, and Resume finishes it.
    if (!s->running) Finish(*s);
}

void Routines::StopAll(const Behaviour* owner) {
    // Copy: finishing a routine runs destructors that may start or stop others.
    auto list = List();
    for (auto& s : list)
        if (s->owner == owner) Stop(s);
}

void Routines::Pass(Phase phase) {
    auto& list = List();
    const PassClock clock;
    // Routines appended during the pass land past n and wait for the next one: with three listed,
    // a fourth started by the second is not looked at. The size test covers a Clear made by a
    // resumed routine.
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n && i < list.size(); ++i) {
        const RoutineState& s = *list[i];
        if (s.done || s.stopped || s.running || !Due(s, phase, clock)) continue;
        // Held while it runs: what it calls may clear the list.
        std::shared_ptr<RoutineState> resumed = list[i];
        Resume(*resumed);
    }
    // Erasing only after the loop keeps its indexes valid. A stopped routine still executing
    // further up the stack stays listed until a later pass.
    std::erase_if(list, [](const auto& s) { return (s->done || s->stopped) && !s->running; });
}

// Includes routines already finished or stopped that no pass has removed yet.
std::size_t Routines::Count() { return List().size(); }

void Routines::Clear() {
    // The shared list is emptied first, so destructors run by Finish can start routines without
    // disturbing this loop; those new ones stay listed.
    auto list = std::move(List());
    List().clear();
    for (auto& s : list) {
        s->stopped = true;
        if (!s->running) Finish(*s);
    }
}

}  // namespace engine
