#pragma once
// Narrowing numbers read from outside to a floating-point type. Converting a value past a float's
// range is undefined (and gives infinity in practice), so every such conversion checks first.
#include <cmath>
#include <concepts>
#include <limits>
#include <optional>

namespace engine {

// From here on (in magnitude) a double rounds to infinity as a T: T's largest value plus half its
// last place. Below it, it rounds to a finite T; the shortest text of T's largest value
// ("3.4028235e+38" for a float) lies between the two.
template <std::floating_point T>
constexpr double RoundsToInfinityFrom() {
    using L = std::numeric_limits<T>;
    if constexpr (L::max_exponent >= std::numeric_limits<double>::max_exponent) {
        return std::numeric_limits<double>::infinity();
    } else {
        double halfLastPlace = 1;
        for (int i = 0; i < L::max_exponent - L::digits - 1; ++i) halfLastPlace *= 2;
        return static_cast<double>(L::max()) + halfLastPlace;
    }
}

// True when d is finite and rounds to a finite T.
template <std::floating_point T>
bool FitsFloat(double d) {
    return std::isfinite(d) && std::fabs(d) < RoundsToInfinityFrom<T>();
}

// d rounded to the nearest T, or nothing when it is not finite or rounds to infinity.
template <std::floating_point T>
std::optional<T> NarrowFloat(double d) {
    if (!FitsFloat<T>(d)) return std::nullopt;
    constexpr double kMax = static_cast<double>(std::numeric_limits<T>::max());
    // Past the largest value but below the bound: that value is the nearest.
    return static_cast<T>(d > kMax ? kMax : d < -kMax ? -kMax : d);
}

}  // namespace engine
