#pragma once
// Fire-and-forget tasks: C++20 coroutines that belong to no component. A task runs inside the
// call that makes it up to its first wait, then goes on from the frame loop; hiding or
// destroying an object does not stop it (unlike a component's timed routine).
//
//   engine::task::Task Fade(engine::CanvasGroup* g) {
//       for (float t = 0; t < 1; t += engine::Time::deltaTime()) {
//           g->alpha = t;
//           co_await engine::task::NextFrame{engine::task::Timing::EndOfFrame};
//       }
//   }
//   Fade(group).Forget();
//
// An exception that leaves a task is logged and ends that task; it never reaches the caller.
// The world reset drops every task that is still waiting, without running it further.
#include <coroutine>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace engine::task {

// Points of a frame at which waiting tasks go on.
enum class Timing {
    Update,      // after the per-frame callbacks, routines and tweens
    EndOfFrame,  // after drawing and the end-of-frame routines
};

// Goes on at `timing` of the next frame.
struct NextFrame {
    Timing timing = Timing::Update;
};
// Goes on at the end of the current frame; at the end of the next one when the current frame's
// end-of-frame pass is already running.
struct EndOfFrame {};

namespace detail {
struct Shared {
    bool done = false;
    bool failed = false;
};
}  // namespace detail

class Task {
public:
    struct promise_type {
        std::shared_ptr<detail::Shared> shared = std::make_shared<detail::Shared>();

        promise_type();
        ~promise_type();
        Task get_return_object() { return Task(shared); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void return_void() { shared->done = true; }
        void unhandled_exception();
    };

    Task() = default;
    // True once the task has finished, by its end or by an exception.
    bool done() const { return !shared_ || shared_->done; }
    // True when an exception ended the task.
    bool failed() const { return shared_ && shared_->failed; }
    // Says the result is not wanted; the task goes on by itself either way.
    void Forget() const {}

private:
    explicit Task(std::shared_ptr<detail::Shared> s) : shared_(std::move(s)) {}
    std::shared_ptr<detail::Shared> shared_;
};

namespace detail {
void Queue(std::coroutine_handle<> h, Timing timing, std::int64_t afterFrame);
std::int64_t FrameFor(const NextFrame&);
std::int64_t FrameFor(const EndOfFrame&);

template <class W>
struct Awaiter {
    W w;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) {
        if constexpr (std::is_same_v<W, EndOfFrame>) Queue(h, Timing::EndOfFrame, FrameFor(w));
        else Queue(h, w.timing, FrameFor(w));
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::Awaiter<NextFrame> operator co_await(NextFrame w) { return {w}; }
inline detail::Awaiter<EndOfFrame> operator co_await(EndOfFrame w) { return {w}; }

// The frame loop's side (hooked in by RegisterEngineTypes).
class Scheduler {
public:
    static void Run(Timing timing);
    // Tasks waiting now.
    static std::size_t Pending();
};

}  // namespace engine::task
