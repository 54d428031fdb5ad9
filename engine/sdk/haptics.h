#pragma once
#include <vector>

namespace engine {

enum class HapticImpact { Soft, Light, Medium, Heavy, Rigid };

// One-shot impact haptics. The desktop has no vibration motor: the default backend records
// each pulse, which is what tests and the headless player read.
class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    virtual void Impact(HapticImpact impact) = 0;
};

class Haptics {
public:
    static void Play(HapticImpact impact);
    // Null restores the recording backend.
    static void SetBackend(HapticsBackend* backend);
    static const std::vector<HapticImpact>& Recorded();
};

}  // namespace engine
