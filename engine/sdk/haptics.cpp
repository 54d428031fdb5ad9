/*
 * Pulses go into one list whether or not a backend is set, then on to the backend; the reset hook
 * empties the list.
 */
#include "engine/sdk/haptics.h"

#include "engine/core/reset.h"

namespace engine {

namespace {
std::vector<HapticImpact> recorded;
HapticsBackend* backend = nullptr;
const ResetHook reset([] { recorded.clear(); });
}  // namespace

void Haptics::Play(HapticImpact impact) {
    recorded.push_back(impact);
    if (backend) backend->Impact(impact);
}

void Haptics::SetBackend(HapticsBackend* b) { backend = b; }
const std::vector<HapticImpact>& Haptics::Recorded() { return recorded; }

}  // namespace engine
