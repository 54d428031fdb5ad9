/*
 * Free functions for numbers, colours, text and vectors, plus a DateTime made of six plain ints.
 * They keep no state between calls: values go in and new values come out, and only the pointer
 * test and DateTime::Now read the outside world. Conversions from float to int go through
 * checkedInt, which throws when the result does not fit. Text formatting runs from format, which
 * parses the placeholders, to FormatArg::toText, which picks one of the number writers above it;
 * DateTime::ToString uses the same path.
 */
#include "framework/helpers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/input/input.h"
#include "engine/ui/event_system.h"

namespace Tavo {
namespace {

// Float to int with a clear failure instead of undefined behaviour.
int checkedInt(float whole, const char* what) {
    // Written as a negated range test so that NaN, for which both comparisons are false, throws
    // too. The upper bound is exclusive because a float cannot hold 2147483647; the nearest one is
    // 2147483648, already too large.
    if (!(whole >= -2147483648.0f && whole < 2147483648.0f)) throw std::overflow_error(what);
    return static_cast<int>(whole);
}

int checkedInt(double whole, const char* what) {
    // Same test as for float, but with std::out_of_range as the exception; DateTime relies on this
    // one.
    if (!(whole >= -2147483648.0 && whole < 2147483648.0)) throw std::out_of_range(what);
    return static_cast<int>(whole);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
namespace Float {

float abs(float value) { return value > 0.0f ? value : -value; }

double Lerp(double a, double b, float t) {
    // Clamping t keeps the result between a and b: from 10 to 20, a t of 1.5 gives 20.
    const double ct = engine::Mathf::Clamp01(t);
    return ct * b + (1.0 - ct) * a;
}

float clamp(float value, float min, float max) {
    // min is tested first, so it wins when the bounds are crossed: 5 within 10 and 0 gives 10. NaN
    // fails both tests and comes back unchanged.
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

float distance(float from, float to) {
    const float d = to - from;
    return std::sqrt(d * d);
}

float pow(float value, int p) {
    return static_cast<float>(std::pow(static_cast<double>(value), static_cast<double>(p)));
}

// The type of the exponent picks the overload: 2 to the int 3 is the float 8, while 2 to the float
// 0.5 is 1.414 rounded to the int 1. A negative base with a fractional exponent makes NaN, which
// checkedInt turns into an exception.
int pow(float value, float pow) {
    const float raised = static_cast<float>(std::pow(static_cast<double>(value), static_cast<double>(pow)));
    return checkedInt(engine::Mathf::Round(raised), "Float::pow: the result does not fit an int");
}

float sqrt(float value) { return std::sqrt(value); }

float ceil(float value) { return std::ceil(value); }

float log(float value, int base) {
    // Change of base by natural logarithms: 8 to base 2 is 2.079 / 0.693 = 3.
    return static_cast<float>(std::log(static_cast<double>(value)) / std::log(static_cast<double>(base)));
}

float log2(float value) { return engine::Mathf::Round(log(value, 2)); }

float floor(float value, float target) {
    if (target == 0.0f) return value;
    // fmod takes the sign of value, so the result moves towards zero: 7 by 3 gives 6 and -7 by 3
    // gives -6. floorTo goes downwards instead.
    const float multiple = value / target * target;
    return multiple - std::fmod(value, target);
}

float toFloat(double value) {
    // Limits first, because casting a double beyond float's range is undefined. Infinities end at
    // the largest float of their sign; NaN passes both tests and stays NaN.
    constexpr double kMax = std::numeric_limits<float>::max();
    if (value > kMax) return static_cast<float>(kMax);
    if (value < -kMax) return static_cast<float>(-kMax);
    return static_cast<float>(value);
}

float roundTo(float value, float round) {
    if (round == 0.0f) return value;
    const float r = std::fmod(value, round);
    const float multiple = value / round * round;
    // A positive value goes up to the next multiple unless it is one already: 7 to 5 is 7 - 2 + 5
    // = 10, and 10 stays 10.
    return multiple - r + (r != 0.0f ? round : 0.0f);
}

int roundTo(int value, int round) {
    if (round == 0) return value;
    // 64-bit: INT32_MIN % -1 and the step past INT32_MAX stay defined.
    const std::int64_t r = static_cast<std::int64_t>(value) % round;
    const std::int64_t result = value - r + (r != 0 ? round : 0);
    // The step up can leave the int range: 2147483647 to 10 would be 2147483650, so it throws.
    if (result < INT32_MIN || result > INT32_MAX) throw std::overflow_error("Float::roundTo: the multiple does not fit an int");
    return static_cast<int>(result);
}

float floorTo(float value, float round) {
    if (round == 0.0f) return value;
    // The sign of round is dropped, so 5 and -5 give the same steps.
    const float step = std::fabs(round);
    float multiple = value - std::fmod(value, step);
    // fmod cuts towards zero, which is too high for negatives: -7 in steps of 5 first gives -5,
    // then one more step down gives -10.
    if (multiple > value) multiple -= step;
    return multiple;
}

DigitSequence GetDigits(double source) {
    if (!std::isfinite(source)) throw std::domain_error("GetDigits: the number is not finite");
    // The largest double has 309 digits before the point, so 400 characters hold any finite value.
    char buf[400];
    // The sign and the fraction are dropped before printing, leaving printf nothing to round:
    // -12.9 gives 12.
    std::snprintf(buf, sizeof buf, "%.0f", std::trunc(std::fabs(source)));
    return DigitSequence(buf);
}

}  // namespace Float

// ---------------------------------------------------------------------------------------------
namespace Int {

int log(int value, int base) {
    // Base 1 is refused because its logarithm is 0 and would be the divisor.
    if (value <= 0 || base <= 1) throw std::domain_error("Int::log: needs value > 0 and base > 1");
    // Rounds to the nearest whole number, not down: to base 2, 10 (3.32) gives 3 but 12 (3.58)
    // gives 4.
    return static_cast<int>(engine::Mathf::Round(Float::log(static_cast<float>(value), base)));
}

int log2(int value) { return log(value, 2); }

int abs(int value) {
    // The int range reaches one further below zero than above it, so negating INT32_MIN would
    // overflow.
    if (value == INT32_MIN) throw std::overflow_error("Int::abs: no int holds the absolute value");
    return value < 0 ? -value : value;
}

int round(float value) { return checkedInt(engine::Mathf::Round(value), "Int::round: no int holds the value"); }

int floor(float value) { return checkedInt(std::floor(value), "Int::floor: no int holds the value"); }

int floor(int value, int target) {
    if (target == 0) return value;
    // The remainder is taken in 64 bits because INT32_MIN % -1 is undefined in int. The result
    // lies between 0 and value, so the cast back loses nothing.
    return static_cast<int>(value - static_cast<std::int64_t>(value) % target);
}

int toInt(std::uint8_t value) { return value; }

int clamp(int value, int min, int max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

}  // namespace Int

// ---------------------------------------------------------------------------------------------
namespace Bool {

bool ColorCompare(const engine::Color& a, const engine::Color& b, int acurate) {
    // Truncated floats rather than ints: same answer, no overflow for wild channel values.
    const float scale = static_cast<float>(acurate);
    // Channels match when they fall in the same step, not when they are close. With acurate 100,
    // 0.501 and 0.509 both become 50 and match, while 0.509 and 0.511 become 50 and 51 and do not.
    const auto same = [scale](float x, float y) { return std::trunc(x * scale) == std::trunc(y * scale); };
    return same(a.r, b.r) && same(a.g, b.g) && same(a.b, b.b) && same(a.a, b.a);
}

bool insideCircle(float radius, const engine::Vector3& from, const engine::Vector3& to) {
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Only x and y count; z is ignored. The test is strict, so a point exactly on the circle is
    // outside.
    return length * length < radius * radius;
}

bool insideCircle(float radius, const engine::Vector2& from, const engine::Vector2& to) {
    return insideCircle(radius, engine::Vector3(from), engine::Vector3(to));
}

bool IsPointerOverUIObject(const engine::EventSystem* eventSystem) {
    engine::PointerEventData eventData;
    const engine::Vector3 mouse = engine::Input::mousePosition();
    eventData.position = {mouse.x, mouse.y};
    // The current event system goes before the one passed in, which serves only when there is no
    // current one; with neither, the interface is tested directly. A single hit is enough for
    // true.
    const engine::EventSystem* caster = engine::EventSystem::current();
    if (!caster) caster = eventSystem;
    const auto hits = caster ? caster->RaycastAll(eventData) : engine::UIRaycastAll(eventData.position);
    return !hits.empty();
}

}  // namespace Bool

// ---------------------------------------------------------------------------------------------
namespace String {
namespace {

// Marked noreturn so that toText can end its switch with this call and no return value.
[[noreturn]] void badFormat(const std::string& why) { throw std::invalid_argument("format: " + why); }

// Shortest text that reads back as the same value; exponent form outside 1e-5 .. 1e15.
template <class T>
std::string shortestText(T value) {
    // These values are written by hand because to_chars would spell them in its own way, such as
    // "nan" and "inf".
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    char buf[64];
    // The scientific form is made first to learn the exponent. 1234.5 gives 1.2345e+03, exponent
    // 3, and so is written in fixed form; 1e20 is rebuilt as 1E+20, with at least two exponent
    // digits.
    const auto sci = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    const std::string s(buf, sci.ptr);
    const auto e = s.find('e');
    const int exponent = std::stoi(s.substr(e + 1));
    if (exponent >= 15 || exponent < -5) {
        const std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
        return s.substr(0, e) + "E" + (exponent < 0 ? "-" : "+") + (digits.size() < 2 ? "0" : "") + digits;
    }
    const auto fixed = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    return std::string(buf, fixed.ptr);
}

// Fixed-point text rounded half away from zero on the exact binary value (2.25 -> "2.3"), as
// the managed platforms round; printf alone would round such ties to even.
std::string fixedText(double value, int decimals) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buf[512];
    // Forty extra decimals keep printf's own rounding far behind the digit that decides here. The
    // buffer fits 309 whole digits, the point and 139 decimals, which relies on toText refusing a
    // precision above 99.
    std::snprintf(buf, sizeof buf, "%.*f", decimals + 40, std::fabs(value));
    std::string s(buf);
    const std::size_t point = s.find('.');
    // Looks at the first digit to be cut off. For 2.25 with one decimal that is the second 5, or
    // rather the digit after 2.2, so the text is cut to 2.2 and raised to 2.3.
    const bool up = s[point + 1 + static_cast<std::size_t>(decimals)] >= '5';
    s.resize(decimals > 0 ? point + 1 + static_cast<std::size_t>(decimals) : point);
    if (up) {
        bool carry = true;
        // Adds one to the last digit kept and walks left while nines turn to zeros, stepping over
        // the point: 1.99 becomes 2.00.
        for (std::size_t i = s.size(); carry && i > 0; --i) {
            char& digit = s[i - 1];
            if (digit == '.') continue;
            carry = digit == '9';
            digit = carry ? '0' : static_cast<char>(digit + 1);
        }
        if (carry) s.insert(0, "1");  // 9.99 -> 10.0
    }
    // "-0.00" reads as 0.
    if (std::signbit(value) && s.find_first_not_of("0.") != std::string::npos) s.insert(0, "-");
    return s;
}

std::string groupThousands(const std::string& number) {
    const std::size_t start = number[0] == '-' ? 1 : 0;
    std::size_t end = number.find('.');
    if (end == std::string::npos) end = number.size();
    std::string out = number.substr(0, start);
    for (std::size_t i = start; i < end; ++i) {
        out += number[i];
        const std::size_t left = end - i - 1;
        // Counts the whole digits still to come, so commas fall in threes from the point:
        // 1234567.50 becomes 1,234,567.50. The test for left > 0 keeps a comma from landing just
        // before the point.
        if (left > 0 && left % 3 == 0) out += ',';
    }
    return out + number.substr(end);
}

std::string padDigits(std::string digits, int width) {
    const bool negative = !digits.empty() && digits[0] == '-';
    std::string body = negative ? digits.substr(1) : digits;
    // The sign is not part of the width: -7 to width 3 is -007. Longer numbers are never cut, and
    // the width -1, meaning no precision was given, adds nothing.
    if (static_cast<int>(body.size()) < width) body.insert(0, static_cast<std::size_t>(width) - body.size(), '0');
    return negative ? "-" + body : body;
}

}  // namespace

std::string FormatArg::toText(std::string_view formatString) const {
    // Text and flags return here, so a format string given for them is ignored.
    if (const auto* text = std::get_if<std::string>(&value_)) return *text;
    if (const auto* flag = std::get_if<bool>(&value_)) return *flag ? "True" : "False";

    char kind = 'G';
    int precision = -1;
    if (!formatString.empty()) {
        kind = formatString[0];
        const std::string_view digits = formatString.substr(1);
        if (!digits.empty()) {
            int parsed = 0;
            const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
            // The digits must use up the whole rest: F2 is accepted, F2x is not.
            if (ec != std::errc() || ptr != digits.data() + digits.size() || parsed > 99)
                badFormat("unknown format string \"" + std::string(formatString) + "\"");
            precision = parsed;
        }
    }

    const bool integral = std::holds_alternative<std::int64_t>(value_) || std::holds_alternative<std::uint64_t>(value_);
    const auto asDouble = [this]() -> double {
        if (const auto* s = std::get_if<Single>(&value_)) return s->value;
        if (const auto* d = std::get_if<double>(&value_)) return *d;
        if (const auto* i = std::get_if<std::int64_t>(&value_)) return static_cast<double>(*i);
        return static_cast<double>(std::get<std::uint64_t>(value_));
    };
    const auto integerText = [this]() {
        if (const auto* i = std::get_if<std::int64_t>(&value_)) return std::to_string(*i);
        return std::to_string(std::get<std::uint64_t>(value_));
    };

    switch (kind) {
    case 'G':
    case 'g':
        // G0 is treated like a plain G. With a precision, printf counts significant digits: G3
        // turns 1234.5 into 1.23E+03.
        if (precision > 0) {
            // Mainly meaningful for floats; whole numbers stay as they are below the precision.
            char buf[128];
            std::snprintf(buf, sizeof buf, kind == 'G' ? "%.*G" : "%.*g", precision, asDouble());
            return buf;
        }
        if (integral) return integerText();
        // Must stay a float here: 0.1 held as a float is written 0.1, but widened to double it
        // would need 0.10000000149011612 to read back the same.
        if (const auto* s = std::get_if<Single>(&value_)) return shortestText(s->value);
        return shortestText(std::get<double>(value_));
    case 'D':
    case 'd':
        if (!integral) badFormat("D needs an integer");
        return padDigits(integerText(), precision);
    case 'X':
    case 'x': {
        if (!integral) badFormat("X needs an integer");
        std::uint64_t bits = 0;
        if (const auto* i = std::get_if<std::int64_t>(&value_)) {
            bits = static_cast<std::uint64_t>(*i);
            // Cuts the sign extension down to bits_ bits, so -1 with bits_ at 32 is FFFFFFFF and
            // not sixteen Fs. The test for 64 is needed because shifting a 64-bit value by 64 is
            // undefined.
            if (bits_ < 64) bits &= (std::uint64_t{1} << bits_) - 1;
        } else {
            bits = std::get<std::uint64_t>(value_);
        }
        char buf[32];
        std::snprintf(buf, sizeof buf, kind == 'X' ? "%llX" : "%llx", static_cast<unsigned long long>(bits));
        // The precision is the least number of digits: 10 with X4 gives 000A.
        return padDigits(buf, precision);
    }
    case 'F':
    case 'f':
        return fixedText(asDouble(), precision < 0 ? 2 : precision);
    case 'N':
    case 'n':
        return groupThousands(fixedText(asDouble(), precision < 0 ? 2 : precision));
    default:
        badFormat("unknown format string \"" + std::string(formatString) + "\"");
    }
}

std::string format(std::string_view input, std::span<const FormatArg> args) {
    std::string out;
    std::size_t i = 0;
    while (i < input.size()) {
        const char c = input[i];
        // Outside a placeholder a closing brace is legal only when doubled, and the pair writes
        // one brace; a single one throws.
        if (c == '}') {
            if (i + 1 < input.size() && input[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            badFormat("unmatched '}'");
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < input.size() && input[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        // The first closing brace ends the placeholder, so a format string cannot contain one.
        const std::size_t close = input.find('}', i);
        if (close == std::string_view::npos) badFormat("unclosed '{'");
        std::string_view item = input.substr(i + 1, close - i - 1);
        i = close + 1;

        std::string_view formatString;
        // The colon is split off before the comma, so a comma in the format string is not taken
        // for an alignment. From 0,-8:F1 come index 0, alignment -8 and format F1.
        if (const auto colon = item.find(':'); colon != std::string_view::npos) {
            formatString = item.substr(colon + 1);
            item = item.substr(0, colon);
        }
        std::string_view alignmentText;
        if (const auto comma = item.find(','); comma != std::string_view::npos) {
            alignmentText = item.substr(comma + 1);
            item = item.substr(0, comma);
        }
        const auto trim = [](std::string_view s) {
            while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
            while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
            return s;
        };
        const auto number = [&](std::string_view s, const char* what) {
            s = trim(s);
            int n = 0;
            const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
            // All of the text must be a number apart from outer spaces. A minus sign passes, as
            // alignments need it; a negative index is refused just below.
            if (s.empty() || ec != std::errc() || ptr != s.data() + s.size()) badFormat(std::string("bad ") + what);
            return n;
        };
        const int index = number(item, "argument index");
        if (index < 0 || static_cast<std::size_t>(index) >= args.size())
            badFormat("argument index " + std::to_string(index) + " is beyond the " + std::to_string(args.size()) + " arguments");
        const int alignment = alignmentText.empty() ? 0 : number(alignmentText, "alignment");

        std::string text = args[static_cast<std::size_t>(index)].toText(formatString);
        const std::size_t width = static_cast<std::size_t>(alignment < 0 ? -static_cast<long>(alignment) : alignment);
        // A positive alignment pads on the left: 42 at 5 gets three spaces in front, and at -5
        // three behind. Text longer than the width is kept whole.
        if (text.size() < width) {
            if (alignment > 0)
                text.insert(0, width - text.size(), ' ');
            else
                text.append(width - text.size(), ' ');
        }
        out += text;
    }
    return out;
}

std::string format(std::string_view input, const FormatArg& arg) { return format(input, std::span<const FormatArg>(&arg, 1)); }

std::string getHexString(int value, bool doubleZero) {
    if (value < 0 || value > 15) throw std::out_of_range("getHexString: a hex digit is 0 to 15");
    if (value == 0 && doubleZero) return "00";
    return std::string(1, "0123456789abcdef"[value]);
}

std::string toHex(int value, const std::string& result) {
    // Unsigned, so that the shift brings in zeros and the loop ends for negative values too: -1
    // gives ffffffff.
    auto bits = static_cast<std::uint32_t>(value);
    std::string digits;
    // Runs at least once, so 0 still yields a digit, which is then padded to 00.
    do {
        digits.insert(0, getHexString(static_cast<int>(bits & 0xF), false));
        bits >>= 4;
    } while (bits != 0);
    if (digits.size() < 2) digits.insert(0, "0");
    // result goes behind the new digits, so calls can be nested: 255 with "00" gives ff00.
    return digits + result;
}

std::string color(std::string_view value, std::string_view color) {
    std::string out = "<color=#";
    out += color;
    out += '>';
    out += value;
    out += "</color>";
    return out;
}

std::string color(std::string_view value, const engine::Color32& color) {
    // Worked from the inside out, alpha first, each call putting its pair in front. Red 255, green
    // 128, blue 0 and alpha 255 give ff8000ff.
    const std::string hex = toHex(color.r, toHex(color.g, toHex(color.b, toHex(color.a, ""))));
    // The namespace is spelled out because the parameter color hides the function of that name.
    return String::color(value, std::string_view(hex));
}

std::string color(std::string_view stringInput, const engine::Color& color) {
    return String::color(stringInput, engine::Color32(color));
}

std::string endline(std::string_view value) { return std::string(value) + "\n"; }

std::string insertBefore(std::string_view value, std::string_view insertor) {
    return std::string(insertor) + std::string(value);
}

std::string insertAfter(std::string_view value, std::string_view insertor) {
    return std::string(value) + std::string(insertor);
}

std::string insert(std::string_view value, std::string_view before, std::string_view after) {
    return std::string(before) + std::string(value) + std::string(after);
}

}  // namespace String

// ---------------------------------------------------------------------------------------------
namespace Vec2 {

engine::Vector2 set(const engine::Vector2& vector, float x, float y) {
    // NaN means "keep this component": setting (1, 2) to (NaN, 5) gives (1, 5). NaN itself
    // therefore cannot be stored this way.
    return {std::isnan(x) ? vector.x : x, std::isnan(y) ? vector.y : y};
}

engine::Vector2 abs(const engine::Vector2& vector, bool x, bool y) {
    return {x ? std::fabs(vector.x) : vector.x, y ? std::fabs(vector.y) : vector.y};
}

engine::Vector2 neg(const engine::Vector2& vector, bool x, bool y) {
    // Forces the chosen components below or to zero and does not flip them: 3 becomes -3, and -3
    // stays -3.
    return {x ? -std::fabs(vector.x) : vector.x, y ? -std::fabs(vector.y) : vector.y};
}

engine::Vector2 lerp(const engine::Vector2& value, const engine::Vector2& target, float t) {
    // t is held within 0..1, so the result does not run past target.
    return value + (target - value) * engine::Mathf::Clamp01(t);
}

engine::Vector2 round(const engine::Vector2& vector, bool x, bool y) {
    return {x ? engine::Mathf::Round(vector.x) : vector.x, y ? engine::Mathf::Round(vector.y) : vector.y};
}

engine::Vector2 floor(const engine::Vector2& vector, bool x, bool y) {
    return {x ? std::floor(vector.x) : vector.x, y ? std::floor(vector.y) : vector.y};
}

}  // namespace Vec2

namespace Vec3 {

engine::Vector3 set(const engine::Vector3& vector, float x, float y, float z) {
    return {std::isnan(x) ? vector.x : x, std::isnan(y) ? vector.y : y, std::isnan(z) ? vector.z : z};
}

engine::Vector3 abs(const engine::Vector3& vector, bool x, bool y, bool z) {
    return {x ? std::fabs(vector.x) : vector.x, y ? std::fabs(vector.y) : vector.y, z ? std::fabs(vector.z) : vector.z};
}

engine::Vector3 lerp(const engine::Vector3& value, const engine::Vector3& target, float t) {
    return value + (target - value) * engine::Mathf::Clamp01(t);
}

engine::Vector3 round(const engine::Vector3& vector, bool x, bool y, bool z) {
    return {x ? engine::Mathf::Round(vector.x) : vector.x, y ? engine::Mathf::Round(vector.y) : vector.y,
            z ? engine::Mathf::Round(vector.z) : vector.z};
}

engine::Vector3 floor(const engine::Vector3& vector, bool x, bool y, bool z) {
    return {x ? std::floor(vector.x) : vector.x, y ? std::floor(vector.y) : vector.y, z ? std::floor(vector.z) : vector.z};
}

engine::Vector3 clamp(const engine::Vector3& vector, const engine::Vector3& min, const engine::Vector3& max) {
    // Each axis is limited on its own by Float::clamp, including its rule that min wins when the
    // bounds are crossed.
    return {Float::clamp(vector.x, min.x, max.x), Float::clamp(vector.y, min.y, max.y), Float::clamp(vector.z, min.z, max.z)};
}

}  // namespace Vec3

// ---------------------------------------------------------------------------------------------
DateTime::DateTime(double totalSeconds) {
    // Treats the argument as a length of time, with years of 365 days and months of 30, and peels
    // off the largest unit first. 100000 s gives 1 day, leaving 13600 s: 3 hours, 46 minutes and
    // 40 seconds.
    if (std::isnan(totalSeconds)) throw std::out_of_range("DateTime: the duration is not a number");
    const float years = static_cast<float>(totalSeconds / 60 / 60 / 24 / 365);
    Year = checkedInt(static_cast<double>(std::floor(years)), "DateTime: too many years for an int");
    int rest = checkedInt(std::trunc(totalSeconds - Year * 31536000.0), "DateTime: the duration is out of range");

    // Counts whole months from 0, unlike the calendar constructor. Twelve months of 30 days leave
    // 5 days of a year over, so Month can reach 12: 364 days is month 12, day 4.
    Month = static_cast<int>(std::floor(static_cast<float>(rest) / 60 / 60 / 24 / 30));
    rest -= Month * 2592000;
    Day = static_cast<int>(std::floor(static_cast<float>(rest) / 60 / 60 / 24));
    rest -= Day * 86400;
    Hour = static_cast<int>(std::floor(static_cast<float>(rest) / 60 / 60));
    rest -= Hour * 3600;
    Minute = static_cast<int>(std::floor(static_cast<float>(rest) / 60));
    rest -= Minute * 60;
    Second = rest;
}

// std::tm counts years from 1900 and months from 0, so March 2024 arrives as 124 and 2. Month and
// Day start at 1 here.
DateTime::DateTime(const std::tm& calendar)
    : Year(calendar.tm_year + 1900),
      Month(calendar.tm_mon + 1),
      Day(calendar.tm_mday),
      Hour(calendar.tm_hour),
      Minute(calendar.tm_min),
      Second(calendar.tm_sec) {}

DateTime::DateTime(int Year, int Month, int Day, int Hour, int Minute, int Second)
    : Year(Year), Month(Month), Day(Day), Hour(Hour), Minute(Minute), Second(Second) {}

double DateTime::TotalSeconds() const {
    // Uses the same unit lengths as the constructor from seconds. The sum is made in 64 bits
    // because 69 years of seconds already exceed an int. For a calendar date it is a nominal
    // count, not seconds since an epoch.
    const std::int64_t total = std::int64_t{Year} * 31536000 + std::int64_t{Month} * 2592000 +
                               std::int64_t{Day} * 86400 + std::int64_t{Hour} * 3600 +
                               std::int64_t{Minute} * 60 + Second;
    return static_cast<double>(total);
}

double DateTime::TotalMinutes() const { return TotalSeconds() / 60; }

double DateTime::TotalHour() const { return TotalSeconds() / 60 / 60; }

double DateTime::TotalDays() const { return TotalSeconds() / 86400; }

bool DateTime::IsTheDayPassed(const DateTime& today) const {
    if (today.Day > Day) return true;
    if (today.Month > Month) return true;
    return today.Year > Year;
}

bool DateTime::IsTheDayPassed() const { return IsTheDayPassed(Now()); }

DateTime DateTime::TimeUntilNextDay() const {
    // Uses only the time of day. At 22:30:15 there are 86400 - 81015 = 5385 s left, returned as
    // 1:29:45 with the date fields 0; at midnight exactly the answer is 24 hours.
    const int s = 86400 - (Hour * 3600 + Minute * 60 + Second);
    return DateTime(0, 0, 0, s / 3600, (s % 3600) / 60, s % 60);
}

std::string DateTime::ToString() const {
    // Numbers are not padded: 5 March 2024, 09:07:02 reads 5/3/2024/9:7:2.
    return String::format("{0}/{1}/{2}/{3}:{4}:{5}", Day, Month, Year, Hour, Minute, Second);
}

DateTime DateTime::Now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Local time, written into this function's own struct instead of the static one that localtime
    // shares between callers.
    localtime_r(&now, &local);
    return DateTime(local);
}

}  // namespace Tavo
