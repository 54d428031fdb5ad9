/*
 * Keeps a list of callbacks and runs them in registration order.
 */
#include "engine/core/reset.h"

#include <vector>

namespace engine {

namespace {
std::vector<std::function<void()>>& Hooks() {
    // Built on first use, so static hooks in other files can register during start-up.
    static std::vector<std::function<void()>> hooks;
    return hooks;
}
}  // namespace

void RegisterReset(std::function<void()> fn) { Hooks().push_back(std::move(fn)); }

void ResetStatics() {
    for (auto& fn : Hooks()) fn();
}

}  // namespace engine
