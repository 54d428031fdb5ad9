#pragma once
// Small value helpers of the framework, written as free functions on the value they act on
// (Tavo::Float::clamp(v, lo, hi), Tavo::String::color(text, colour), ...). No state.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <ranges>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/random.h"
#include "engine/math/vector.h"

namespace engine {
class EventSystem;
}

// Settings-editor markers: they only label fields and change nothing at run time.
struct HideWhenPlayingAttribute {};

namespace Tavo {

struct EnumFlagsAttribute {};
struct ReadOnlyAttribute {};

// ---------------------------------------------------------------------------------------------
namespace Float {

float abs(float value);
// t is clamped to 0..1; the blend is done in double.
double Lerp(double a, double b, float t);
template <class Component>
double Lerp(const Component& /*owner*/, double a, double b, float t) {
    return Lerp(a, b, t);
}
// min wins over max when they are crossed and value is below min.
float clamp(float value, float min, float max);
float distance(float from, float to);
float pow(float value, int p);
// Rounded half to even; throws std::overflow_error when no int holds the result.
int pow(float value, float pow);
float sqrt(float value);
float ceil(float value);
float log(float value, int base);
// Rounded half to even (log2(3) is 2).
float log2(float value);
// The multiple of target next to value toward zero (7.5, 2 -> 6; -7.5, 2 -> -6); value itself
// when target is 0.
float floor(float value, float target);
// Clamped to the finite float range.
float toFloat(double value);
// Up to the next multiple for positive values (7, 5 -> 10; 10, 5 -> 10; -7, 5 -> 0); value when
// round is 0.
float roundTo(float value, float round);
// As the float form; throws std::overflow_error when the multiple does not fit an int.
int roundTo(int value, int round);
// Down to the largest multiple of |round| not above value (7, 5 -> 5; -7, 5 -> -10); value when
// round is 0.
float floorTo(float value, float round);

// The decimal digits of the whole part of |source|, most significant first (4721.9 -> 4 7 2 1,
// 0 -> 0), produced as the sequence is walked.
class DigitSequence {
public:
    class iterator {
    public:
        using value_type = double;
        using difference_type = std::ptrdiff_t;
        iterator() = default;
        double operator*() const { return static_cast<double>((*text_)[pos_] - '0'); }
        iterator& operator++() { ++pos_; return *this; }
        iterator operator++(int) { iterator old = *this; ++pos_; return old; }
        bool operator==(const iterator& o) const { return pos_ == o.pos_; }

    private:
        friend class DigitSequence;
        iterator(const std::string* text, std::size_t pos) : text_(text), pos_(pos) {}
        const std::string* text_ = nullptr;
        std::size_t pos_ = 0;
    };

