/*
 * Checks the easing curves through one call, EaseCurve::Evaluate, which maps a time from 0 to 1 to
 * a progress value. The tests share no mutable state and go from general to particular: end points
 * for a long list of curves, exact values at chosen times, then shape rules that hold for some
 * families only. The symmetry and monotonic tests keep lists of their own, so a new curve belongs
 * in those whose rule it obeys. SCOPED_TRACE prints the enum's number, because the loops would
 * otherwise hide which curve failed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/tween/ease.h"

using namespace engine;

namespace {

// Ease::Unset is left out here and covered by KnownPoints. A curve missing from this list gets no
// end point check.
const std::vector<Ease> kAll = {
    Ease::Linear,    Ease::InSine,     Ease::OutSine,      Ease::InOutSine,  Ease::InQuad,    Ease::OutQuad,
    Ease::InOutQuad, Ease::InCubic,    Ease::OutCubic,     Ease::InOutCubic, Ease::InQuart,   Ease::OutQuart,
    Ease::InOutQuart, Ease::InQuint,   Ease::OutQuint,     Ease::InOutQuint, Ease::InExpo,    Ease::OutExpo,
    Ease::InOutExpo, Ease::InCirc,     Ease::OutCirc,      Ease::InOutCirc,  Ease::InElastic, Ease::OutElastic,
    Ease::InOutElastic, Ease::InBack,  Ease::OutBack,      Ease::InOutBack,  Ease::InBounce,  Ease::OutBounce,
    Ease::InOutBounce,
};

TEST(EaseCurve, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (Ease e : kAll) {
        SCOPED_TRACE(static_cast<int>(e));
        EXPECT_NEAR(EaseCurve::Evaluate(e, 0), 0, 1e-6);
        EXPECT_NEAR(EaseCurve::Evaluate(e, 1), 1, 1e-6);
    }
}

TEST(EaseCurve, KnownPoints) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The overshoot Evaluate must use for the back curves when no third argument is given. InBack
    // at 0.5 is then 0.25 * (1.35079 - 1.70158), about -0.088, below zero.
    const float s = 1.70158f;
    // Expected values follow from the curves' formulas. InCirc at 0.6 is 1 - sqrt(1 - 0.36) = 0.2.
    // OutBounce at 0.5 is 7.5625 * (0.5 - 1.5 / 2.75)^2 + 0.75 = 0.765625, and InBounce there is 1
    // minus that, 0.234375.
    const std::vector<Case> cases = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::Unset, 0.5f, 0.75f},  // the default is out-quad
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
        {Ease::InSine, 0.5f, 1 - std::sqrt(0.5f)},
        {Ease::InOutSine, 0.25f, 0.5f * (1 - std::sqrt(0.5f))},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InExpo, 0.5f, std::pow(2.0f, -5.0f)},
        {Ease::OutExpo, 0.5f, 1 - std::pow(2.0f, -5.0f)},
        {Ease::InOutExpo, 0.5f, 0.5f},
        {Ease::InCirc, 0.6f, 0.2f},
        {Ease::OutCirc, 0.4f, 0.8f},
        {Ease::InBack, 0.5f, 0.25f * (0.5f * (s + 1) - s)},
        {Ease::OutBack, 0.5f, 0.25f * (-0.5f * (s + 1) + s) + 1},
        {Ease::InOutElastic, 0.5f, 0.5f},
        {Ease::OutBounce, 1 / 2.75f, 1.0f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InOutBounce, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(EaseCurve::Evaluate(c.ease, c.t), c.expected, 1e-5);
    }
}

// Tests point symmetry about (0.5, 0.5). InOutQuad gives 0.02 at 0.1 and 0.98 at 0.9, which add up
// to 1. Times below one half are enough, since each sample also evaluates its mirror.
TEST(EaseCurve, InOutCurvesAreSymmetric) {
    const std::vector<Ease> inOut = {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart,
                                     Ease::InOutQuint, Ease::InOutExpo, Ease::InOutCirc,  Ease::InOutBack,
                                     Ease::InOutBounce};
    for (Ease e : inOut) {
        SCOPED_TRACE(static_cast<int>(e));
        for (float t : {0.1f, 0.2f, 0.35f, 0.45f})
            EXPECT_NEAR(EaseCurve::Evaluate(e, t) + EaseCurve::Evaluate(e, 1 - t), 1, 1e-4);
    }
}

TEST(EaseCurve, BackAndElasticOvershootAndTheOvershootIsAdjustable) {
    float maxOutBack = 0, minInBack = 0;
    float maxOutElastic = 0;
    // The end points are skipped. The extremes start at 0, so minInBack turns negative only if the
    // curve really dips.
    for (int i = 1; i < 100; ++i) {
        const float t = static_cast<float>(i) / 100;
        maxOutBack = std::max(maxOutBack, EaseCurve::Evaluate(Ease::OutBack, t));
        minInBack = std::min(minInBack, EaseCurve::Evaluate(Ease::InBack, t));
        maxOutElastic = std::max(maxOutElastic, EaseCurve::Evaluate(Ease::OutElastic, t));
    }
    EXPECT_GT(maxOutBack, 1.05f);
    EXPECT_LT(minInBack, -0.05f);
    EXPECT_GT(maxOutElastic, 1.1f);
    // No overshoot: back becomes a cubic.
    EXPECT_NEAR(EaseCurve::Evaluate(Ease::InBack, 0.5f, 0.0f), 0.125f, 1e-6);
    // A shorter period swings more often: the curves differ.
    EXPECT_GT(std::fabs(EaseCurve::Evaluate(Ease::OutElastic, 0.35f, 1.0f, 0.1f) -
                        EaseCurve::Evaluate(Ease::OutElastic, 0.35f, 1.0f, 0.3f)),
              0.01f);
}

// Back, elastic and bounce curves are absent because they turn back on their way.
TEST(EaseCurve, MonotonicCurvesNeverGoBack) {
    const std::vector<Ease> monotonic = {Ease::Linear, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::InQuad,
                                         Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
                                         Ease::InOutCubic, Ease::InQuart, Ease::OutQuart, Ease::InOutQuart,
                                         Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, Ease::InExpo,
                                         Ease::OutExpo, Ease::InOutExpo, Ease::InCirc, Ease::OutCirc,
                                         Ease::InOutCirc};
    for (Ease e : monotonic) {
        SCOPED_TRACE(static_cast<int>(e));
        float prev = EaseCurve::Evaluate(e, 0);
        for (int i = 1; i <= 200; ++i) {
            const float v = EaseCurve::Evaluate(e, static_cast<float>(i) / 200);
            // The slack absorbs float rounding where a curve is almost flat, such as the start of
            // InQuint.
            EXPECT_GE(v, prev - 1e-6f);
            prev = v;
        }
    }
}

}  // namespace
