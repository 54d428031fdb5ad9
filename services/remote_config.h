/*
 * Holds the server-tunable settings record and its cached store, and converts between reflected
 * records and JSON maps. Decode walks a record's fields through Reflect: Decoder looks each one up
 * by name, DecodeField picks the conversion by the field's type, and nested records lead back into
 * DecodeInto. The encode function makes the same walk the other way with Encoder. Conversion
 * errors raised here go through Fail, which names the field.
 */
#pragma once
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/json_codec.h"
#include "engine/core/reflect.h"

namespace UlmNet {

// The server-tunable settings; nothing reads them yet.
struct RemoteConfigData {
    // Zero is also what Config stores when there is no readable entry.
    float coinUpdateLevelBase = 0;
    ENGINE_FIELDS(coinUpdateLevelBase)
};

// The last configuration the server sent, kept in memory and under REMOTE_CONFIG_KEY.
class RemoteConfigManager {
public:
    // Names the stored entry: under a different key Config would no longer find earlier data and
    // would store the default.
    static constexpr const char* REMOTE_CONFIG_KEY = "morvane_sc_remote_config";
    // The cached record; on first use read from the store, or a default one stored at once (also
    // when the stored text cannot be read).
    static RemoteConfigData Config();
    // Replaces the record in memory and the stored text together, so the two agree after each
    // call.
    static void SetConfig(const RemoteConfigData& value);
};

namespace Extension {
template <class T>
constexpr bool IsGenericList() {
    return engine::IsVector<T>::value;
}
}  // namespace Extension

// Lays a map of generic values (as the JSON reader made them) over a reflected record's fields
// by name, converting as the platform's standard conversions do. Throws std::invalid_argument
// for a value of the wrong shape; keys without a field are ignored, fields without a key kept.
namespace DictionaryUtils {

namespace detail {

// Covers bool and the character types as well as numbers. Enums are not arithmetic, so they take
// the engine::ReadValue path in DecodeField.
template <class T>
constexpr bool IsPrimitive = std::is_arithmetic_v<T> || std::is_same_v<T, std::string>;

// Being noreturn lets the converters end a failing branch without a return value.
[[noreturn]] inline void Fail(const std::string& name, const std::string& why) {
    throw std::invalid_argument("DictionaryUtils.Decode: field \"" + name + "\": " + why);
}

inline std::string Quoted(const std::string& text) { return engine::DescribeJson(engine::Json(text)); }

// The whole text must be one finite number, with trailing spaces or tabs allowed: "1.5 " gives
// 1.5, while "1.5x", "inf" and "1e999" fail.
inline double ParseNumber(const std::string& name, const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtod sets errno on overflow but does not clear it, so an old ERANGE would make a good
    // number fail.
    errno = 0;
    const double v = std::strtod(begin, &end);
    while (end && (*end == ' ' || *end == '\t')) ++end;
    if (end == begin || *end != 0 || errno == ERANGE || !std::isfinite(v)) Fail(name, Quoted(text) + " is not a number");
    return v;
}

// The branch is chosen by T at compile time, then by the JSON kind at run time. A JSON null fails
// for each target type, so a key sent as null is an error, unlike a missing key.
template <class T>
T ConvertPrimitive(const std::string& name, const engine::Json& v) {
    if constexpr (std::is_same_v<T, std::string>) {
        if (v.is_string()) return v.get<std::string>();
        if (v.is_boolean()) return v.get<bool>() ? "True" : "False";
        if (v.is_number()) return v.dump();
        Fail(name, "cannot convert " + std::string(v.type_name()) + " to text");
    } else if constexpr (std::is_same_v<T, bool>) {
        if (v.is_boolean()) return v.get<bool>();
        // Any number other than zero counts as true, so 0.5 does too.
        if (v.is_number()) return v.get<double>() != 0;
        if (v.is_string()) {
            std::string s = v.get<std::string>();
            // Case is ignored, so "TRUE" passes, but "1" and " true" fail. The cast to unsigned
            // char is needed because tolower is undefined for negative values.
            for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (s == "true") return true;
            if (s == "false") return false;
        }
        Fail(name, "cannot convert " + engine::DescribeJson(v) + " to bool");
    } else if constexpr (std::is_floating_point_v<T>) {
        double d = 0;
        if (v.is_number()) d = v.get<double>();
        else if (v.is_boolean()) d = v.get<bool>() ? 1 : 0;
        else if (v.is_string()) d = ParseNumber(name, v.get<std::string>());
        else Fail(name, "cannot convert " + std::string(v.type_name()) + " to a number");
        // Numbers pass through double first; one that does not fit T is refused here instead of
        // being stored.
        const auto f = engine::NarrowFloat<T>(d);
        if (!f) Fail(name, "value out of range");
        return *f;
    } else {
        static_assert(std::is_integral_v<T>);
        if (v.is_number_integer()) {
            if (const auto n = engine::JsonInteger<T>(v)) return *n;
        } else if (v.is_number_float()) {
            // With the default rounding mode, 2.5 becomes 2 and 3.5 becomes 4. The range check
            // comes before the cast, since casting a double that does not fit an integer type is
            // undefined.
            const double d = std::nearbyint(v.get<double>());  // halves to even
            if (engine::TruncatesInto<T>(d)) return static_cast<T>(d);
        } else if (v.is_boolean()) {
            return v.get<bool>() ? T(1) : T(0);
        } else if (v.is_string()) {
            const std::string& s = v.get_ref<const std::string&>();
            long long parsed = 0;
            // Stricter than ParseNumber: from_chars skips no blanks and takes no plus sign, so
            // "12" passes while " 12", "+12" and "12.0" fail.
            auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), parsed);
            if (ec == std::errc::result_out_of_range) Fail(name, "value out of range");
            if (ec != std::errc() || p != s.data() + s.size()) Fail(name, Quoted(s) + " is not an integer");
            // Parsed as long long first, then checked against T: "300" parses but does not fit an
            // 8-bit field and falls through to the range error below.
            if (std::in_range<T>(parsed)) return static_cast<T>(parsed);
        } else {
            Fail(name, "cannot convert " + std::string(v.type_name()) + " to an integer");
        }
        Fail(name, "value out of range");
    }
}

// Declared ahead because DecodeField and DecodeInto call each other for nested records.
template <class T>
void DecodeInto(T& ret, const engine::Json& dictionary);

// Containers and nested records are built in a local and moved in at the end, so a failure halfway
// leaves that field as it was.
template <class T>
void DecodeField(const std::string& name, const engine::Json& v, T& field) {
    if constexpr (IsPrimitive<T>) {
        field = ConvertPrimitive<T>(name, v);
    } else if constexpr (engine::IsVector<T>::value || engine::IsArray<T>::value) {
        using E = typename T::value_type;
        if (!v.is_array()) Fail(name, "an array is needed");
        T out{};
        // A vector takes the length of the JSON array, while a fixed array must match exactly:
        // three values for an array of four fail.
        if constexpr (engine::IsVector<T>::value) out.resize(v.size());
        else if (v.size() != out.size()) Fail(name, "wrong array length");
        for (std::size_t i = 0; i < v.size(); ++i) {
            if constexpr (IsPrimitive<E>) {
                out[i] = ConvertPrimitive<E>(name, v[i]);
            } else {
                // Elements that are not primitive must be maps, so a list of lists is refused.
                if (!v[i].is_object()) Fail(name, "an array of maps is needed");
                E element{};
                DecodeInto(element, v[i]);
                out[i] = std::move(element);
            }
        }
        field = std::move(out);
    } else if constexpr (engine::IsStringMap<T>::value) {
        if (!v.is_object()) Fail(name, "a map is needed");
        T out{};
        engine::ReadValue(v, out, nullptr);
        field = std::move(out);
    } else if constexpr (engine::Reflectable<T>) {
        if (!v.is_object()) Fail(name, "a map is needed");
        // Starts from the record's defaults, not the field's present value. A nested map that
        // gives just x resets y to its default, whereas Decode itself keeps top-level fields
        // without a key.
        T out{};
        DecodeInto(out, v);
        field = std::move(out);
    } else {
        engine::ReadValue(v, field, nullptr);
    }
}

// Writes straight into the record, so when a later field throws, the fields before it keep their
// new values. Decode into a scratch copy where all or nothing is needed.
struct Decoder {
    const engine::Json& dictionary;
    template <class T>
    void operator()(const char* name, T& field) {
        auto it = dictionary.find(name);
        if (it != dictionary.end()) DecodeField(name, *it, field);
    }
};

struct FieldCounter {
    int count = 0;
    template <class T>
    void operator()(const char*, T&) { ++count; }
};

template <class T>
void DecodeInto(T& ret, const engine::Json& dictionary) {
    // A record without fields has nothing to read and accepts any value. Nested calls have already
    // checked for a map, so this serves the outermost one.
    if (!dictionary.is_object()) {
        FieldCounter c;
        ret.Reflect(c);
        if (c.count > 0) throw std::invalid_argument("DictionaryUtils.Decode: no map to decode from");
        return;
    }
    Decoder d{dictionary};
    ret.Reflect(d);
}

// Mirrors DecodeField: primitives directly, lists element by element, nested records as
// sub-objects, and the rest, string maps among them, through engine::WriteValue.
struct Encoder {
    engine::Json& out;
    template <class T>
    void operator()(const char* name, T& field) {
        if constexpr (IsPrimitive<T>) {
            out[name] = engine::WriteValue(field, nullptr);
        } else if constexpr (engine::IsVector<T>::value || engine::IsArray<T>::value) {
            using E = typename T::value_type;
            engine::Json a = engine::Json::array();
            for (auto& e : field) {
                if constexpr (IsPrimitive<E>) {
                    a.push_back(engine::WriteValue(e, nullptr));
                } else {
                    engine::Json sub = engine::Json::object();
                    // The nested encoder writes into sub by reference, so sub may be moved into
                    // the array only after Reflect returns.
                    Encoder enc{sub};
                    e.Reflect(enc);
                    a.push_back(std::move(sub));
                }
            }
            out[name] = std::move(a);
        } else if constexpr (engine::Reflectable<T>) {
            engine::Json sub = engine::Json::object();
            Encoder enc{sub};
            field.Reflect(enc);
            out[name] = std::move(sub);
        } else {
            out[name] = engine::WriteValue(field, nullptr);
        }
    }
};

}  // namespace detail

// Fills the caller's record in place and returns the same reference, not a copy.
template <class T>
T& Decode(T& ret, const engine::Json& dictionary) {
    detail::DecodeInto(ret, dictionary);
    return ret;
}

template <class T>
engine::Json encode(const T& obj) {
    // Encoder takes fields by non-const reference, which a const record cannot give, so the walk
    // runs over a copy and obj stays untouched.
    T copy = obj;
    engine::Json out = engine::Json::object();
    detail::Encoder e{out};
    copy.Reflect(e);
    return out;
}

}  // namespace DictionaryUtils

}  // namespace UlmNet
