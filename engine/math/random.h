#pragma once
// The world's seeded random generator. Our own xorshift128, so a seed gives the same draws with every
// compiler and standard library (std::*_distribution differ between them).
#include <cstdint>

namespace engine {

class Rng {
public:
    // Largest raw value FloatFromRaw takes: float draws pick one of 2^24 + 1 evenly spaced points.
    static constexpr uint32_t kFloatSteps = 1u << 24;

    explicit Rng(uint32_t seed) { Seed(seed); }
    void Seed(uint32_t seed);

    // Next raw 32-bit output.
    uint32_t NextUInt();
    // Uniform in [min, max): excludes max; returns min when max <= min. Unbiased over the whole
    // int range (a span up to 2^32 - 1 works).
    int Range(int min, int max);
    // Uniform in [min, max], BOTH ends included (also when max < min: then in [max, min]).
    float Range(float min, float max);
    // Uniform in [0, 1], both ends included.
    float Value() { return Range(0.0f, 1.0f); }

    // Maps raw in [0, kFloatSteps] to [min, max]: raw 0 gives exactly min, kFloatSteps exactly max.
    // Larger raw values are clamped to kFloatSteps.
    static float FloatFromRaw(uint32_t raw, float min, float max);

    struct State {
        uint32_t s[4];
    };
    State GetState() const { return {{s_[0], s_[1], s_[2], s_[3]}}; }
    // An all-zero state would stick at zero forever; it is replaced as Seed(0) would.
    void SetState(const State& st);

private:
    // Uniform in [0, span) for span >= 1, without modulo bias.
    uint32_t Below(uint32_t span);
    uint32_t s_[4] = {};
};

// Facade over the one process-wide generator. ResetStatics() puts it back to kDefaultSeed.
namespace Random {
inline constexpr int kDefaultSeed = 0x5EED;
void InitState(int seed);
int Range(int min, int max);
float Range(float min, float max);
float value();
Rng& Generator();
}  // namespace Random

}  // namespace engine
