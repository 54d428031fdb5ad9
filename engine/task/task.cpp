#include "engine/task/task.h"

#include <exception>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/reset.h"
#include "engine/core/time.h"
#include "engine/log/log.h"

namespace engine::task {

namespace {

struct Entry {
    std::coroutine_handle<> handle;
    Timing timing;
    std::int64_t afterFrame;  // goes on in the first pass of a later frame
};

struct State {
    std::vector<Entry> queue;
    std::unordered_set<void*> live;  // every task frame not yet finished
    bool inEndOfFrame = false;
};

State& S() {
    static State s;
    static const ResetHook reset([] {
        // Frames still waiting are dropped unrun; copy first, since each one leaves `live` as it goes.
        s.queue.clear();
        const std::vector<void*> frames(s.live.begin(), s.live.end());
        for (void* f : frames) std::coroutine_handle<>::from_address(f).destroy();
        s.live.clear();
        s.inEndOfFrame = false;
    });
    return s;
}

}  // namespace

Task::promise_type::promise_type() {
    S().live.insert(std::coroutine_handle<promise_type>::from_promise(*this).address());
}

Task::promise_type::~promise_type() {
    S().live.erase(std::coroutine_handle<promise_type>::from_promise(*this).address());
}

void Task::promise_type::unhandled_exception() {
    shared->done = true;
    shared->failed = true;
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Task ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Task ended by an exception");
    }
}

namespace detail {

void Queue(std::coroutine_handle<> h, Timing timing, std::int64_t afterFrame) {
    S().queue.push_back({h, timing, afterFrame});
}

std::int64_t FrameFor(const NextFrame&) { return Time::frameCount(); }

std::int64_t FrameFor(const EndOfFrame&) {
    return S().inEndOfFrame ? Time::frameCount() : Time::frameCount() - 1;
}

}  // namespace detail

void Scheduler::Run(Timing timing) {
    State& s = S();
    const std::int64_t frame = Time::frameCount();
    const bool wasInEnd = s.inEndOfFrame;
    if (timing == Timing::EndOfFrame) s.inEndOfFrame = true;
    std::vector<Entry> due;
    std::vector<Entry> keep;
    for (Entry& e : s.queue) (e.timing == timing && frame > e.afterFrame ? due : keep).push_back(e);
    s.queue = std::move(keep);
    // A task resumed here may queue itself again; it lands in s.queue for a later pass.
    for (Entry& e : due) e.handle.resume();
    s.inEndOfFrame = wasInEnd;
}

std::size_t Scheduler::Pending() { return S().queue.size(); }

}  // namespace engine::task
