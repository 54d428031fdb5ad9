#pragma once
#include <array>
#include <charconv>
#include <concepts>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/json_parse.h"
#include "engine/core/reflect.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

// How references to engine objects are written and read. Inside a template they are paths from
// the template's root; anything else is named by instance id; {"prefab": path} names a template.
class RefScope {
public:
    virtual ~RefScope() = default;
    // Object or component named by `j`, or null.
    virtual Object* Resolve(const Json& j) = 0;
    virtual OrderedJson Encode(const Object* target) = 0;
};

// A float written the shortest way that reads back the same float: 0.1f as 0.1, 0 as 0.0.
inline OrderedJson FloatJson(float f) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, f);
    return OrderedJson(std::strtod(std::string(buf, res.ptr).c_str(), nullptr));
}

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsArray : std::false_type {};
template <class T, std::size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class T>
struct IsStringMap<std::map<std::string, T>> : std::true_type {};

// Reference fields may name a loaded asset by resource path: {"asset": "Materials/Red"}, or the
// path alone ("Audio/ButtonClick"). Each asset type that can be named so registers how it is
// loaded (RegisterAssetLoader, or Resources::RegisterAssetType<T>() for settings assets).
void RegisterAssetLoader(const std::type_info& type, std::function<Object*(std::string_view)> load);

// Assets that know their own path are written back by it, so copies keep them.
template <class T>
concept KnowsResourcePath = requires(const T& t) {
    { t.resourcePath() } -> std::convertible_to<std::string>;
};

template <class T>
void ReadValue(const Json& j, T& v, RefScope* scope);
template <class T>
OrderedJson WriteValue(T& v, RefScope* scope);

namespace detail {
float ReadFloat(const Json& j, float fallback);
Vector3 ReadVector3(const Json& j, Vector3 fallback);
Vector2 ReadVector2(const Json& j, Vector2 fallback);
Quaternion ReadQuaternion(const Json& j, Quaternion fallback);
Color ReadColor(const Json& j, Color fallback);
// The asset at `path` through the loader of `type`; null (with a warning) when there is none.
Object* LoadAssetRef(const Json& path, const std::type_info& type);
// {"r":0..255, ...} or [r, g, b, a]; channels outside a byte are clamped.
Color32 ReadColor32(const Json& j, Color32 fallback);

template <class T>
T* AsTarget(Object* o) {
    if (!o) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
        if (auto* go = dynamic_cast<GameObject*>(o)) return go;
        if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject();
        return nullptr;
    } else {
        if (auto* t = dynamic_cast<T*>(o)) return t;
        if constexpr (std::is_base_of_v<Component, T>) {
            if (auto* go = dynamic_cast<GameObject*>(o)) return go->GetComponent<T>();
            if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject()->GetComponent<T>();
        }
        return nullptr;
    }
}
}  // namespace detail

struct JsonReader {
    const Json& j;
    RefScope* scope;
    template <class T>
    void operator()(const char* name, T& field) {
        auto it = j.find(name);
        if (it != j.end()) ReadValue(*it, field, scope);
    }
};

struct JsonWriter {
    OrderedJson& j;
    RefScope* scope;
    template <class T>
    void operator()(const char* name, T& field) {
        j[name] = WriteValue(field, scope);
    }
};

// Missing keys keep their values; keys without a field are ignored; a value of the wrong
// kind leaves the field as it was. A number that its field cannot hold exactly (a fraction
// for an integer, or out of the field's range) is of the wrong kind.
template <class T>
void ReadValue(const Json& j, T& v, RefScope* scope) {
    if constexpr (std::is_same_v<T, bool>) {
        if (j.is_boolean()) v = j.get<bool>();
        else if (j.is_number_integer()) v = j.get<long long>() != 0;
    } else if constexpr (std::is_enum_v<T>) {
        if (const auto n = JsonInteger<std::underlying_type_t<T>>(j)) v = static_cast<T>(*n);
    } else if constexpr (std::is_integral_v<T>) {
        if (const auto n = JsonInteger<T>(j)) v = *n;
    } else if constexpr (std::is_same_v<T, float>) {
        v = detail::ReadFloat(j, v);
    } else if constexpr (std::is_same_v<T, double>) {
        if (const auto d = JsonFloat<double>(j)) v = *d;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (j.is_string()) v = j.get<std::string>();
    } else if constexpr (std::is_same_v<T, Vector2>) {
        v = detail::ReadVector2(j, v);
    } else if constexpr (std::is_same_v<T, Vector3>) {
        v = detail::ReadVector3(j, v);
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        v = detail::ReadQuaternion(j, v);
    } else if constexpr (std::is_same_v<T, Color>) {
        v = detail::ReadColor(j, v);
    } else if constexpr (std::is_same_v<T, Color32>) {
        v = detail::ReadColor32(j, v);
    } else if constexpr (IsRef<T>::value) {
        using Target = typename IsRef<T>::Target;
        if (j.is_null()) v = nullptr;
        else if (j.is_string()) v = detail::AsTarget<Target>(detail::LoadAssetRef(j, typeid(Target)));
        else if (j.is_object() && j.contains("asset")) v = detail::AsTarget<Target>(detail::LoadAssetRef(j["asset"], typeid(Target)));
        else if (scope) v = detail::AsTarget<Target>(scope->Resolve(j));
    } else if constexpr (IsVector<T>::value || IsArray<T>::value) {
        if (!j.is_array()) return;
        if constexpr (IsVector<T>::value) v.resize(j.size());
        for (std::size_t i = 0; i < j.size() && i < v.size(); ++i) {
            if constexpr (std::is_same_v<T, std::vector<bool>>) {  // packed: no reference to an element
                bool b = v[i];
                ReadValue(j[i], b, scope);
                v[i] = b;
            } else {
                ReadValue(j[i], v[i], scope);
            }
        }
    } else if constexpr (IsStringMap<T>::value) {
        if (!j.is_object()) return;
        for (auto it = j.begin(); it != j.end(); ++it) ReadValue(it.value(), v[it.key()], scope);
    } else if constexpr (Reflectable<T>) {
        if (!j.is_object()) return;
        JsonReader r{j, scope};
        v.Reflect(r);
    } else {
        static_assert(sizeof(T) == 0, "no JSON form for this field type");
    }
}

