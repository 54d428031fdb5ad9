/*
 * Reads JSON into the engine's vector, rotation and colour types and turns asset paths into loaded
 * objects. The value readers take the field's present value as a fallback, so input of the wrong
 * kind leaves it unchanged. Asset references go through one table of loaders keyed by type, so a
 * type's loader must be registered before a reference to it is read.
 */
#include "engine/core/json_codec.h"

#include <stdexcept>
#include <typeindex>
#include <unordered_map>

#include "engine/log/log.h"

namespace engine {

namespace detail {

float ReadFloat(const Json& j, float fallback) { return JsonFloat<float>(j).value_or(fallback); }

namespace {
float At(const Json& j, std::size_t i, float fallback) { return i < j.size() ? ReadFloat(j[i], fallback) : fallback; }
float Key(const Json& j, const char* k, float fallback) {
    auto it = j.find(k);
    return it == j.end() ? fallback : ReadFloat(*it, fallback);
}
}  // namespace

// Vectors are written as {"x":..,"y":..,"z":..}; content may also use [x, y, z].
Vector3 ReadVector3(const Json& j, Vector3 v) {
    // A short array sets only the leading components: [5] read over (1, 2, 3) gives (5, 2, 3).
    if (j.is_array()) return {At(j, 0, v.x), At(j, 1, v.y), At(j, 2, v.z)};
    if (j.is_object()) return {Key(j, "x", v.x), Key(j, "y", v.y), Key(j, "z", v.z)};
    return v;
}

Vector2 ReadVector2(const Json& j, Vector2 v) {
    if (j.is_array()) return {At(j, 0, v.x), At(j, 1, v.y)};
    if (j.is_object()) return {Key(j, "x", v.x), Key(j, "y", v.y)};
    return v;
}

// Quaternions: {"x","y","z","w"} or [x, y, z, w]; three numbers are Euler angles in degrees.
Quaternion ReadQuaternion(const Json& j, Quaternion q) {
    if (j.is_array()) {
        // Angles left unread count as 0, not as the old rotation, whose components are not angles.
        if (j.size() == 3) return Quaternion::Euler(At(j, 0, 0), At(j, 1, 0), At(j, 2, 0));
        if (j.size() == 4) return Quaternion(At(j, 0, 0), At(j, 1, 0), At(j, 2, 0), At(j, 3, 1));
        return q;
    }
    if (j.is_object()) {
        // Without "w" the keys are Euler angles, so {"y": 90} is a 90 degree turn about y.
        if (!j.contains("w")) return Quaternion::Euler(Key(j, "x", 0), Key(j, "y", 0), Key(j, "z", 0));
        return Quaternion(Key(j, "x", q.x), Key(j, "y", q.y), Key(j, "z", q.z), Key(j, "w", q.w));
    }
    return q;
}

// Colours: {"r","g","b","a"}, [r, g, b(, a)] or an HTML colour text such as "#ff8800".
Color ReadColor(const Json& j, Color c) {
    // Three numbers mean an opaque colour; the object form keeps the old alpha instead.
    if (j.is_array()) return {At(j, 0, c.r), At(j, 1, c.g), At(j, 2, c.b), At(j, 3, 1)};
    if (j.is_object()) return {Key(j, "r", c.r), Key(j, "g", c.g), Key(j, "b", c.b), Key(j, "a", c.a)};
    if (j.is_string()) {
        Color parsed;
        if (ParseHtmlColor(j.get<std::string>(), parsed)) return parsed;
    }
    return c;
}

namespace {
std::unordered_map<std::type_index, std::function<Object*(std::string_view)>>& AssetLoaders() {
    // Built on first use, so loaders can register during static initialisation in any order.
    static std::unordered_map<std::type_index, std::function<Object*(std::string_view)>> loaders;
    return loaders;
}
}  // namespace

// Each failure returns null, which ReadValue then stores: a bad path clears the field.
Object* LoadAssetRef(const Json& path, const std::type_info& type) {
    if (!path.is_string()) {
        Log::Warning("Asset reference without a path: " + DescribeJson(path));
        return nullptr;
    }
    // The lookup matches the exact type; a loader registered for a base class is not found.
    auto it = AssetLoaders().find(type);
    if (it == AssetLoaders().end()) {
        Log::Warning("No asset of this field's type can be named by path: \"" + path.get<std::string>() + "\"");
        return nullptr;
    }
    Object* asset = it->second(path.get<std::string>());
    if (!asset) Log::Warning("Asset not found: \"" + path.get<std::string>() + "\"");
    return asset;
}

Color32 ReadColor32(const Json& j, Color32 c) {
    auto byte = [](const Json& v, uint8_t fallback) -> uint8_t {
        if (!v.is_number()) return fallback;
        const double d = v.get<double>();
        // Clamps before the cast, since converting an out-of-range double is undefined: 300 gives
        // 255, -4 gives 0, 127.9 gives 127.
        return static_cast<uint8_t>(!(d > 0) ? 0 : d >= 255 ? 255 : d);
    };
    auto key = [&](const char* k, uint8_t fallback) {
        auto it = j.find(k);
        return it == j.end() ? fallback : byte(*it, fallback);
    };
    auto at = [&](std::size_t i, uint8_t fallback) { return i < j.size() ? byte(j[i], fallback) : fallback; };
    if (j.is_array()) return {at(0, c.r), at(1, c.g), at(2, c.b), at(3, 255)};
    if (j.is_object()) return {key("r", c.r), key("g", c.g), key("b", c.b), key("a", c.a)};
    return c;
}

}  // namespace detail

void RegisterAssetLoader(const std::type_info& type, std::function<Object*(std::string_view)> load) {
    // Registering a type again replaces its loader.
    detail::AssetLoaders()[std::type_index(type)] = std::move(load);
}

void JsonUtility::ParseObject(std::string_view text, Json& out) {
    // Parsed into a local so that a throw leaves the caller's value untouched.
    Json j = ParseJson(text);
    if (!j.is_object()) throw std::invalid_argument("not a JSON object");
    out = std::move(j);
}

}  // namespace engine
