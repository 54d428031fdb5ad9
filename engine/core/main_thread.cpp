#include "engine/core/main_thread.h"

#include <deque>
#include <exception>
#include <mutex>
#include <string>

#include "engine/core/reset.h"
#include "engine/log/log.h"

namespace engine::MainThread {

namespace {

struct Queue {
    std::mutex mutex;
    std::deque<std::function<void()>> work;
};

Queue& TheQueue() {
    static Queue queue;
    return queue;
}

thread_local bool draining = false;  // Drain belongs to the main thread; per thread keeps misuse race-free

const ResetHook resetQueue([] {
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(TheQueue().mutex);
        dropped.swap(TheQueue().work);
    }
    // Destroyed outside the lock: a captured object's destructor may post.
});

}  // namespace

void Post(std::function<void()> work) {
    if (!work) return;
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    q.work.push_back(std::move(work));
}

void Drain() {
    if (draining) return;
    Queue& q = TheQueue();
    std::unique_lock lock(q.mutex);
    if (q.work.empty()) return;  // most frames: no queue to build and free
    std::deque<std::function<void()>> batch;
    batch.swap(q.work);
    lock.unlock();
    draining = true;
    struct Done {
        ~Done() { draining = false; }
    } done;
    for (auto& work : batch) {
        try {
            work();
        } catch (const std::exception& e) {
            Log::Error(std::string("MainThread: posted work failed: ") + e.what());
        } catch (...) {
            Log::Error("MainThread: posted work failed with an unknown exception");
        }
    }
}

std::size_t Pending() {
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    return q.work.size();
}

}  // namespace engine::MainThread