template <class T>
OrderedJson WriteValue(T& v, RefScope* scope) {
    if constexpr (std::is_same_v<T, bool>) {
        return v;
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<long long>(v);
    } else if constexpr (std::is_integral_v<T>) {
        return v;
    } else if constexpr (std::is_same_v<T, float>) {
        return FloatJson(v);
    } else if constexpr (std::is_same_v<T, double>) {
        return v;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return v;
    } else if constexpr (std::is_same_v<T, Vector2>) {
        return OrderedJson{{"x", FloatJson(v.x)}, {"y", FloatJson(v.y)}};
    } else if constexpr (std::is_same_v<T, Vector3>) {
        return OrderedJson{{"x", FloatJson(v.x)}, {"y", FloatJson(v.y)}, {"z", FloatJson(v.z)}};
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        return OrderedJson{{"x", FloatJson(v.x)}, {"y", FloatJson(v.y)}, {"z", FloatJson(v.z)}, {"w", FloatJson(v.w)}};
    } else if constexpr (std::is_same_v<T, Color>) {
        return OrderedJson{{"r", FloatJson(v.r)}, {"g", FloatJson(v.g)}, {"b", FloatJson(v.b)}, {"a", FloatJson(v.a)}};
    } else if constexpr (std::is_same_v<T, Color32>) {
        return OrderedJson{{"r", v.r}, {"g", v.g}, {"b", v.b}, {"a", v.a}};
    } else if constexpr (IsRef<T>::value) {
        auto* target = v.get();
        if (!target) return nullptr;
        if constexpr (KnowsResourcePath<typename IsRef<T>::Target>) {
            if (!target->resourcePath().empty()) return target->resourcePath();
        }
        if (scope) return scope->Encode(target);
        return OrderedJson{{"instanceID", static_cast<const Object*>(target)->GetInstanceID()}};
    } else if constexpr (IsVector<T>::value || IsArray<T>::value) {
        OrderedJson out = OrderedJson::array();
        if constexpr (std::is_same_v<T, std::vector<bool>>) {
            for (bool e : v) out.push_back(e);
        } else {
            for (auto& e : v) out.push_back(WriteValue(e, scope));
        }
        return out;
    } else if constexpr (IsStringMap<T>::value) {
        // A map's keys are unique, so each goes straight to the end.
        OrderedJson out = OrderedJson::object();
        auto& entries = ObjectEntries(out);
        entries.reserve(v.size());
        for (auto& [k, e] : v) entries.emplace_back(k, WriteValue(e, scope));
        return out;
    } else if constexpr (Reflectable<T>) {
        OrderedJson out = OrderedJson::object();
        JsonWriter w{out, scope};
        v.Reflect(w);
        return out;
    } else {
        static_assert(sizeof(T) == 0, "no JSON form for this field type");
    }
}

// Plain-object JSON of a reflected type, written compactly with fields in declaration order.
namespace JsonUtility {
template <class T>
std::string ToJson(const T& value, bool pretty = false) {
    T copy = value;
    OrderedJson j = WriteValue(copy, nullptr);
    return pretty ? j.dump(4) : j.dump();
}
// Reads outside text as ParseJson does; throws std::invalid_argument for text that is not a
// JSON object.
void ParseObject(std::string_view text, Json& out);
template <class T>
void FromJsonOverwrite(std::string_view text, T& value) {
    Json j;
    ParseObject(text, j);
    ReadValue(j, value, nullptr);
}
template <class T>
T FromJson(std::string_view text) {
    T value{};
    FromJsonOverwrite(text, value);
    return value;
}
}  // namespace JsonUtility

}  // namespace engine
