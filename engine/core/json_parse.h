#pragma once
// Reading JSON text that comes from outside the program: server messages, save files, stored
// preference values, content. Copying, writing and comparing a JSON tree recurse once per
// nesting level, so a tree is never built deeper than maxDepth; and objects are built in time
// linear in their size, keeping their keys in the order the text gives them.
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/math/float_range.h"

namespace engine {

// One JSON type everywhere: objects keep their keys in insertion (declaration) order.
using Json = nlohmann::ordered_json;
using OrderedJson = Json;

// An object's entries as the list they are kept in, to append keys known to be new without the
// object's own insert, which searches every key first (quadratic for a large object).
inline Json::object_t::Container& ObjectEntries(Json& object) {
    return static_cast<Json::object_t::Container&>(object.get_ref<Json::object_t&>());
}

// Deeper than any record, message or template of the game, and far below what the recursive
// operations can take on a worker thread's stack.
inline constexpr int kMaxJsonDepth = 64;

struct JsonParseOptions {
    int maxDepth = kMaxJsonDepth;
    bool allowComments = false;  // "//" and "/* */" between values (content files)
};

// Text that cannot be read: bad syntax, or nested deeper than allowed. The message is short
// whatever the text was.
class JsonParseError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The value in `text` (the whole text, nothing after it). A key given twice keeps its first
// place and its last value. Throws JsonParseError.
Json ParseJson(std::string_view text, const JsonParseOptions& options = {});
// As ParseJson, but a discarded value (is_discarded()) for text that cannot be read; `why`, when
// given, receives the reason.
Json TryParseJson(std::string_view text, std::string* why = nullptr, const JsonParseOptions& options = {});

// The first element of a JSON array when it is a string, read without going any further into
// the text (a Socket.IO event's name); false when the text does not start so.
bool PeekFirstArrayString(std::string_view text, std::string& out);

// At most `max` bytes of `text` for a message, cut on a UTF-8 character boundary and marked
// with "..." when cut.
std::string ShortText(std::string_view text, std::size_t max = 80);
// A short description of a value for error messages: small values as JSON, long strings cut,
// objects and arrays by kind and size, never by content.
std::string DescribeJson(const Json& j);

// Numbers from outside. Converting a floating-point value outside an integer type's range is
// undefined, and outside a float's range it gives infinity, which JSON cannot hold; so every
// conversion of an outside number checks first.

template <class T>
concept Integer = std::integral<T> && !std::same_as<T, bool>;

// True when d, truncated toward zero, is a value of T.
template <Integer T>
constexpr bool TruncatesInto(double d) {
    // 2^digits, exactly representable as a double for every integer type.
    constexpr double upper = static_cast<double>(std::numeric_limits<T>::max() / 2 + 1) * 2.0;
    if constexpr (std::is_signed_v<T>) return d >= -upper && d < upper;
    else return d > -1.0 && d < upper;
}

// The JSON number j as a T when it is exactly one: an integer in range, or a floating-point
// number without a fraction in range.
template <Integer T>
std::optional<T> JsonInteger(const Json& j) {
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        if (std::in_range<T>(v)) return static_cast<T>(v);
    } else if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        if (std::in_range<T>(v)) return static_cast<T>(v);
    } else if (j.is_number_float()) {
        const double d = j.get<double>();
        if (std::trunc(d) == d && TruncatesInto<T>(d)) return static_cast<T>(d);
    }
    return std::nullopt;
}

// The JSON number j as the nearest T when it rounds to a finite one.
template <std::floating_point T>
std::optional<T> JsonFloat(const Json& j) {
    if (!j.is_number()) return std::nullopt;
    return NarrowFloat<T>(j.get<double>());
}

}  // namespace engine
