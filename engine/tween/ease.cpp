/*
 * Turns normalised time into eased progress with a closed formula per curve, keeping no state
 * between calls. Most in-out curves double the time and join a half-size ease-in to a half-size
 * ease-out at 0.5. The elastic curves read both `a` and `p`, the back curves read `a` alone, and
 * the others ignore them.
 */
#include "engine/tween/ease.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace engine::EaseCurve {

namespace {
constexpr float kPi = Mathf::PI;
constexpr float kHalfPi = Mathf::PI * 0.5f;
constexpr float kTwoPi = Mathf::PI * 2.0f;

// Four parabolas of equal steepness, each shifted to its own centre and raised so that it meets
// its neighbour at 1. For t = 0.5 the second applies: t becomes about -0.0455, its square times
// 7.5625 is 0.0156, and the result is 0.7656.
float OutBounce(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
// The same bounces played backwards and upside down, so they come before the rise.
float InBounce(float t) { return 1 - OutBounce(1 - t); }

// Phase shift of the elastic curves; an amplitude below 1 cannot reach the end, so it is raised to 1.
float ElasticShift(float& amplitude, float period) {
    if (amplitude < 1) {
        amplitude = 1;
        return period / 4;
    }
    // asin needs an argument of at most 1, which the raise above ensures. The caller's amplitude
    // is changed through the reference, so shift and swing stay matched. With 1.70158 and a period
    // of 0.3 the shift is about 0.03.
    return period / kTwoPi * std::asin(1 / amplitude);
}
}  // namespace

float Evaluate(Ease ease, float t, float a, float p) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return -std::cos(t * kHalfPi) + 1;
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPi * t) - 1);
        case Ease::InQuad:
            return t * t;
        case Ease::Unset:
        case Ease::OutQuad:
            return -t * (t - 2);
        case Ease::InOutQuad:
            if (t < 0.5f) return 2 * t * t;
            // Maps the second half to 0..1. For t = 0.75 this gives 0.5 and a result of 0.875.
            t = t * 2 - 1;
            return -0.5f * (t * (t - 2) - 1);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            t -= 1;
            return t * t * t + 1;
        case Ease::InOutCubic:
            t *= 2;
            if (t < 1) return 0.5f * t * t * t;
            // Moves the second half to -1..0, so the cube ends at 0 and the curve at 1: t = 0.75
            // becomes -0.5 and gives 0.9375.
            t -= 2;
            return 0.5f * (t * t * t + 2);
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            t -= 1;
            return -(t * t * t * t - 1);
        case Ease::InOutQuart:
            t *= 2;
            if (t < 1) return 0.5f * t * t * t * t;
            t -= 2;
            return -0.5f * (t * t * t * t - 2);
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint:
            t -= 1;
            return t * t * t * t * t + 1;
        case Ease::InOutQuint:
            t *= 2;
            if (t < 1) return 0.5f * t * t * t * t * t;
            t -= 2;
            return 0.5f * (t * t * t * t * t + 2);
        case Ease::InExpo:
            // The power is about 0.001 at t = 0, so the exact start has to be a case of its own.
            return t == 0 ? 0 : std::pow(2.0f, 10 * (t - 1));
        case Ease::OutExpo:
            return t == 1 ? 1 : -std::pow(2.0f, -10 * t) + 1;
        case Ease::InOutExpo:
            if (t == 0) return 0;
            if (t == 1) return 1;
            t *= 2;
            if (t < 1) return 0.5f * std::pow(2.0f, 10 * (t - 1));
            return 0.5f * (-std::pow(2.0f, -10 * (t - 1)) + 2);
        case Ease::InCirc:
            // Needs t within -1..1; beyond that the root is of a negative number and the result is
            // NaN.
            return -(std::sqrt(1 - t * t) - 1);
        case Ease::OutCirc:
            t -= 1;
            return std::sqrt(1 - t * t);
        case Ease::InOutCirc:
            t *= 2;
            if (t < 1) return -0.5f * (std::sqrt(1 - t * t) - 1);
            t -= 2;
            return 0.5f * (std::sqrt(1 - t * t) + 1);
        case Ease::InElastic: {
            if (t == 0) return 0;
            if (t == 1) return 1;
            // A period of 0 stands for the curve's own; left at 0 it would divide by zero below.
            if (p == 0) p = 0.3f;
            const float s = ElasticShift(a, p);
            t -= 1;
            return -(a * std::pow(2.0f, 10 * t) * std::sin((t - s) * kTwoPi / p));
        }
        case Ease::OutElastic: {
            if (t == 0) return 0;
            if (t == 1) return 1;
            if (p == 0) p = 0.3f;
            const float s = ElasticShift(a, p);
            return a * std::pow(2.0f, -10 * t) * std::sin((t - s) * kTwoPi / p) + 1;
        }
        case Ease::InOutElastic: {
            if (t == 0) return 0;
            if (t == 1) return 1;
            if (p == 0) p = 0.3f * 1.5f;
            const float s = ElasticShift(a, p);
            // Time now runs from -1 to 1. Both halves give 0.5 at 0, because the shift makes the
            // sine there 1/a.
            t = t * 2 - 1;
            if (t < 0) return -0.5f * (a * std::pow(2.0f, 10 * t) * std::sin((t - s) * kTwoPi / p));
            return a * std::pow(2.0f, -10 * t) * std::sin((t - s) * kTwoPi / p) * 0.5f + 1;
        }
        case Ease::InBack:
            // Negative while t is below a / (a + 1), about 0.63 with the default overshoot: this
            // is the pull back before the move.
            return t * t * ((a + 1) * t - a);
        case Ease::OutBack:
            t -= 1;
            return t * t * ((a + 1) * t + a) + 1;
        case Ease::InOutBack: {
            const float s = a * 1.525f;
            t *= 2;
            if (t < 1) return 0.5f * (t * t * ((s + 1) * t - s));
            t -= 2;
            return 0.5f * (t * t * ((s + 1) * t + s) + 2);
        }
        case Ease::InBounce:
            return InBounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            if (t < 0.5f) return InBounce(t * 2) * 0.5f;
            return OutBounce(t * 2 - 1) * 0.5f + 0.5f;
    }
    // Reached only by a value outside the enum, which then moves linearly.
    return t;
}

}  // namespace engine::EaseCurve
