#pragma once
// Scalar helpers with the semantics of the common game engines. Everything works on 32-bit floats:
// the fights must repeat bit for bit, so nothing here silently widens to double.
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine::Mathf {

inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI * 2.0f / 360.0f;
inline constexpr float Rad2Deg = 1.0f / Deg2Rad;
// The smallest positive float (denormal), as the usual engines define it.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

inline float Abs(float f) { return std::fabs(f); }
inline int Abs(int v) { return v < 0 ? -v : v; }
inline constexpr float Min(float a, float b) { return a < b ? a : b; }
inline constexpr int Min(int a, int b) { return a < b ? a : b; }
inline constexpr float Max(float a, float b) { return a > b ? a : b; }
inline constexpr int Max(int a, int b) { return a > b ? a : b; }
// 0 counts as positive.
inline constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
inline float Sqrt(float f) { return std::sqrt(f); }
inline float Pow(float f, float p) { return std::pow(f, p); }
inline float Exp(float f) { return std::exp(f); }
inline float Log(float f) { return std::log(f); }
inline float Log(float f, float base) { return std::log(f) / std::log(base); }
inline float Log10(float f) { return std::log10(f); }
inline float Sin(float f) { return std::sin(f); }
inline float Cos(float f) { return std::cos(f); }
inline float Tan(float f) { return std::tan(f); }
inline float Asin(float f) { return std::asin(f); }
inline float Acos(float f) { return std::acos(f); }
inline float Atan(float f) { return std::atan(f); }
inline float Atan2(float y, float x) { return std::atan2(y, x); }
inline float Floor(float f) { return std::floor(f); }
inline float Ceil(float f) { return std::ceil(f); }

// Nearest whole number, halves to the even neighbour (0.5 -> 0, 1.5 -> 2, -2.5 -> -2).
// Written out rather than relying on the floating-point environment's rounding mode.
float Round(float f);

// Float to int conversions. Out-of-range values saturate and NaN gives INT_MIN instead of being
// undefined behaviour.
int RoundToInt(float f);  // halves to even
int FloorToInt(float f);
int CeilToInt(float f);
int TruncateToInt(float f);  // toward zero, as a cast would, but saturating
// The same into 64 bits (money), saturating at the 64-bit range; NaN gives INT64_MIN.
std::int64_t RoundToInt64(float f);  // halves to even
std::int64_t CeilToInt64(float f);

// A 64-bit whole number held to the int range.
int ClampToInt(std::int64_t v);
// Integer arithmetic that stays at the largest or smallest 64-bit value instead of overflowing.
std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b);
std::int64_t SaturatingMul(std::int64_t a, std::int64_t b);

inline constexpr float Clamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
}
inline constexpr int Clamp(int value, int min, int max) {
    return value < min ? min : (value > max ? max : value);
}
inline constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

inline constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// Where value lies between a and b as 0..1 (clamped); 0 when a == b.
inline constexpr float InverseLerp(float a, float b, float value) {
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}
float MoveTowards(float current, float target, float maxDelta);
// Equal within a relative tolerance of 1e-6 (with a tiny absolute floor near zero).
bool Approximately(float a, float b);
// t wrapped into [0, length].
float Repeat(float t, float length);
// t bounced back and forth between 0 and length.
float PingPong(float t, float length);
// Shortest signed difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);
float MoveTowardsAngle(float current, float target, float maxDelta);
// Hermite interpolation between from and to, t clamped to 0..1.
float SmoothStep(float from, float to, float t);

}  // namespace engine::Mathf
