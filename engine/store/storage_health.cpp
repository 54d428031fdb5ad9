/*
 * Keeps one process-wide flag that the first reported storage failure raises and a world reset
 * lowers.
 */
#include "engine/store/storage_health.h"

#include <atomic>
#include <string>

#include "engine/core/reset.h"
#include "engine/log/log.h"

namespace engine::StorageHealth {

namespace {
std::atomic<bool> failed{false};
const ResetHook reset([] { failed = false; });
}  // namespace

void ReportFailure(std::string_view what) {
    // Sets and tests in one step, so of several threads failing at once just one logs.
    if (failed.exchange(true)) return;
    Log::Error("Progress could not be stored: " + std::string(what) +
               ". The game goes on, but what changes from now on may be lost when it ends.");
}

bool Failed() { return failed.load(); }

}  // namespace engine::StorageHealth
