#include "engine/math/random.h"

#include "engine/core/reset.h"

namespace engine {

namespace {
constexpr uint32_t Rotl(uint32_t v, int k) { return (v << k) | (v >> (32 - k)); }
}  // namespace

void Rng::Seed(uint32_t seed) {
    // Each word from the previous by the Mersenne Twister's seeding step; the +1 means the state can
    // never be all zero, which xoshiro cannot leave.
    s_[0] = seed;
    for (int i = 1; i < 4; ++i) s_[i] = s_[i - 1] * 1812433253u + 1u;
}

void Rng::SetState(const State& st) {
    if ((st.s[0] | st.s[1] | st.s[2] | st.s[3]) == 0) {
        Seed(0);
        return;
    }
    for (int i = 0; i < 4; ++i) s_[i] = st.s[i];
}

uint32_t Rng::NextUInt() {
    // xoshiro128**
    const uint32_t result = Rotl(s_[1] * 5u, 7) * 9u;
    const uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

uint32_t Rng::Below(uint32_t span) {
    // Lemire's multiply-and-reject: unbiased, and usually one draw.
    uint64_t m = static_cast<uint64_t>(NextUInt()) * span;
    auto low = static_cast<uint32_t>(m);
    if (low < span) {
        const uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = static_cast<uint64_t>(NextUInt()) * span;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<uint32_t>(m >> 32);
}

int Rng::Range(int min, int max) {
    if (max <= min) return min;
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
    return static_cast<int>(static_cast<int64_t>(min) + Below(span));
}

float Rng::Range(float min, float max) { return FloatFromRaw(Below(kFloatSteps + 1u), min, max); }

float Rng::FloatFromRaw(uint32_t raw, float min, float max) {
    if (raw == 0) return min;
    if (raw >= kFloatSteps) return max;
    const float t = static_cast<float>(raw) / static_cast<float>(kFloatSteps);  // exact
    const float v = min * (1.0f - t) + max * t;
    // Rounding could step just outside the bounds; keep inside them.
    const float lo = min < max ? min : max;
    const float hi = min < max ? max : min;
    return v < lo ? lo : (v > hi ? hi : v);
}

namespace Random {

Rng& Generator() {
    static Rng rng(static_cast<uint32_t>(kDefaultSeed));
    return rng;
}

namespace {
const ResetHook resetHook([] { Generator().Seed(static_cast<uint32_t>(kDefaultSeed)); });
}  // namespace

void InitState(int seed) { Generator().Seed(static_cast<uint32_t>(seed)); }
int Range(int min, int max) { return Generator().Range(min, max); }
float Range(float min, float max) { return Generator().Range(min, max); }
float value() { return Generator().Value(); }

}  // namespace Random

}  // namespace engine
