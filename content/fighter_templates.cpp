// The fighter templates, generated. Everything a template says is decided here; the files under
// content/resources are its output (tools/gen_fighters writes them, the content tests check them).
//
// Hero statistics follow the health and attack texts of the hero cards. A card text without a
// suffix is the value itself. A text "nK" only says the value lies in [n * 1000, n * 1000 + 999];
// there the value is the previous hero's value times the growth ratio of the kind's last two exact
// values (e.g. melee health 627 / 267), rounded and then moved into the card's range when it falls
// outside. Hero 17's health is thus 627 * 627 / 267 = 1472.
//
// Enemies and bosses: the numbers the game's design leaves open come from a Tuning
// (content/fighter_tuning.cpp, written by tools/tune_fighters), and this file turns them into
// templates by one rule:
//   - enemy n has the shape of hero n (enemies 1 to 9 that of ranged hero n, 12 to 20 that of melee
//     hero n) times its factor m(n): health and attack are hero n's times m(n), rounded, at least
//     4 and 2. Every enemy attacks once a second and walks at 2.5;
//   - boss k carries the multiplier id the tuning gives it (the board derives its health and
//     attack from the level index and that id) and the tuning's attackCD.
// The tuning is found by real play, never by a formula: tune_fighters plays the scripted player
// (buy the cheaper hero while the money allows, merge, fight, never claim an ad) through the
// levels from fresh folders on several seeds, measures each fight, and moves the factors and the
// bosses' cool-downs until the climb meets its targets (ordinary levels won on at least 80 % of
// attempts, bosses beaten at the first attempt on 40 to 70 % of their levels, never more than four
// losses in a row). Each boss's pace is then set on many more seeds, and the numbers that first
// stand past level 100 (9 and 20) are set on climbs to level 300, a step below the strongest that
// keeps those free of walls; tools/curve reports the climb.
#include "content/template_json.h"
#include "content/fighter_templates.h"
#include "content/ability_templates.h"
#include "content/spell_templates.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "gameplay/board.h"
#include "gameplay/game_param.h"

namespace FighterContent {
namespace {

using namespace TemplateJson;

using J = nlohmann::ordered_json;

// ---------------------------------------------------------------- numbers

constexpr float kEnemyAttackCD = 1.0f;
constexpr float kEnemySpeed = 2.5f;

bool IsRanged(int id) { return id <= 11; }
int Tier(int id) { return IsRanged(id) ? id : id - 11; }

// Card text -> [lo, hi].
std::pair<int, int> CardRange(const std::string& text) {
    if (!text.empty() && text.back() == 'K') {
        const int n = std::stoi(text.substr(0, text.size() - 1));
        return {n * 1000, n * 1000 + 999};
    }
    const int v = std::stoi(text);
    return {v, v};
}

std::vector<int> KindSeries(int firstId, bool health) {
    std::vector<int> out;
    double ratio = 0;
    for (int id = firstId; id < firstId + 11; ++id) {
        auto [lo, hi] = CardRange(health ? GameParam::GetHpById(id) : GameParam::GetAtkById(id));
        int v;
        if (lo == hi) {
            v = lo;
            if (!out.empty()) ratio = static_cast<double>(v) / out.back();
        } else {
            v = static_cast<int>(std::lround(out.back() * ratio));
            v = std::clamp(v, lo, hi);
        }
        out.push_back(v);
    }
    return out;
}

struct Stat {
    int hp = 0, atk = 0;
};

Stat HeroStat(int id) {
    static const std::vector<int> rh = KindSeries(1, true), ra = KindSeries(1, false);
    static const std::vector<int> mh = KindSeries(12, true), ma = KindSeries(12, false);
    if (IsRanged(id)) return {rh[id - 1], ra[id - 1]};
    return {mh[id - 12], ma[id - 12]};
}


Stat EnemyStatOf(int n, const Tuning& tuning) {
    const Stat h = HeroStat(n);
    const auto it = tuning.enemyFactor.find(n);
    const double m = it == tuning.enemyFactor.end() ? 1.0 : it->second;
    // A floor, so the weakest goblin still shows a fight.
    return {std::max(4, static_cast<int>(std::lround(h.hp * m))), std::max(2, static_cast<int>(std::lround(h.atk * m)))};
}

std::map<int, Stat> EnemyStats(const Tuning& tuning) {
    std::map<int, Stat> out;
    for (int n : EnemyNumbers()) out[n] = EnemyStatOf(n, tuning);
    return out;
}

// Health and attack the board gives a boss of this id at this level.
Stat BossStatAt(int id, int level) {
    const MergeController::Stats s = MergeController::BossStats(level, id);
    return {s.MaxHp, s.atk};
}

// ---------------------------------------------------------------- JSON helpers





// Files collected while the templates are built; materials and sprites are written once each.
struct Out {
    std::map<std::string, std::string> files;  // path -> text
    std::map<std::string, Rgb> materials;      // name -> colour

