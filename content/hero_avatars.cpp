/*
 * Builds the hero portraits as JSON recipes in memory and leaves writing them to the caller.
 * Generate runs Portrait twice for a hero, plain and locked, and turns the results into text under
 * their resource paths. The colours come from the fighter templates' palette, so a change there
 * alters the portraits too, and Differences then reports the committed files until they are
 * written again. No state is kept between calls.
 */
#include "content/hero_avatars.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/fighter_templates.h"

namespace HeroAvatarContent {
namespace {

using J = nlohmann::ordered_json;
using Rgb = std::array<double, 3>;

// Channels are clamped before rounding, which keeps them at two hex digits: 0.45 gives 114.75,
// rounds to 115 and prints as 73. The eight bytes hold the hash sign, six digits and the
// terminator exactly.
std::string Hex(const Rgb& c) {
    const auto byte = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", byte(c[0]), byte(c[1]), byte(c[2]));
    return buf;
}

// A factor above 1, such as the 1.1 of the knight's blade, may push a channel past 1.0; Hex clamps
// it later.
Rgb Shade(const Rgb& c, double f) { return {c[0] * f, c[1] * f, c[2] * f}; }

J Layer(const char* shape, const std::string& fill, std::array<double, 4> area) {
    return J{{"shape", shape}, {"fill", fill}, {"area", J::array({area[0], area[1], area[2], area[3]})}};
}

// Casters (ids 1 to 11) wear a pointed hood and hold an orb; knights (12 to 22) a helmet with a
// plume and a blade. `locked` draws the same figure as a dark silhouette with a question mark.
J Portrait(int id, bool locked) {
    const FighterContent::HeroPalette p = FighterContent::HeroColours(id);
    const bool caster = id <= 11;
    const std::string silhouette = "#262630";
    // When locked, all the figure's layers share one colour, so the shapes merge into a
    // silhouette.
    const auto fill = [&](const Rgb& c) { return locked ? silhouette : Hex(c); };

    J layers = J::array();
    if (caster) {
        layers.push_back(Layer("triangle", fill(p.main), {0.14, 0.52, 0.72, 0.48}));
        layers.push_back(Layer("rect", fill(p.trim), {0.3, 0.62, 0.4, 0.05}));
        layers.push_back(Layer("circle", fill(p.skin), {0.32, 0.3, 0.36, 0.36}));
        layers.push_back(Layer("triangle", fill(p.main), {0.25, 0.05, 0.5, 0.33}));
        layers.push_back(Layer("rect", fill(Shade(p.trim, 0.8)), {0.77, 0.3, 0.04, 0.6}));
        layers.push_back(Layer("circle", fill(p.accent), {0.71, 0.17, 0.16, 0.16}));
    } else {
        layers.push_back(Layer("roundedRect", fill(p.main), {0.17, 0.6, 0.66, 0.4}));
        layers.push_back(Layer("rect", fill(p.trim), {0.17, 0.74, 0.66, 0.05}));
        layers.push_back(Layer("circle", fill(p.skin), {0.32, 0.28, 0.36, 0.36}));
        layers.push_back(Layer("roundedRect", fill(p.trim), {0.28, 0.18, 0.44, 0.2}));
        layers.push_back(Layer("triangle", fill(p.accent), {0.43, 0.04, 0.14, 0.16}));
        layers.push_back(Layer("diamond", fill(Shade(p.trim, 1.1)), {0.78, 0.18, 0.12, 0.56}));
    }
    if (locked) {
        J mark = Layer("none", "#000000", {0.3, 0.3, 0.4, 0.4});
        mark["text"] = "?";
        mark["textColor"] = "#9a9aaa";
        mark["textSize"] = 0.9;
        layers.push_back(mark);
    }
    return J{{"shape", "roundedRect"},
             {"fill", locked ? std::string("#4a4a55") : Hex(Shade(p.main, 0.45))},
             {"outline", locked ? std::string("#1a1a20") : Hex(p.trim)},
             {"outlineWidth", 0.05},
             {"cornerRadius", 0.15},
             {"layers", layers}};
}

}  // namespace

std::vector<File> Generate() {
    std::vector<File> files;
    for (int id = 1; id <= 22; ++id) {
        for (const bool locked : {false, true}) {
            const std::string name = std::to_string(id) + (locked ? "lock" : "");
            // The ordered JSON type keeps keys in insertion order, so reordering fields in
            // Portrait changes the text and makes the committed files differ. The final newline is
            // part of that comparison.
            files.push_back({"content/resources/HeroAvatar/" + name + ".json", Portrait(id, locked).dump(1, '\t') + "\n"});
        }
    }
    return files;
}

std::vector<std::string> Differences(const std::filesystem::path& root) {
    return GeneratedContent::Differences(root, Generate());
}

}  // namespace HeroAvatarContent