    explicit DigitSequence(std::string digits) : digits_(std::move(digits)) {}
    iterator begin() const { return {&digits_, 0}; }
    iterator end() const { return {&digits_, digits_.size()}; }

private:
    std::string digits_;
};

// Throws std::domain_error for NaN and infinities.
DigitSequence GetDigits(double source);

}  // namespace Float

// ---------------------------------------------------------------------------------------------
namespace Int {

// Logarithms rounded half to even; std::domain_error for value <= 0 or base <= 1, which have no
// int result.
int log(int value, int base);
int log2(int value);
// std::overflow_error for INT32_MIN, whose absolute value is no int.
int abs(int value);
// Half to even; std::overflow_error for NaN and values beyond the int range.
int round(float value);
int floor(float value);
// The multiple of target next to value toward zero (7, 5 -> 5; -7, 5 -> -5); value when target is 0.
int floor(int value, int target);
int toInt(std::uint8_t value);
int clamp(int value, int min, int max);

}  // namespace Int

// ---------------------------------------------------------------------------------------------
namespace Bool {

// Absent references. Arrays also count as absent when they are empty.
template <class T>
bool nullPtr(const T* value) {
    return value == nullptr;
}
template <class T>
bool nullPtr(const std::shared_ptr<T>& value) {
    return value == nullptr;
}
template <class T>
bool nullPtr(const std::vector<T>* value) {
    return value == nullptr || value->empty();
}
// The callback runs on every call, whatever the answer; an empty callback throws
// std::invalid_argument.
template <class T>
bool nullPtr(const T* value, const std::function<void()>& callback) {
    if (!callback) throw std::invalid_argument("nullPtr: callback is required");
    const bool absent = nullPtr(value);
    callback();
    return absent;
}
template <class T>
bool nullPtr(const std::vector<T>* value, const std::function<void(bool)>& callback) {
    if (!callback) throw std::invalid_argument("nullPtr: callback is required");
    const bool absent = nullPtr(value);
    callback(absent);
    return absent;
}

// Equal when every channel * acurate, truncated toward zero, is the same for both colours.
bool ColorCompare(const engine::Color& a, const engine::Color& b, int acurate);
// Strictly inside the circle in the x-y plane; z is ignored.
bool insideCircle(float radius, const engine::Vector3& from, const engine::Vector3& to);
bool insideCircle(float radius, const engine::Vector2& from, const engine::Vector2& to);

// Whether the mouse is over any interface element: pointer data for eventSystem at the mouse
// position, cast through the current event system. With no current one the given one casts, and
// with neither the same hit-test runs on its own, so a missing event system reads as a plain
// answer rather than a crash.
bool IsPointerOverUIObject(const engine::EventSystem* eventSystem);

}  // namespace Bool

// ---------------------------------------------------------------------------------------------
namespace String {

// One argument of format: text, a number or a bool, written as the usual managed platforms
// write them (bools as True/False, numbers in the invariant culture).
class FormatArg {
public:
    FormatArg(std::string_view text) : value_(std::string(text)) {}
    FormatArg(const char* text) : value_(std::string(text ? text : "")) {}
    FormatArg(const std::string& text) : value_(text) {}
    FormatArg(bool value) : value_(value) {}
    FormatArg(char value) : value_(std::string(1, value)) {}
    template <class T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
    FormatArg(T value) {
        if constexpr (std::is_signed_v<T>)
            value_ = static_cast<std::int64_t>(value);
        else
            value_ = static_cast<std::uint64_t>(value);
        bits_ = static_cast<int>(sizeof(T) * 8);
    }
    FormatArg(float value) : value_(Single{value}) {}
    FormatArg(double value) : value_(value) {}

