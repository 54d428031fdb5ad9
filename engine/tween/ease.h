#pragma once
// Easing curves of the tween library, on normalised time: t in [0, 1] maps to 0 at the start and 1
// at the end (back and elastic curves overshoot in between).
#include <functional>

namespace engine {

enum class Ease {
    Unset,  // the library's default (OutQuad)
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};

using EaseFunction = std::function<float(float)>;

namespace EaseCurve {
// Overshoot of the back curves and amplitude of the elastic ones, as the common libraries default it.
inline constexpr float kDefaultOvershoot = 1.70158f;
// 0 picks the curve's own period (0.3, or 0.45 for InOutElastic).
inline constexpr float kDefaultPeriod = 0.0f;

float Evaluate(Ease ease, float t, float overshootOrAmplitude = kDefaultOvershoot, float period = kDefaultPeriod);
}  // namespace EaseCurve

}  // namespace engine
