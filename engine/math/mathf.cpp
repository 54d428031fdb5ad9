/*
 * Rounds, converts, wraps and interpolates 32-bit floats. Float-to-integer conversions widen to
 * double, round there if needed, and end in one of the two Saturate helpers, which test the limits
 * before the cast because an out-of-range cast is undefined. The angle functions use Repeat to
 * bring a difference into one turn, then take the shorter way round.
 */
#include "engine/math/mathf.h"

#include <algorithm>
#include <climits>

namespace engine::Mathf {

namespace {
// Every float is exact as a double, so f - floor(f) below is exact and the tie test is reliable.
double RoundHalfEven(double d) {
    const double fl = std::floor(d);
    const double diff = d - fl;
    if (diff > 0.5) return fl + 1.0;
    if (diff < 0.5) return fl;
    // A tie goes to the even neighbour: -2.5 has floor -3, which is odd, so the result is -2.
    return std::fmod(fl, 2.0) == 0.0 ? fl : fl + 1.0;
}

int SaturateToInt(double d) {
    if (std::isnan(d)) return INT_MIN;
    if (d >= 2147483647.0) return INT_MAX;
    if (d <= -2147483648.0) return INT_MIN;
    return static_cast<int>(d);
}

std::int64_t SaturateToInt64(double d) {
    constexpr double kTwo63 = 9223372036854775808.0;  // the first double past INT64_MAX
    if (std::isnan(d) || d < -kTwo63) return INT64_MIN;
    if (d >= kTwo63) return INT64_MAX;
    return static_cast<std::int64_t>(d);
}
}  // namespace

float Round(float f) {
    if (!std::isfinite(f)) return f;
    return static_cast<float>(RoundHalfEven(f));
}

int RoundToInt(float f) { return std::isfinite(f) ? SaturateToInt(RoundHalfEven(f)) : SaturateToInt(f); }
int FloorToInt(float f) { return SaturateToInt(std::floor(static_cast<double>(f))); }
int CeilToInt(float f) { return SaturateToInt(std::ceil(static_cast<double>(f))); }
int TruncateToInt(float f) { return SaturateToInt(static_cast<double>(f)); }
std::int64_t RoundToInt64(float f) { return std::isfinite(f) ? SaturateToInt64(RoundHalfEven(f)) : SaturateToInt64(f); }
std::int64_t CeilToInt64(float f) { return SaturateToInt64(std::ceil(static_cast<double>(f))); }

int ClampToInt(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX)); }

std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t r = 0;
    if (!__builtin_add_overflow(a, b, &r)) return r;
    // Addition overflows only when both operands have the same sign, so b alone tells which end
    // was passed.
    return b > 0 ? INT64_MAX : INT64_MIN;
}

std::int64_t SaturatingMul(std::int64_t a, std::int64_t b) {
    std::int64_t r = 0;
    if (!__builtin_mul_overflow(a, b, &r)) return r;
    return (a < 0) == (b < 0) ? INT64_MAX : INT64_MIN;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

bool Approximately(float a, float b) {
    // The comparison is strict, so without the absolute floor two zeros would not count as equal.
    return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

// For t = -30 and length 360 the floor is -1, giving 330. The clamp catches results that rounding
// pushes just outside the range.
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // From 350 to 10, -340 wraps to 20; from 10 to 350, 340 becomes -20.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float LerpAngle(float a, float b, float t) {
    float delta = Repeat(b - a, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return a + delta * Clamp01(t);
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    // The goal is current + delta, not target, so the step goes the short way and may leave
    // 0..360.
    return MoveTowards(current, current + delta, maxDelta);
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

}  // namespace engine::Mathf
