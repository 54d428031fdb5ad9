#include "services/analytics_init.h"

#include "engine/sdk/ads.h"
#include "engine/sdk/analytics.h"

void AnalyticsInit::Awake() {
    // One continuation for every instance; it runs on the pool thread and touches no game state.
    static const std::function<void(engine::DependencyStatus)> enable = [](engine::DependencyStatus) {
        engine::Analytics::SetAnalyticsCollectionEnabled(true);
    };
    engine::Analytics::CheckAndFixDependenciesAsync(enable);
}

void AdNetworkInit::Awake() { engine::AdNetworkSdk::Initialize(); }
