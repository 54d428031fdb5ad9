#pragma once
// Small builders for template JSON, shared by the content generators so every generated file
// rounds and spells its values the same way.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace TemplateJson {

using J = nlohmann::ordered_json;

struct Rgb {
    double r, g, b;
};

// Three decimals: generated files stay short and stable across compilers.
inline double R3(double v) { return std::round(v * 1000.0) / 1000.0; }
inline J Col(Rgb c, double a = 1) { return J::array({R3(c.r), R3(c.g), R3(c.b), R3(a)}); }
inline J V3(double x, double y, double z) { return J::array({R3(x), R3(y), R3(z)}); }
inline Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
inline Rgb Scale(Rgb a, double f) { return {std::min(1.0, a.r * f), std::min(1.0, a.g * f), std::min(1.0, a.b * f)}; }

inline J Ref(const std::string& path) { return J{{"ref", path}}; }
inline J Ref(const std::string& path, const std::string& component) {
    return J{{"ref", path}, {"component", component}};
}
inline J Prefab(const std::string& path) { return J{{"prefab", path}}; }
inline J Asset(const std::string& path) { return J{{"asset", path}}; }

inline J Node(const std::string& name, J components = J::array(), J children = J::array()) {
    J n;
    n["name"] = name;
    if (!components.empty()) n["components"] = std::move(components);
    if (!children.empty()) n["children"] = std::move(children);
    return n;
}

inline J At(J node, double x, double y, double z) {
    node["position"] = V3(x, y, z);
    return node;
}

}  // namespace TemplateJson
