/*
 * Runs dependency checks one at a time, in the order asked, on a single worker thread, while the
 * collection switch acts on the caller's thread. Both reach the backend through Backend(), which
 * picks the one set or else the in-memory recorder. The accessors read the recorder even while
 * another backend is set, so they then show nothing of that backend's calls. One mutex guards the
 * backend pointer and another the recorder's fields, as the worker and callers share both.
 */
#include "engine/sdk/analytics.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/core/reset.h"
#include "engine/log/log.h"

namespace engine {

namespace {

// One worker thread, started on first use and joined at exit.
class TaskPool {
public:
    ~TaskPool() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (worker_.joinable()) worker_.join();
    }
    // The worker starts while the lock is held, so its loop can't look at the queue before the
    // first task is in it.
    void Run(std::function<void()> task) {
        std::lock_guard lock(mutex_);
        if (!worker_.joinable()) worker_ = std::thread([this] { Loop(); });
        tasks_.push_back(std::move(task));
        ++pending_;
        wake_.notify_all();
    }
    // Waits on pending_, not on an empty queue, because a task leaves the queue before it runs.
    // Called from inside a task this would never return, as that task still counts as pending.
    void WaitIdle() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return pending_ == 0; });
    }

private:
    void Loop() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || !tasks_.empty(); });
            // Reached only on stop: tasks still queued run first, so the destructor's join waits
            // for them.
            if (tasks_.empty()) return;
            auto task = std::move(tasks_.front());
            tasks_.pop_front();
            // Unlocked while the task runs, so that it and other threads can call Run meanwhile.
            lock.unlock();
            task();
            lock.lock();
            if (--pending_ == 0) idle_.notify_all();
        }
    }
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::function<void()>> tasks_;
    int pending_ = 0;
    bool stop_ = false;
    std::thread worker_;
};

struct Recording final : AnalyticsBackend {
    std::mutex mutex;
    DependencyStatus status = DependencyStatus::Available;
    bool enabled = false;
    int checks = 0;
    std::vector<bool> calls;
    DependencyStatus CheckAndFixDependencies() override {
        std::lock_guard lock(mutex);
        ++checks;
        return status;
    }
    void SetAnalyticsCollectionEnabled(bool on) override {
        std::lock_guard lock(mutex);
        enabled = on;
        calls.push_back(on);
        Log::Info(on ? "Analytics: collection enabled" : "Analytics: collection disabled");
    }
};

Recording& Recorder() {
    static Recording r;
    return r;
}

std::mutex backendMutex;
AnalyticsBackend* backend = nullptr;

AnalyticsBackend& Backend() {
    // The lock covers the pointer read, not the call that follows, so a backend must stay alive
    // until calls on it have ended.
    std::lock_guard lock(backendMutex);
    return backend ? *backend : Recorder();
}

TaskPool& Pool() {
    static TaskPool pool;
    return pool;
}

// The wait comes before either lock, since a check in progress needs them to finish.
const ResetHook resetAnalytics([] {
    Pool().WaitIdle();  // no check of an earlier run may land in this one
    {
        std::lock_guard lock(backendMutex);
        backend = nullptr;
    }
    Recording& r = Recorder();
    std::lock_guard lock(r.mutex);
    r.status = DependencyStatus::Available;
    r.enabled = false;
    r.checks = 0;
    r.calls.clear();
});

}  // namespace

void Analytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) {
    Pool().Run([continuation = std::move(continuation)] {
        DependencyStatus status = DependencyStatus::UnavailableOther;
        try {
            // Looked up when the task runs: a backend set after the request but before its turn
            // gets the check.
            status = Backend().CheckAndFixDependencies();
        } catch (const std::exception& e) {
            Log::Error(std::string("Analytics: dependency check failed: ") + e.what());
        }
        if (!continuation) return;
        try {
            continuation(status);
        } catch (const std::exception& e) {
            Log::Error(std::string("Analytics: dependency continuation failed: ") + e.what());
        }
    });
}

void Analytics::SetAnalyticsCollectionEnabled(bool enabled) { Backend().SetAnalyticsCollectionEnabled(enabled); }

void Analytics::SetBackend(AnalyticsBackend* b) {
    std::lock_guard lock(backendMutex);
    backend = b;
}

void Analytics::SetRecordedDependencyStatus(DependencyStatus status) {
    std::lock_guard lock(Recorder().mutex);
    Recorder().status = status;
}

bool Analytics::CollectionEnabled() {
    std::lock_guard lock(Recorder().mutex);
    return Recorder().enabled;
}

int Analytics::DependencyChecks() {
    std::lock_guard lock(Recorder().mutex);
    return Recorder().checks;
}

std::vector<bool> Analytics::CollectionCalls() {
    std::lock_guard lock(Recorder().mutex);
    return Recorder().calls;
}

void Analytics::WaitIdle() { Pool().WaitIdle(); }

}  // namespace engine
