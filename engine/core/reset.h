#pragma once
#include <functional>

namespace engine {

// Every static that lives for a run (singletons, the signal hub, game parameters, loaded
// settings) registers a function that puts it back to its start value. ResetStatics() runs
// them all, so a test or a restarted run never sees what an earlier one left behind.
void RegisterReset(std::function<void()> fn);
void ResetStatics();

struct ResetHook {
    explicit ResetHook(std::function<void()> fn) { RegisterReset(std::move(fn)); }
};

}  // namespace engine
