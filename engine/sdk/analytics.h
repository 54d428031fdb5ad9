#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableInvalid, UnavailableMissing, UnavailablePermission, UnavailableUpdating, UnavailableUpdaterequired, UnavailableOther };

// The analytics SDK. The desktop has no analytics service: the default backend records what it
// is asked, and its dependency check reports a configurable status.
class AnalyticsBackend {
public:
    virtual ~AnalyticsBackend() = default;
    // Runs on a worker thread of the task pool.
    virtual DependencyStatus CheckAndFixDependencies() = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
};

class Analytics {
public:
    // Runs the backend's check on a pool thread, then the continuation there with its status.
    // The continuation runs even when the check throws (with UnavailableOther).
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation);
    // Thread-safe.
    static void SetAnalyticsCollectionEnabled(bool enabled);

    // Null restores the recording backend.
    static void SetBackend(AnalyticsBackend* backend);
    // The recording backend: what the next check reports, and what was asked of it.
    static void SetRecordedDependencyStatus(DependencyStatus status);
    static bool CollectionEnabled();
    static int DependencyChecks();
    static std::vector<bool> CollectionCalls();
    // Waits until every check started so far has run its continuation (tests, shutdown).
    static void WaitIdle();
};

}  // namespace engine
