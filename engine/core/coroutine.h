#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Behaviour;
struct RoutineState;

// Awaitables of a timed routine. Every wait lasts at least until the next frame's routine pass,
// except WaitForEndOfFrame, which resumes at the end of the current frame.
struct NextFrame {};
struct WaitForSeconds {  // game time: stands still while timeScale is 0
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct WaitUntil {
    std::function<bool()> predicate;
};
struct WaitWhile {
    std::function<bool()> predicate;
};
struct WaitForEndOfFrame {};
struct WaitForFixedUpdate {};

enum class WaitKind { None, NextFrame, GameTime, RealTime, Until, While, EndOfFrame, FixedUpdate, Routine };

struct Wait {
    WaitKind kind = WaitKind::None;
    std::int64_t frame = 0;  // frame on which the wait began
    double until = 0;        // target clock value for the timed waits
    std::function<bool()> predicate;
    std::shared_ptr<RoutineState> other;  // for waiting on another started routine
};

// The return type of a routine function: `Coroutine Run() { co_await WaitForSeconds{1}; }`.
// It does nothing until started with Behaviour::StartCoroutine, or awaited by another routine.
class Coroutine {
public:
    struct promise_type {
        RoutineState* routine = nullptr;
        std::coroutine_handle<promise_type> parent;

        Coroutine get_return_object() { return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        template <class A>
        A&& await_transform(A&& a) {
            return std::forward<A>(a);
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Coroutine() = default;
    explicit Coroutine(Handle h) : handle_(h) {}
    Coroutine(Coroutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept;
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine();

    Handle handle() const { return handle_; }
    bool valid() const { return static_cast<bool>(handle_); }

    // Awaiting a routine runs it at once, inside the awaiting one, until it ends.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle awaiting);
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

// A started routine; what StartCoroutine returns. It can be stopped or awaited.
class CoroutineHandle {
public:
    CoroutineHandle() = default;
    explicit CoroutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool running() const;
    const std::shared_ptr<RoutineState>& state() const { return state_; }
    explicit operator bool() const { return static_cast<bool>(state_); }

private:
    std::shared_ptr<RoutineState> state_;
};

struct RoutineState {
    Coroutine root;
    Coroutine::Handle current;
    Behaviour* owner = nullptr;
    std::weak_ptr<const void> ownerToken;
    Wait wait;
    bool running = false;  // inside resume(); a stop then waits for the next suspension
    bool stopped = false;
    bool done = false;
};

// Awaiters of the wait types.
namespace detail {
void BeginWait(Coroutine::Handle h, Wait w);
template <class W>
struct WaitAwaiter {
    W w;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h);
    void await_resume() const noexcept {}
};
}  // namespace detail

detail::WaitAwaiter<NextFrame> operator co_await(NextFrame w);
detail::WaitAwaiter<WaitForSeconds> operator co_await(WaitForSeconds w);
detail::WaitAwaiter<WaitForSecondsRealtime> operator co_await(WaitForSecondsRealtime w);
detail::WaitAwaiter<WaitUntil> operator co_await(WaitUntil w);
detail::WaitAwaiter<WaitWhile> operator co_await(WaitWhile w);
detail::WaitAwaiter<WaitForEndOfFrame> operator co_await(WaitForEndOfFrame w);
detail::WaitAwaiter<WaitForFixedUpdate> operator co_await(WaitForFixedUpdate w);
detail::WaitAwaiter<CoroutineHandle> operator co_await(CoroutineHandle w);

// The routine scheduler of the world.
class Routines {
public:
    static std::shared_ptr<RoutineState> Start(Behaviour* owner, Coroutine c);
    static void Stop(const std::shared_ptr<RoutineState>& s);
    static void StopAll(const Behaviour* owner);
    // One pass over the routines whose wait is over for the given phase.
    enum class Phase { Update, EndOfFrame, FixedUpdate };
    static void Pass(Phase phase);
    static std::size_t Count();
    static void Clear();
};

}  // namespace engine
