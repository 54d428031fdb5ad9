#pragma once
// Strict reading of hand-written recipe files (sounds, sprites): every error names the key at
// fault, so a typo in content is caught at load with a message that points at it.
#include <cmath>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine::recipe_json {

template <class Error>
[[noreturn]] void Fail(std::string_view kind, const std::string& path, const std::string& why) {
    throw Error(std::string(kind) + ": " + (path.empty() ? std::string("top level") : path) + ": " + why);
}

template <class Error>
float Number(std::string_view kind, const nlohmann::json& v, const std::string& path, float min, float max) {
    if (!v.is_number()) Fail<Error>(kind, path, "expected a number");
    const double d = v.get<double>();
    if (!std::isfinite(d) || d < min || d > max)
        Fail<Error>(kind, path, "out of range " + std::to_string(min) + " .. " + std::to_string(max));
    return static_cast<float>(d);
}

}  // namespace engine::recipe_json
