#pragma once
#include <string_view>

namespace engine {

// Whether the player's progress reached the disk. The preference store and the save files
// report every write that failed; the game keeps playing on what it holds in memory, so the
// first report of a run logs one clear error and later ones only keep the flag up. Thread-safe:
// save files are written on worker threads.
namespace StorageHealth {

// `what` names the store and the reason, e.g. "the preferences in '/x/prefs.db': disk is full".
void ReportFailure(std::string_view what);
// True once anything failed to be stored in this run (until the next world reset).
bool Failed();

}  // namespace StorageHealth

}  // namespace engine