    void Put(const std::string& resourcePath, const J& j) {
        files["content/resources/" + resourcePath + ".json"] = j.dump(1, '\t') + "\n";
    }
    // A material for this colour; named by role so the files read well.
    std::string Material(const std::string& name, Rgb c) {
        materials[name] = c;
        return "Materials/Fighters/" + name;
    }
};



J Turned(J node, double ex, double ey, double ez) {
    node["rotation"] = V3(ex, ey, ez);
    return node;
}

const char* ShapeName(int s) {
    static const char* names[] = {"Box", "Sphere", "Capsule", "Cylinder", "Quad", "Cone"};
    return names[s];
}
enum Shape { Box, Sphere, Capsule, Cylinder, Quad, Cone };

// One visible part of a model.
J Part(Out& out, const std::string& name, Shape shape, Rgb colour, const std::string& material, double sx, double sy,
       double sz, double x, double y, double z) {
    J mr = {{"type", "MeshRenderer"},
            {"materials", J::array({Asset(out.Material(material, colour))})},
            {"shape", static_cast<int>(shape)},
            {"size", V3(sx, sy, sz)}};
    (void)ShapeName;
    return At(Node(name, J::array({mr})), x, y, z);
}

J Particles(Rgb colour, double duration, double lifetime, double speed, double size, double rate, bool playOnAwake,
            int shapeType = 1, double radius = 0.3, std::uint32_t seed = 1) {
    return {{"type", "ParticleSystem"},
            {"main",
             {{"duration", R3(duration)},
              {"loop", false},
              {"playOnAwake", playOnAwake},
              {"startDelay", 0},
              {"startLifetime", R3(lifetime)},
              {"startSpeed", R3(speed)},
              {"startSize", R3(size)},
              {"startColor", Col(colour)},
              {"simulationSpeed", 1},
              {"maxParticles", 200},
              {"simulationSpace", 1}}},
            {"emission", {{"enabled", true}, {"rateOverTime", R3(rate)}}},
            {"shape", {{"enabled", true}, {"shapeType", shapeType}, {"angle", 25}, {"radius", R3(radius)}}},
            {"randomSeed", seed}};
}

// Goes just before every audio source: it mutes the source while the sound switch is off, and
// first on the object it does so before the source plays on awake.
J SoundSwitch() { return {{"type", "AudioState"}}; }

J Audio(const std::string& clip, double volume, bool playOnAwake) {
    return {{"type", "AudioSource"}, {"clip", Asset(clip)}, {"playOnAwake", playOnAwake}, {"loop", false},
            {"volume", R3(volume)}, {"spatialBlend", 0}};
}

// ---------------------------------------------------------------- sounds, sprites, materials

void Sounds(Out& out) {
    auto tone = [](const char* wave, double start, double duration, double freq, double freqEnd, double volume) {
        return J{{"wave", wave}, {"start", start}, {"duration", duration}, {"freq", freq}, {"freqEnd", freqEnd}, {"volume", volume}};
    };
    auto recipe = [](J tones, double attack, double decay, double sustain, double release, int seed) {
        return J{{"tones", std::move(tones)},
                 {"envelope", {{"attack", attack}, {"decay", decay}, {"sustain", sustain}, {"release", release}}},
                 {"volume", 0.8},
                 {"seed", seed}};
    };
    out.Put("Audio/Fighters/Swing", recipe(J::array({tone("noise", 0, 0.14, 3000, 900, 0.5)}), 0.005, 0.05, 0.4, 0.05, 11));
    out.Put("Audio/Fighters/Cast", recipe(J::array({tone("sine", 0, 0.35, 420, 880, 0.35), tone("triangle", 0.05, 0.3, 630, 1320, 0.2)}), 0.02, 0.1, 0.6, 0.1, 12));
    out.Put("Audio/Fighters/Release", recipe(J::array({tone("square", 0, 0.12, 990, 660, 0.25)}), 0.005, 0.03, 0.5, 0.04, 13));
    out.Put("Audio/Fighters/Hit", recipe(J::array({tone("noise", 0, 0.08, 1800, 600, 0.5), tone("sine", 0, 0.1, 160, 90, 0.4)}), 0.002, 0.04, 0.3, 0.03, 14));
    out.Put("Audio/Fighters/Critical", recipe(J::array({tone("saw", 0, 0.18, 520, 1040, 0.3), tone("noise", 0, 0.1, 2600, 1200, 0.35)}), 0.003, 0.05, 0.5, 0.05, 15));
    out.Put("Audio/Fighters/Roar", recipe(J::array({tone("saw", 0, 0.6, 110, 70, 0.45), tone("noise", 0, 0.5, 500, 300, 0.2)}), 0.05, 0.2, 0.6, 0.2, 16));
    out.Put("Audio/Fighters/Coins", recipe(J::array({tone("square", 0, 0.07, 1568, 1568, 0.2), tone("square", 0.07, 0.07, 2093, 2093, 0.2),
                                                      tone("square", 0.14, 0.12, 2637, 2637, 0.2)}), 0.002, 0.02, 0.6, 0.03, 17));
}

// Level frames: "Frames/" + (level mod 11), so the top level's frame is "Frames/0", as the hero
// cards name them.
const std::array<Rgb, 11>& FrameColours() {
    static const std::array<Rgb, 11> c = {{{0.95, 0.3, 0.95},  // 0: the top level
                                           {0.6, 0.6, 0.6},   {0.45, 0.75, 0.35}, {0.3, 0.65, 0.9},  {0.55, 0.4, 0.9},
                                           {0.95, 0.75, 0.2}, {0.95, 0.5, 0.2},   {0.9, 0.25, 0.25}, {0.85, 0.2, 0.55},
                                           {0.3, 0.85, 0.85}, {1.0, 0.9, 0.55}}};
    return c;
}

std::string Hex(Rgb c) {
    char buf[8];
    auto b = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", b(c.r), b(c.g), b(c.b));
    return buf;
}

// The overhead health bars, in the panel's units: the sprite bars carry their thin shape in their
// sprites, drawn from the left end, so the fighter's reset of the bar's scale to 1 and the x scale
// of the health fraction keep them bars; the segmented bar runs just below them.
constexpr double kBarLength = 0.8;
constexpr double kBarThickness = 0.12;
constexpr double kSegmentedThickness = 0.07;
constexpr double kSegmentedY = -0.14;

J BarSprite(J recipe) {
    recipe["size"] = J::array({kBarLength, kBarThickness});
    recipe["pivot"] = J::array({0, 0.5});
    return recipe;
}

void Sprites(Out& out) {
    for (int n = 0; n <= 10; ++n) {
        const Rgb c = FrameColours()[static_cast<std::size_t>(n)];
        out.Put("Frames/" + std::to_string(n),
                J{{"shape", "hexagon"}, {"fill", Hex(Scale(c, 0.45))}, {"outline", Hex(c)}, {"outlineWidth", 0.14}});
    }
    out.Put("Stars/Yellow", J{{"shape", "star"}, {"fill", "#ffd21f"}, {"outline", "#8a5a00"}, {"outlineWidth", 0.08}});
    out.Put("Stars/Red", J{{"shape", "star"}, {"fill", "#ff4a3a"}, {"outline", "#6a0f08"}, {"outlineWidth", 0.08}});
    out.Put("Stars/Max", J{{"shape", "star"}, {"fill", "#ff6cf0"}, {"outline", "#ffffff"}, {"outlineWidth", 0.1},
                           {"layers", J::array({J{{"shape", "star"}, {"fill", "#fff4a0"}, {"area", J::array({0.3, 0.3, 0.4, 0.4})}}})}});
    out.Put("Bars/Back", BarSprite(J{{"shape", "rect"}, {"fill", "#1a1a1acc"}, {"outline", "#000000"}, {"outlineWidth", 0.12}}));
    out.Put("Bars/Fill", BarSprite(J{{"shape", "rect"}, {"fill", "#ffffff"}}));
    out.Put("Bars/Yellow", BarSprite(J{{"shape", "rect"}, {"fill", "#ffd84a"}}));
    out.Put("Bars/Coin", J{{"shape", "coin"}, {"fill", "#ffc61a"}, {"outline", "#8a5a00"}, {"outlineWidth", 0.1}});
}

void Materials(Out& out) {
    for (const auto& [name, c] : out.materials)
        out.Put("Materials/Fighters/" + name, J{{"shader", "Standard"}, {"colors", {{"_Color", Col(c)}}}, {"floats", {{"_Glossiness", 0.3}}}});
}

// ---------------------------------------------------------------- effects

// An impact: a spark at hit height (the protocol keeps the template's height), a hit sound, and
// its effect components.
J ImpactTemplate(Rgb colour, double size, J effects = J::array(), J children = J::array()) {
    J comps = J::array({Particles(colour, 0.4, 0.35, 3.5, 0.25 * size, 60 * size, true, 1, 0.2 * size, 7),
                        SoundSwitch(), Audio("Audio/Fighters/Hit", 0.25, true)});
    for (auto& e : effects) comps.push_back(e);
    return At(Node("Impact", comps, children), 0, 1.0, 0);
}

void CommonEffects(Out& out) {
    // The death puff; also seen once when a fighter appears, since the fighter's own copy of it
    // plays as it is created.
    out.Put("Prefabs/Effects/Death", Node("Death", J::array({Particles({0.55, 0.55, 0.55}, 0.8, 0.9, 1.5, 0.5, 50, true, 1, 0.5, 3)})));
    out.Put("Prefabs/Effects/Win", Node("Win", J::array({Particles({0.55, 0.9, 0.3}, 1.2, 1.0, 4, 0.2, 60, true, 0, 0.4, 4)})));
    out.Put("Prefabs/Effects/CoinBurst",
            Node("CoinBurst", J::array({Particles({1.0, 0.8, 0.1}, 0.8, 1.2, 6, 0.3, 80, true, 0, 0.5, 5),
                                        SoundSwitch(), Audio("Audio/Fighters/Coins", 0.5, true)})));
    out.Put("Prefabs/Effects/Heal", At(Node("Heal", J::array({Particles({0.3, 1.0, 0.45}, 0.8, 0.8, 1.5, 0.25, 40, true, 1, 0.5, 6)})), 0, 1, 0));
    out.Put("Prefabs/Effects/Bonus", At(Node("Bonus", J::array({Particles({1.0, 0.9, 0.3}, 0.8, 0.8, 2, 0.2, 40, true, 1, 0.4, 8)})), 0, 1, 0));
    out.Put("Prefabs/Effects/Wash", At(Node("Wash", J::array({Particles({0.7, 0.05, 0.1}, 0.6, 0.6, 1.2, 0.3, 50, true, 1, 0.3, 9)})), 0, 1, 0));
    out.Put("Prefabs/Effects/CritStrike",
            At(Node("CritStrike", J::array({Particles({1.0, 0.95, 0.4}, 0.5, 0.4, 5, 0.35, 120, true, 1, 0.3, 10),
                                             SoundSwitch(), Audio("Audio/Fighters/Critical", 0.25, true)})), 0, 1.2, 0));
    out.Put("Prefabs/Effects/BlockText",
            Node("BlockText", J::array({J{{"type", "TextMesh"}, {"text", "<b>Block!</b>"}, {"fontSize", 28}, {"color", Col({0.7, 0.85, 1.0})}}})));
}

// ---------------------------------------------------------------- models

struct Look {
    Rgb main, trim, skin, accent;
    double scale;
};

// Trim by tier band: bronze, silver, gold, crystal.
Rgb TrimFor(int tier) {
    if (tier <= 3) return {0.72, 0.45, 0.2};
    if (tier <= 6) return {0.8, 0.82, 0.86};
    if (tier <= 9) return {1.0, 0.8, 0.2};
    return {0.6, 1.0, 1.0};
}

// A robed caster: robe, hood, face, sleeves, a staff with an orb; more trim as the tier rises.
J CasterModel(Out& out, const std::string& key, const Look& l, int tier) {
    J parts = J::array();
    parts.push_back(Part(out, "Robe", Cone, l.main, key + "Robe", 0.9, 1.3, 0.9, 0, 0.65, 0));
    parts.push_back(Part(out, "Body", Capsule, l.main, key + "Robe", 0.55, 0.9, 0.55, 0, 1.25, 0));
    parts.push_back(Part(out, "Head", Sphere, l.skin, key + "Skin", 0.42, 0.42, 0.42, 0, 1.85, 0.02));
    parts.push_back(Part(out, "Hood", Cone, Scale(l.main, 0.8), key + "Hood", 0.55, 0.55, 0.55, 0, 2.15, -0.03));
    parts.push_back(Part(out, "Belt", Cylinder, l.trim, key + "Trim", 0.6, 0.08, 0.6, 0, 1.0, 0));
    parts.push_back(Part(out, "Staff", Cylinder, {0.45, 0.3, 0.15}, "Wood", 0.07, 1.9, 0.07, 0.45, 1.0, 0.15));
    parts.push_back(Part(out, "Orb", Sphere, l.accent, key + "Orb", 0.24 + 0.015 * tier, 0.24 + 0.015 * tier, 0.24 + 0.015 * tier, 0.45, 2.0, 0.15));
    if (tier >= 3) parts.push_back(Part(out, "Hem", Cylinder, l.trim, key + "Trim", 0.92, 0.06, 0.92, 0, 0.05, 0));
    if (tier >= 5) {
        parts.push_back(Part(out, "ShoulderL", Sphere, l.trim, key + "Trim", 0.25, 0.18, 0.25, -0.3, 1.55, 0));
        parts.push_back(Part(out, "ShoulderR", Sphere, l.trim, key + "Trim", 0.25, 0.18, 0.25, 0.3, 1.55, 0));
    }
    if (tier >= 7) parts.push_back(Part(out, "Collar", Cylinder, l.trim, key + "Trim", 0.5, 0.1, 0.5, 0, 1.65, 0));
    if (tier >= 9) {
        parts.push_back(Part(out, "Halo", Cylinder, l.accent, key + "Orb", 0.7, 0.03, 0.7, 0, 2.45, 0));
        parts.push_back(Part(out, "OrbRingA", Sphere, l.accent, key + "Orb", 0.1, 0.1, 0.1, 0.7, 2.1, 0.15));
        parts.push_back(Part(out, "OrbRingB", Sphere, l.accent, key + "Orb", 0.1, 0.1, 0.1, 0.2, 2.1, 0.15));
    }
    if (tier >= 11) parts.push_back(Part(out, "Crown", Cone, {1.0, 0.85, 0.2}, "Crown", 0.3, 0.25, 0.3, 0, 2.5, 0));
    return parts;
}

// An armoured fighter: legs, breastplate, helmet, a weapon; shield, pauldrons, cape and crest by tier.
J KnightModel(Out& out, const std::string& key, const Look& l, int tier) {
    J parts = J::array();
    parts.push_back(Part(out, "LegL", Capsule, Scale(l.main, 0.6), key + "Dark", 0.25, 0.8, 0.25, -0.17, 0.4, 0));
    parts.push_back(Part(out, "LegR", Capsule, Scale(l.main, 0.6), key + "Dark", 0.25, 0.8, 0.25, 0.17, 0.4, 0));
    parts.push_back(Part(out, "Body", Box, l.main, key + "Armour", 0.7, 0.75, 0.45, 0, 1.15, 0));
    parts.push_back(Part(out, "Head", Sphere, l.skin, key + "Skin", 0.4, 0.4, 0.4, 0, 1.78, 0));
    parts.push_back(Part(out, "Helmet", Sphere, l.trim, key + "Trim", 0.46, 0.3, 0.46, 0, 1.9, -0.02));
    parts.push_back(Part(out, "Belt", Box, l.trim, key + "Trim", 0.74, 0.1, 0.48, 0, 0.82, 0));
    // The weapon grows from a short sword to a great blade.
    const double blade = 0.8 + 0.06 * tier;
    parts.push_back(Part(out, "Grip", Cylinder, {0.35, 0.22, 0.1}, "Leather", 0.07, 0.3, 0.07, 0.5, 1.0, 0.25));
    parts.push_back(Turned(Part(out, "Blade", Box, {0.85, 0.87, 0.9}, "Steel", 0.1, blade, 0.03, 0.5, 1.15 + blade / 2, 0.25), 0, 0, 0));
    parts.push_back(Part(out, "Guard", Box, l.trim, key + "Trim", 0.32, 0.06, 0.08, 0.5, 1.15, 0.25));
    if (tier >= 3) parts.push_back(Part(out, "Shield", Cylinder, l.accent, key + "Accent", 0.6, 0.08, 0.6, -0.48, 1.15, 0.15));
    if (tier >= 5) {
        parts.push_back(Part(out, "PauldronL", Sphere, l.trim, key + "Trim", 0.32, 0.22, 0.32, -0.42, 1.5, 0));
        parts.push_back(Part(out, "PauldronR", Sphere, l.trim, key + "Trim", 0.32, 0.22, 0.32, 0.42, 1.5, 0));
    }
    if (tier >= 7) parts.push_back(Part(out, "Cape", Box, Scale(l.accent, 0.8), key + "Cape", 0.7, 1.1, 0.05, 0, 1.05, -0.27));
    if (tier >= 9) parts.push_back(Part(out, "Crest", Cone, l.accent, key + "Accent", 0.12, 0.4, 0.3, 0, 2.2, 0));
    if (tier >= 11) parts.push_back(Part(out, "Crown", Cone, {1.0, 0.85, 0.2}, "Crown", 0.3, 0.25, 0.3, 0, 2.35, 0));
    return parts;
}

// Goblins: big ears, green or grey-green skin; shamans carry a stick, brutes a club.
J GoblinModel(Out& out, const std::string& key, const Look& l, int tier, bool shaman) {
    J parts = J::array();
    parts.push_back(Part(out, "Body", Capsule, l.main, key + "Cloth", 0.6, 0.9, 0.5, 0, 0.75, 0));
    parts.push_back(Part(out, "Head", Sphere, l.skin, key + "Skin", 0.55, 0.48, 0.5, 0, 1.4, 0.05));
    parts.push_back(Turned(Part(out, "EarL", Cone, l.skin, key + "Skin", 0.16, 0.4, 0.16, -0.33, 1.5, 0), 0, 0, 70));
    parts.push_back(Turned(Part(out, "EarR", Cone, l.skin, key + "Skin", 0.16, 0.4, 0.16, 0.33, 1.5, 0), 0, 0, -70));
    parts.push_back(Part(out, "Nose", Cone, Scale(l.skin, 0.8), key + "SkinDark", 0.1, 0.18, 0.1, 0, 1.38, 0.3));
    if (shaman) {
        parts.push_back(Part(out, "Stick", Cylinder, {0.4, 0.28, 0.15}, "Wood", 0.06, 1.3, 0.06, 0.4, 0.9, 0.15));
        parts.push_back(Part(out, "Skull", Sphere, l.accent, key + "Accent", 0.2, 0.2, 0.2, 0.4, 1.6, 0.15));
        if (tier >= 4) parts.push_back(Part(out, "Feathers", Cone, l.accent, key + "Accent", 0.3, 0.35, 0.3, 0, 1.75, 0));
    } else {
        parts.push_back(Part(out, "Club", Capsule, {0.45, 0.3, 0.15}, "Wood", 0.18, 0.9, 0.18, 0.42, 1.0, 0.2));
        if (tier >= 3) parts.push_back(Part(out, "Spikes", Sphere, {0.6, 0.6, 0.62}, "Iron", 0.25, 0.25, 0.25, 0.42, 1.45, 0.2));
    }
    if (tier >= 5) parts.push_back(Part(out, "Helmet", Sphere, {0.5, 0.5, 0.52}, "Iron", 0.5, 0.25, 0.5, 0, 1.6, 0));
    if (tier >= 7) {
        parts.push_back(Part(out, "PadL", Box, {0.5, 0.5, 0.52}, "Iron", 0.25, 0.15, 0.3, -0.35, 1.05, 0));
        parts.push_back(Part(out, "PadR", Box, {0.5, 0.5, 0.52}, "Iron", 0.25, 0.15, 0.3, 0.35, 1.05, 0));
    }
    if (tier >= 9) parts.push_back(Part(out, "Horn", Cone, {0.9, 0.88, 0.8}, "Bone", 0.12, 0.35, 0.12, 0, 1.85, 0.1));
    return parts;
}

// Bosses: a hulking brute in the colours of its map theme, with horns and a great maul.
J BossModel(Out& out, const std::string& key, const Look& l) {
    J parts = J::array();
    parts.push_back(Part(out, "LegL", Capsule, Scale(l.main, 0.6), key + "Dark", 0.4, 0.9, 0.4, -0.3, 0.45, 0));
    parts.push_back(Part(out, "LegR", Capsule, Scale(l.main, 0.6), key + "Dark", 0.4, 0.9, 0.4, 0.3, 0.45, 0));
    parts.push_back(Part(out, "Body", Sphere, l.main, key + "Hide", 1.3, 1.2, 1.0, 0, 1.35, 0));
    parts.push_back(Part(out, "Belly", Sphere, l.skin, key + "Skin", 0.9, 0.8, 0.6, 0, 1.25, 0.25));
    parts.push_back(Part(out, "Head", Sphere, l.skin, key + "Skin", 0.7, 0.62, 0.62, 0, 2.2, 0.1));
    parts.push_back(Turned(Part(out, "HornL", Cone, {0.92, 0.9, 0.8}, "Bone", 0.18, 0.55, 0.18, -0.3, 2.55, 0), 0, 0, 25));
    parts.push_back(Turned(Part(out, "HornR", Cone, {0.92, 0.9, 0.8}, "Bone", 0.18, 0.55, 0.18, 0.3, 2.55, 0), 0, 0, -25));
    parts.push_back(Part(out, "EyeL", Sphere, l.accent, key + "Eye", 0.1, 0.1, 0.1, -0.15, 2.28, 0.4));
    parts.push_back(Part(out, "EyeR", Sphere, l.accent, key + "Eye", 0.1, 0.1, 0.1, 0.15, 2.28, 0.4));
    parts.push_back(Part(out, "ArmL", Capsule, l.main, key + "Hide", 0.35, 1.0, 0.35, -0.8, 1.4, 0));
    parts.push_back(Part(out, "ArmR", Capsule, l.main, key + "Hide", 0.35, 1.0, 0.35, 0.8, 1.4, 0.1));
    parts.push_back(Part(out, "Handle", Cylinder, {0.4, 0.27, 0.14}, "Wood", 0.1, 1.6, 0.1, 0.9, 1.3, 0.45));
    parts.push_back(Part(out, "Maul", Box, l.trim, key + "Trim", 0.6, 0.45, 0.45, 0.9, 2.1, 0.45));
    parts.push_back(Part(out, "Bracers", Cylinder, l.trim, key + "Trim", 1.9, 0.12, 0.4, 0, 1.05, 0));
    return parts;
}

// ---------------------------------------------------------------- animator and panel

J AnimatorJson(bool eventHit, double attackLength, bool ranged) {
    J attack = {{"name", "attack"}, {"length", R3(attackLength)}, {"loop", false}, {"next", "idle"}};
    if (eventHit) attack["events"] = J::array({J{{"time", R3(attackLength * 0.4)}, {"function", "HitTarget"}}});
    (void)ranged;
    return {{"type", "Animator"},
            {"defaultState", "idle"},
            {"speed", 1},
            {"states", J::array({J{{"name", "idle"}, {"length", 1.2}, {"loop", true}},
                                 J{{"name", "run"}, {"length", 0.6}, {"loop", true}},
                                 attack,
                                 J{{"name", "die"}, {"length", 1.0}, {"loop", false}},
                                 J{{"name", "Victory"}, {"length", 0.8}, {"loop", true}},
                                 J{{"name", "picking"}, {"length", 0.5}, {"loop", true}}})}};
}

// Level number within its kind, as the hero cards count it.
std::string FrameSprite(int level) { return "Frames/" + std::to_string(level % 11); }

// The tier badge, in the panel's units: a hexagon small enough that the badges of a full board
// stand apart row from row, wider for a two-digit tier so its number fits the face, and the stars
// as a tight row across the hexagon's lower edge.
constexpr double kBadge = 0.36;
constexpr double kTwoDigitWidth = 1.45;
constexpr int kBadgeFont = 4;
constexpr double kStar = 0.14;
constexpr double kStarStep = 0.15;
// The stars sit a little towards the camera, so they are drawn over their own hexagon's edge.
constexpr double kStarLift = -0.16;

J StarsRow(int level) {
    std::string sprite = "Stars/Yellow";
    int count = level;
    if (level >= 11) {
        sprite = "Stars/Max";
        count = 1;
    } else if (level >= 6) {
        sprite = "Stars/Red";
        count = level - 5;
    }
    J stars = J::array();
    for (int i = 0; i < count; ++i) {
        J s = Node("Star" + std::to_string(i + 1), J::array({J{{"type", "SpriteRenderer"}, {"sprite", sprite}, {"sortingOrder", 2}}}));
        s = At(std::move(s), (i - (count - 1) / 2.0) * kStarStep, -kBadge / 2, kStarLift);
        s["scale"] = V3(kStar, kStar, 1);
        stars.push_back(std::move(s));
    }
    return stars;
}

// The overhead panel: stars, level frame and number before the fight; the two sprite bars and
// the segmented bar during it. The frame shares the stars' sorting order, so panels are drawn
// far to near, each whole over the ones behind it.
J Panel(int level, double height, bool showLevel) {
    J frames = J::array();
    for (int l = 1; l <= 11; ++l) frames.push_back(FrameSprite(l));
    J star = Node("Star", J::array(), StarsRow(level));
    if (showLevel) {
        const std::string text = std::to_string(level);
        J frame = Node("Frame", J::array({J{{"type", "SpriteRenderer"}, {"sprite", FrameSprite(level)}, {"sortingOrder", 2}}}));
        frame["scale"] = V3(kBadge * (text.size() > 1 ? kTwoDigitWidth : 1.0), kBadge, 1);
        star["children"].push_back(std::move(frame));
        star["children"].push_back(Node("Level", J::array({J{{"type", "TextMesh"}, {"text", text}, {"fontSize", kBadgeFont}, {"color", Col({1, 1, 1})}},
                                                            J{{"type", "CharInfoAutoText"}, {"fontSize", kBadgeFont}}})));
    }
    auto bar = [](const std::string& name, const std::string& sprite, Rgb c, int order) {
        return At(Node(name, J::array({J{{"type", "SpriteRenderer"}, {"sprite", sprite}, {"color", Col(c)}, {"sortingOrder", order}}})),
                  -kBarLength / 2, 0, 0);
    };
    J segmented = At(Node("Bar", J::array({J{{"type", "BarQuantity"}, {"kind", 0}, {"minimum", 0}, {"maximum", 100}, {"amount", 100}},
                                           J{{"type", "AnimatedBar"},
                                             {"quantity", Ref("CharInfo/HealthBar/Bar", "BarQuantity")},
                                             {"colors", {{"fill", Col({0.25, 0.64, 1.0})}, {"background", Col({0.1, 0.1, 0.1}, 0.8)},
                                                         {"filling", Col({1, 1, 1})}, {"draining", Col({1, 0.85, 0.3})},
                                                         {"separator", Col({0, 0, 0})}}},
                                             {"fillingCatchUpTime", 0.5},
                                             {"drainingCatchUpTime", 1.0},
                                             {"labelFormat", ""},
                                             {"size", J::array({kBarLength, kSegmentedThickness})}},
                                           J{{"type", "CharacterBhv"},
                                             {"team", 0},
                                             {"health", Ref("CharInfo/HealthBar/Bar", "BarQuantity")},
                                             {"hpBar", Ref("CharInfo/HealthBar/Bar", "AnimatedBar")}}})),
                     0, kSegmentedY, 0);
    J health = Node("HealthBar", J::array(),
                    J::array({bar("Back", "Bars/Back", {1, 1, 1}, 1), bar("Yellow", "Bars/Yellow", {1, 1, 1}, 2),
                              bar("Hp", "Bars/Fill", {0.25, 0.64, 1.0}, 3), segmented}));
    J info = {{"type", "CharInfo"},
              {"charLevel", showLevel ? Ref("CharInfo/Star/Level", "TextMesh") : J(nullptr)},
              {"frame", showLevel ? Ref("CharInfo/Star/Frame", "SpriteRenderer") : J(nullptr)},
              {"frames", frames},
              {"offsetY", R3(height)},
              {"enemyMain", {{"fill", Col({0.85, 0.12, 0.1})}, {"background", Col({0.1, 0.1, 0.1}, 0.8)},
                             {"filling", Col({1, 1, 1})}, {"draining", Col({1, 0.85, 0.3})}, {"separator", Col({0, 0, 0})}}},
              {"playerHPBar", Ref("CharInfo/HealthBar/Bar", "CharacterBhv")},
              {"star", Ref("CharInfo/Star")},
              {"healthBar", Ref("CharInfo/HealthBar")},
              {"hpBar", Ref("CharInfo/HealthBar/Hp")},
              {"yellowHpBar", Ref("CharInfo/HealthBar/Yellow")},
              {"standbyHealthBar", true}};
    if (!showLevel) {
        info.erase("charLevel");
        info.erase("frame");
    }
    return At(Node("CharInfo", J::array({info}), J::array({star, health})), 0, height, 0);
}

// ---------------------------------------------------------------- fighters

enum class Kind { Hero, Enemy, Boss };

struct Fighter {
    std::string path;  // "Prefabs/Characters/12"
    std::string name;  // "12", "Enemy3", "Boss0"
    Kind kind = Kind::Hero;
    int id = 0;
    int level = 1;  // within its kind, 1 to 11
    Stat stat;
    bool ranged = false;
    Look look{};
    float attackCD = 1;
    float moveSpeed = 3;
    bool eventHit = false;
    bool reInstance = false;
    bool increaseRate = false;
    int blockChance = 0;
    J impactEffects = J::array();   // on the impact's root
    J impactChildren = J::array();  // extra parts of the impact
    J chooser = nullptr;            // a HitParam component for the root
    std::map<std::string, J> extraImpacts;  // further impact templates this fighter's chooser names
};

Fighter MakeFighter(const std::string& name, Kind kind, int id, int level, Stat stat, bool ranged, Look look) {
    Fighter f;
    f.path = "Prefabs/Characters/" + name;
    f.name = name;
    f.kind = kind;
    f.id = id;
    f.level = level;
    f.stat = stat;
    f.ranged = ranged;
    f.look = look;
    return f;
}

J CritChild(int rate, int dmg, double delay, Rgb colour) {
    return Node("Critical", J::array({J{{"type", "CriticalHit"}, {"dmg", dmg}, {"criticalRate", rate},
                                        {"criticalImpact", Prefab("Prefabs/Effects/CritStrike")}, {"delay", R3(delay)}},
                                       Particles(Scale(colour, 0.7), 0.3, 0.25, 1.5, 0.15, 30, false, 1, 0.15, 21)}));
}

std::string ImpactPath(const Fighter& f) { return "Prefabs/Effects/Impacts/" + f.name; }

J FighterJson(Out& out, Fighter& f) {
    const std::string key = f.kind == Kind::Boss ? f.name : (f.kind == Kind::Enemy ? f.name : "Hero" + f.name);
    J model;
    double height = 2.4;
    if (f.kind == Kind::Hero) {
        model = f.ranged ? CasterModel(out, key, f.look, f.level) : KnightModel(out, key, f.look, f.level);
    } else if (f.kind == Kind::Enemy) {
        model = GoblinModel(out, key, f.look, f.level, f.ranged);
        height = 2.0;
    } else {
        model = BossModel(out, key, f.look);
        height = 3.0;
    }
    height *= f.look.scale;
    const double attackLength = std::min(0.8, 0.8 * f.attackCD);
    J modelNode = Node("Model", J::array({AnimatorJson(f.eventHit, attackLength, f.ranged), J{{"type", "BotAnimatorEvent"}}}), model);
    modelNode["scale"] = V3(f.look.scale, f.look.scale, f.look.scale);

    J children = J::array();
    children.push_back(modelNode);
    children.push_back(At(Node("TargetPoint"), 0, 1.1 * f.look.scale, 0));
    children.push_back(At(Node("FirePoint"), f.ranged ? 0.45 * f.look.scale : 0.5 * f.look.scale, (f.ranged ? 2.0 : 1.2) * f.look.scale, 0.3));
    children.push_back(Panel(f.level, height + 0.5, f.kind != Kind::Boss));
    J sfx = Node("Sfx", J::array(), J::array());
    if (f.ranged) {
        sfx["children"].push_back(Node("Cast", J::array({SoundSwitch(), Audio("Audio/Fighters/Cast", 0.5, false)})));
        sfx["children"].push_back(Node("Init", J::array({SoundSwitch(), Audio("Audio/Fighters/Release", 0.5, false)})));
    } else {
        sfx["children"].push_back(Node("Cast", J::array({SoundSwitch(), Audio(f.kind == Kind::Boss ? "Audio/Fighters/Roar" : "Audio/Fighters/Swing",
                                                                f.kind == Kind::Boss ? 0.5 : 0.25, false)})));
    }
    children.push_back(sfx);
    // The death and win effects are copied where they stand when needed; their holder stays
    // inactive so the originals never play when the fighter appears.
    J fx = Node("Fx");
    fx["active"] = false;
    J death = Node("DeathFx");
    death["prefab"] = "Prefabs/Effects/Death";
    fx["children"].push_back(At(death, 0, 0.5, 0));
    if (f.kind != Kind::Hero) {
        J win = Node("WinFx");
        win["prefab"] = "Prefabs/Effects/Win";
        fx["children"].push_back(At(win, 0, height, 0));
    }
    children.push_back(fx);
    if (f.kind != Kind::Hero) {
        J text = Node("Text", J::array({J{{"type", "TextMesh"}, {"text", "+0"}, {"fontSize", 30}, {"color", Col({1.0, 0.85, 0.2})}}}));
        children.push_back(Node("Reward",
                                J::array({J{{"type", "MonsterDieReward"}, {"txtHolder", Ref("Reward/Holder", "Transform")},
                                            {"txtMoney", Ref("Reward/Holder/Text", "TextMesh")}}}),
                                J::array({Node("Holder", J::array(), J::array({text}))})));
    }
    if (f.blockChance > 0) {
        children.push_back(At(Node("BlockShield", J::array({Particles({0.6, 0.8, 1.0}, 0.4, 0.4, 0.5, 1.2 * f.look.scale, 20, false, 1, 0.1, 22)})),
                              0, 1.2 * f.look.scale, 0.3));
    }

    J bot = {{"type", "BotController"},
             {"shallReInstance", f.reInstance},
             {"blockable", f.blockChance > 0},
             {"shallIncreaseAttackParamRate", f.increaseRate},
             {"shallDealDmgByEvent", f.eventHit},
             {"isBoss", f.kind == Kind::Boss},
             {"blockChance", f.blockChance},
             {"blockDmgReduction", f.blockChance > 0 ? 50 : 0},
             {"id", f.id},
             {"MaxHp", f.stat.hp},
             {"atk", f.stat.atk},
             {"moveSpeed", R3(f.moveSpeed)},
             {"attackCD", R3(f.attackCD)},
             {"charInfo", Ref("CharInfo", "CharInfo")},
             {"hpSlider", Ref("CharInfo/HealthBar/Hp", "SpriteRenderer")},
             {"FirePoint", Ref("FirePoint")},
             {"TargetPoint", Ref("TargetPoint")},
             {"impactDt", 0.2},
             {"impact", Prefab(ImpactPath(f))},
             {"spellCast", Ref("Sfx/Cast", "AudioSource")},
             {"deathObj", Ref("Fx/DeathFx")}};
    if (f.kind == Kind::Boss) bot["gold"] = Prefab("Prefabs/Effects/CoinBurst");
    if (f.ranged) bot["spellInit"] = Ref("Sfx/Init", "AudioSource");
    if (f.kind != Kind::Hero) {
        bot["winObj"] = Ref("Fx/WinFx");
        bot["reward"] = Ref("Reward", "MonsterDieReward");
    }
    if (f.blockChance > 0) {
        bot["blockTxt"] = J{{"prefab", "Prefabs/Effects/BlockText"}, {"component", "Transform"}};
        bot["blockShield"] = Ref("BlockShield", "ParticleSystem");
    }
    if (f.ranged) {
        std::map<std::string, J> spells;
        SpellContent::Apply(bot, f.kind == Kind::Enemy, f.id, f.stat.atk, spells);
        for (auto& [p, j] : spells) out.Put(p, j);
    }
    J comps = J::array({bot});
    if (!f.chooser.is_null()) comps.push_back(f.chooser);
    if (f.kind == Kind::Hero) comps.push_back(J{{"type", "Outline"}, {"enabled", false}, {"OutlineMode", 0}, {"OutlineColor", Col({0, 1, 0})}, {"OutlineWidth", 4}});

    J root = Node(f.name, comps, children);
    if (f.kind == Kind::Hero) {
        std::map<std::string, J> abilities;
        AbilityContent::Apply(root, f.id, f.stat.atk, abilities);
        for (auto& [p, j] : abilities) out.Put(p, j);
    }
    out.Put(f.path, root);
    out.Put(ImpactPath(f), ImpactTemplate(f.look.accent, f.kind == Kind::Boss ? 1.6 : 1.0, f.impactEffects, f.impactChildren));
    for (auto& [p, j] : f.extraImpacts) out.Put(p, j);
    return root;
}

Look HeroLook(int id) {
    const int t = Tier(id);
    const double u = (t - 1) / 10.0;
    if (IsRanged(id)) {
        return {Mix({0.22, 0.42, 0.9}, {0.55, 0.18, 0.8}, u), TrimFor(t), {0.96, 0.8, 0.66}, Mix({0.5, 0.9, 1.0}, {1.0, 0.5, 1.0}, u), 0.8 + 0.04 * (t - 1)};
    }
    return {Mix({0.78, 0.16, 0.12}, {0.98, 0.55, 0.08}, u), TrimFor(t), {0.96, 0.78, 0.62}, Mix({0.95, 0.35, 0.2}, {1.0, 0.8, 0.2}, u), 0.8 + 0.04 * (t - 1)};
}

Look EnemyLook(int n) {
    const int t = Tier(n);
    const double u = (t - 1) / 8.0;
    if (IsRanged(n))  // shamans: grey-green
        return {Mix({0.45, 0.5, 0.42}, {0.3, 0.32, 0.3}, u), {0.5, 0.5, 0.5}, Mix({0.55, 0.68, 0.45}, {0.38, 0.5, 0.35}, u), Mix({0.85, 0.9, 0.6}, {0.7, 1.0, 0.3}, u), 0.75 + 0.04 * t};
    return {Mix({0.5, 0.36, 0.2}, {0.3, 0.22, 0.15}, u), {0.5, 0.5, 0.5}, Mix({0.35, 0.75, 0.25}, {0.2, 0.5, 0.15}, u), {0.9, 0.95, 0.3}, 0.8 + 0.045 * t};
}

Look BossLook(int k) {
    // The theme's brick colour, a shade darker for the hide.
    static const std::array<Rgb, 12> brick = {{{0.55, 0.78, 0.5}, {0.77, 0.77, 0.77}, {0.4, 0.68, 0.34}, {0.4, 0.37, 0.35},
                                               {0.35, 0.51, 0.3}, {0.39, 0.37, 0.33}, {0.6, 0.52, 0.44}, {0.66, 0.47, 0.3},
                                               {0.44, 0.6, 0.62}, {1.0, 0.65, 0.4}, {0.7, 0.59, 0.52}, {0.7, 0.53, 0.42}}};
    const Rgb b = brick[static_cast<std::size_t>(k)];
    return {Scale(b, 0.7), {0.35, 0.35, 0.4}, Mix(b, {0.6, 0.4, 0.35}, 0.5), {1.0, 0.2, 0.1}, 1.6 + 0.04 * k};
}

// On-hit effects of the melee heroes, by id.
void HeroEffects(Fighter& f) {
    const Stat s = f.stat;
    switch (f.id) {
        case 14:
            f.impactChildren.push_back(CritChild(15, 2 * s.atk, 0, f.look.accent));
            break;
        case 15: {
            const std::string alt = "Prefabs/Effects/Impacts/15Heavy";
            f.extraImpacts[alt] = ImpactTemplate({1.0, 0.6, 0.2}, 1.4);
            f.chooser = J{{"type", "RandomHit"},
                          {"defaultHit", Prefab(ImpactPath(f))},
                          {"hits", J::array({Prefab(ImpactPath(f)), Prefab(alt)})}};
            break;
        }
        case 16:
            f.impactEffects.push_back(J{{"type", "HealthHit"}, {"healthRate", 20}, {"healthAmount", s.hp / 5}, {"healthImpact", Prefab("Prefabs/Effects/Heal")}});
            break;
        case 17:
            f.impactEffects.push_back(J{{"type", "KillHealthHit"}, {"healthPercent", 25}, {"healthImpact", Prefab("Prefabs/Effects/Heal")}});
            // Its opener leaves after the landing; a hero made anew for every level throws again.
            f.reInstance = true;
            break;
        case 18:
            f.impactEffects.push_back(J{{"type", "HpWashHit"}, {"wasPercent", 10}, {"washHit", Prefab("Prefabs/Effects/Wash")}});
            f.reInstance = true;
            break;
        case 19:
            f.impactEffects.push_back(J{{"type", "PredatorHit"}, {"maxHealthIncrease", 5}, {"maxScaleIncrease", 0.05}});
            f.reInstance = true;
            break;
        case 20:
            f.increaseRate = true;
            f.reInstance = true;
            f.impactEffects.push_back(J{{"type", "KillBonusRate"}, {"bonusRate", 5}, {"bonusImpact", Prefab("Prefabs/Effects/Bonus")}});
            f.impactChildren.push_back(CritChild(10, 2 * s.atk, 0.15, f.look.accent));
            break;
        case 21:
            f.impactEffects.push_back(J{{"type", "TeamHealthHit"}, {"healthRate", 15}, {"healthAmount", s.hp / 10}, {"healthImpact", Prefab("Prefabs/Effects/Heal")}});
            break;
        case 22: {
            // The healing strike shows while the hero's passive (its rage) is active.
            const std::string heal = "Prefabs/Effects/Impacts/22Heal";
            f.extraImpacts[heal] = ImpactTemplate({0.3, 1.0, 0.45}, 1.2,
                                                  J::array({J{{"type", "HealthHit"}, {"healthRate", 100}, {"healthAmount", s.hp / 20},
                                                              {"healthImpact", Prefab("Prefabs/Effects/Heal")}}}));
            f.chooser = J{{"type", "CritHealthHit"}, {"defaultHit", Prefab(ImpactPath(f))}, {"healthHit", Prefab(heal)}};
            f.impactChildren.push_back(CritChild(20, 2 * s.atk, 0, f.look.accent));
            break;
        }
        default:
            break;
    }
    if (!f.ranged && f.level >= 6) f.eventHit = true;
    if (!f.ranged && f.level >= 4) f.blockChance = 10;
}

std::vector<Fighter> AllFighters(const Tuning& tuning) {
    std::vector<Fighter> list;
    for (int id = 1; id <= 22; ++id) {
        Fighter f = MakeFighter(std::to_string(id), Kind::Hero, id, Tier(id), HeroStat(id), IsRanged(id), HeroLook(id));
        HeroEffects(f);
        list.push_back(std::move(f));
    }
    const std::map<int, Stat> enemies = EnemyStats(tuning);
    for (int n : EnemyNumbers()) {
        const std::string name = "Enemy" + std::to_string(n);
        Fighter f = MakeFighter(name, Kind::Enemy, n, Tier(n), enemies.at(n), IsRanged(n), EnemyLook(n));
        f.attackCD = kEnemyAttackCD;
        f.moveSpeed = kEnemySpeed;
        if (!f.ranged && f.level >= 6) f.impactChildren.push_back(CritChild(10, 2 * f.stat.atk, 0, f.look.accent));
        list.push_back(std::move(f));
    }
    for (int k = 0; k < 12; ++k) {
        const std::string name = "Boss" + std::to_string(k);
        const Tuning::Boss& b = tuning.bosses[static_cast<std::size_t>(k)];
        // The template's own statistics are those of its first level; the board sets them anyway.
        Fighter f = MakeFighter(name, Kind::Boss, b.id, 11, BossStatAt(b.id, 5 * k + 4), false, BossLook(k));
        f.attackCD = static_cast<float>(b.attackCD);
        f.moveSpeed = 2.2f;
        f.eventHit = true;
        if (k % 4 == 1) f.impactEffects.push_back(J{{"type", "HealthHit"}, {"healthRate", 25}, {"healthAmount", f.stat.hp / 20},
                                                      {"healthImpact", Prefab("Prefabs/Effects/Heal")}});
        if (k % 4 == 3) f.impactChildren.push_back(CritChild(20, 2 * f.stat.atk, 0, f.look.accent));
        list.push_back(std::move(f));
    }
    return list;
}

}  // namespace

const std::vector<int>& EnemyNumbers() {
    static const std::vector<int> n = {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    return n;
}

EnemyStat EnemyStatistics(int n, const Tuning& tuning) {
    const Stat s = EnemyStatOf(n, tuning);
    return {s.hp, s.atk, kEnemyAttackCD, IsRanged(n)};
}

int BossId(int k) { return ShippedTuning().bosses.at(static_cast<std::size_t>(k)).id; }

HeroPalette HeroColours(int id) {
    const Look l = HeroLook(id);
    const auto a = [](Rgb c) { return std::array<double, 3>{c.r, c.g, c.b}; };
    return {a(l.main), a(l.trim), a(l.skin), a(l.accent)};
}

std::vector<File> Generate(const Tuning& tuning) {
    Out out;
    Sounds(out);
    Sprites(out);
    CommonEffects(out);
    std::vector<Fighter> fighters = AllFighters(tuning);
    for (Fighter& f : fighters) FighterJson(out, f);
    Materials(out);
    std::vector<File> files;
    for (auto& [p, t] : out.files) files.push_back({p, t});
    return files;
}

std::vector<File> Generate() { return Generate(ShippedTuning()); }

std::vector<std::string> Differences(const std::filesystem::path& root) {
    return GeneratedContent::Differences(root, Generate());
}

std::string TuningSummary() {
    std::ostringstream os;
    const Tuning& tuning = ShippedTuning();
    const auto stats = EnemyStats(tuning);
    os << "hero statistics (id: hp/atk):";
    for (int id = 1; id <= 22; ++id) os << (id == 12 ? "\n  " : " ") << id << ":" << HeroStat(id).hp << "/" << HeroStat(id).atk;
    os << "\nenemies (n: factor, hp/atk):";
    for (int n : EnemyNumbers()) os << (n == 12 ? "\n  " : " ") << n << ": " << tuning.enemyFactor.at(n) << ", " << stats.at(n).hp << "/" << stats.at(n).atk;
    os << "\nbosses (k: id, attackCD):";
    for (int k = 0; k < 12; ++k) {
        const Tuning::Boss& b = tuning.bosses[static_cast<std::size_t>(k)];
        os << " " << k << ": " << b.id << ", " << b.attackCD;
    }
    os << "\n";
    return os.str();
}

// Four significant digits: what the tuner shows and what ships are the same numbers.
double Rounded(double v) {
    if (v == 0) return 0;
    const double scale = std::pow(10.0, 3 - static_cast<int>(std::floor(std::log10(std::fabs(v)))));
    return std::round(v * scale) / scale;
}

File TuningSource(const Tuning& tuning) {
    std::ostringstream os;
    os << "// The shipped tuning of the enemies and bosses, written by tools/tune_fighters from real play\n"
          "// of the scripted player; run that tool to change it (the rule that turns it into templates\n"
          "// heads content/fighter_templates.cpp).\n"
          "#include \"content/fighter_templates.h\"\n\nnamespace FighterContent {\n\n"
          "const Tuning& ShippedTuning() {\n    static const Tuning tuning = {\n"
          "        // enemy number -> factor on the hero of that number's health and attack\n        {";
    bool first = true;
    for (const auto& [n, m] : tuning.enemyFactor) {
        os << (first ? "" : n == 12 ? ",\n         " : ", ") << "{" << n << ", " << std::setprecision(4) << Rounded(m) << "}";
        first = false;
    }
    os << "},\n        // boss template k -> {multiplier id, attackCD}\n        {{";
    for (std::size_t k = 0; k < tuning.bosses.size(); ++k)
        os << (k == 0 ? "" : k == 6 ? ",\n          " : ", ") << "{" << tuning.bosses[k].id << ", " << std::setprecision(4)
           << Rounded(tuning.bosses[k].attackCD) << "}";
    os << "}}};\n    return tuning;\n}\n\n}  // namespace FighterContent\n";
    return {"content/fighter_tuning.cpp", os.str()};
}

}  // namespace FighterContent