    // Formats with a format string such as "D3", "X2", "F1", "N0" or "G" (empty: default).
    // Throws std::invalid_argument for a format string it does not know.
    std::string toText(std::string_view formatString) const;

private:
    struct Single {
        float value;
    };
    std::variant<std::string, bool, std::int64_t, std::uint64_t, Single, double> value_;
    int bits_ = 64;  // width of an integer argument, for hexadecimal of negative values
};

// Composite formatting: "{index[,alignment][:format]}", with "{{" and "}}" for braces.
// Malformed items and indexes beyond the arguments throw std::invalid_argument.
std::string format(std::string_view input, std::span<const FormatArg> args);
std::string format(std::string_view input, const FormatArg& arg);
template <class... Args>
    requires(sizeof...(Args) >= 2 && (std::is_constructible_v<FormatArg, const Args&> && ...))
std::string format(std::string_view input, const Args&... args) {
    const FormatArg list[] = {FormatArg(args)...};
    return format(input, std::span<const FormatArg>(list));
}

// "<color=#rrggbbaa>text</color>". Channels outside 0..1 are clamped.
std::string color(std::string_view stringInput, const engine::Color& color);
std::string color(std::string_view value, const engine::Color32& color);
// The colour text goes into the tag as it is ("red", "#ff0000", ...).
std::string color(std::string_view value, std::string_view color);

// Lower-case hexadecimal of value, at least two digits (negative values as their 32-bit two's
// complement), followed by result: toHex(10, "x") is "0ax".
std::string toHex(int value, const std::string& result);
// One lower-case hex digit for 0..15; "00" for 0 when doubleZero. std::out_of_range otherwise.
std::string getHexString(int value, bool doubleZero);

std::string endline(std::string_view value);
std::string insertBefore(std::string_view value, std::string_view insertor);
std::string insertAfter(std::string_view value, std::string_view insertor);
std::string insert(std::string_view value, std::string_view before, std::string_view after);

}  // namespace String

// ---------------------------------------------------------------------------------------------
namespace Array {

// A uniform pick by the world's random generator; std::out_of_range for an empty sequence.
template <std::ranges::forward_range R>
std::ranges::range_value_t<R> GetRandomElement(const R& ar) {
    const auto count = std::ranges::distance(ar);
    if (count <= 0) throw std::out_of_range("GetRandomElement: the sequence is empty");
    if (count > static_cast<decltype(count)>(INT32_MAX))
        throw std::out_of_range("GetRandomElement: the sequence is too long");
    const int index = engine::Random::Range(0, static_cast<int>(count));
    return *std::ranges::next(std::ranges::begin(ar), index);
}

// Sets every element to dflt and hands the same array back.
template <std::ranges::forward_range R, class T>
R& clear(R& value, const T& dflt) {
    for (auto& element : value) element = dflt;
    return value;
}

// Calls callback(element) or callback(element, index) for each element in order.
template <std::ranges::input_range R, class F>
void forEach(R&& ar, F&& callback) {
    int index = 0;
    for (auto&& element : ar) {
        if constexpr (std::is_invocable_v<F&, decltype(element), int>)
            callback(element, index);
        else
            callback(element);
        ++index;
    }
}

}  // namespace Array

// ---------------------------------------------------------------------------------------------
// Vector helpers return a new vector; components whose flag is false are copied unchanged.
namespace Vec2 {

// NaN keeps the vector's component.
engine::Vector2 set(const engine::Vector2& vector, float x, float y);
engine::Vector2 abs(const engine::Vector2& vector, bool x = true, bool y = true);
// Minus the absolute value: the component points toward negative.
engine::Vector2 neg(const engine::Vector2& vector, bool x = true, bool y = true);
engine::Vector2 lerp(const engine::Vector2& value, const engine::Vector2& target, float t);
// Half to even.
engine::Vector2 round(const engine::Vector2& vector, bool x = true, bool y = true);
engine::Vector2 floor(const engine::Vector2& vector, bool x = true, bool y = true);

}  // namespace Vec2

namespace Vec3 {

engine::Vector3 set(const engine::Vector3& vector, float x, float y, float z);
engine::Vector3 abs(const engine::Vector3& vector, bool x = true, bool y = true, bool z = true);
engine::Vector3 lerp(const engine::Vector3& value, const engine::Vector3& target, float t);
engine::Vector3 round(const engine::Vector3& vector, bool x = true, bool y = true, bool z = true);
engine::Vector3 floor(const engine::Vector3& vector, bool x = true, bool y = true, bool z = true);
engine::Vector3 clamp(const engine::Vector3& vector, const engine::Vector3& min, const engine::Vector3& max);

}  // namespace Vec3

// ---------------------------------------------------------------------------------------------
// A date or a duration. As a duration a year is 365 days and a month 30 days.
struct DateTime {
    int Year = 0;
    int Month = 0;
    int Day = 0;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;

    DateTime() = default;
    // Splits a duration into years, months, ... seconds. Throws std::out_of_range when the years
    // or the seconds left over do not fit an int, and for NaN.
    explicit DateTime(double totalSeconds);
    // A local calendar time (tm_year counts from 1900, tm_mon from 0).
    DateTime(const std::tm& calendar);  // NOLINT: implicit, a calendar time converts
    DateTime(int Year, int Month, int Day, int Hour, int Minute, int Second);

    // Summed in 64 bits, so long durations do not wrap.
    double TotalSeconds() const;
    double TotalMinutes() const;
    double TotalHour() const;
    // Whole and fractional days of the duration.
    double TotalDays() const;

    // Compares today's local date with this one: day first, then month, then year.
    bool IsTheDayPassed() const;
    bool IsTheDayPassed(const DateTime& today) const;
    // The time left from this record's time of day until midnight.
    DateTime TimeUntilNextDay() const;
    // "Day/Month/Year/Hour:Minute:Second", no leading zeros.
    std::string ToString() const;

    // The current local time, read from the device's clock.
    static DateTime Now();

    friend bool operator==(const DateTime&, const DateTime&) = default;
    friend DateTime operator-(const DateTime& a, const DateTime& b) {
        return DateTime(a.TotalSeconds() - b.TotalSeconds());
    }
};

}  // namespace Tavo
