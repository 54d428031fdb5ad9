// Spells of the ranged heroes 1 to 11 and enemies 1 to 9. Heroes cast in blues and violets,
// enemy shamans in sickly greens and browns; each spell has its own shape and size. Component
// damage that is not the caster's attack (chain ticks, sweeps, sprays, aftershocks) is a share of
// the caster's attack, so the spells keep to the strength the statistics were tuned for.
#include "content/template_json.h"
#include "content/spell_templates.h"

#include <cmath>

namespace SpellContent {
namespace {

using namespace TemplateJson;


// Mesh writes these as plain integers, Box as 0 up to Cone as 5, so their order is part of the
// file format. Add new shapes at the end; inserting one would change the meaning of templates
// already written.
enum Shape { Box, Sphere, Capsule, Cylinder, Quad, Cone };

// What a ranged fighter casts.
enum class Kind {
    Bolt,        // Normal
    Bounce,      // Spread with bounces
    Twin,        // Normal + Spread
    Blast,       // Explode: area blast
    Chain,       // Explode: lightning chain
    Hole,        // Explode: black hole
    Shards,      // Normal, its impact sprays bullets at the enemies near it
    Wave,        // Normal that stays, its impact sweeps forward
    Quake,       // Normal + Explode, its impact shakes the ground again a moment later
    Curse,       // a curse on the target alone
    Doom,        // a curse on the target and the enemies around it
};

// For spells that fly, size sets the bullet's mesh and scales its trail and the plain hit burst
// with it.
struct Spell {
    Kind kind;
    Shape shape;
    Rgb colour;
    double size;
    // Goes out as spreadValue for Bounce, Twin and Chain; the table rows of other kinds leave it
    // at 0.
    int bounces = 0;
};

// The default row is hero 11's, and an id outside 1 to 11 would get it as well, without an error.
Spell HeroSpell(int id) {
    switch (id) {
        case 1: return {Kind::Bolt, Sphere, {0.35, 0.6, 1.0}, 0.35};
        case 2: return {Kind::Curse, Sphere, {0.6, 0.3, 0.95}, 1.2};
        case 3: return {Kind::Bounce, Sphere, {0.3, 0.95, 1.0}, 0.3, 2};
        case 4: return {Kind::Twin, Capsule, {0.5, 0.5, 1.0}, 0.3, 1};
        case 5: return {Kind::Blast, Sphere, {1.0, 0.45, 0.15}, 0.45};
        case 6: return {Kind::Doom, Cylinder, {0.45, 0.1, 0.7}, 2.0};
        case 7: return {Kind::Chain, Cone, {0.7, 0.85, 1.0}, 0.35, 1};
        case 8: return {Kind::Shards, Box, {0.6, 0.9, 1.0}, 0.3};
        case 9: return {Kind::Hole, Sphere, {0.25, 0.05, 0.4}, 0.5};
        case 10: return {Kind::Wave, Capsule, {0.2, 0.75, 0.9}, 0.4};
        default: return {Kind::Quake, Box, {0.95, 0.75, 0.3}, 0.5};
    }
}

// Enemies are numbered on their own from 1, and the default row serves number 9. Spells are looked
// up here by that number, not by a hero id.
Spell EnemySpell(int n) {
    switch (n) {
        case 1: return {Kind::Bolt, Sphere, {0.5, 0.8, 0.2}, 0.3};
        case 2: return {Kind::Curse, Sphere, {0.35, 0.55, 0.1}, 1.1};
        case 3: return {Kind::Bounce, Box, {0.6, 0.5, 0.2}, 0.3, 1};
        case 4: return {Kind::Bolt, Cone, {0.75, 0.7, 0.15}, 0.35};
        case 5: return {Kind::Blast, Sphere, {0.55, 0.35, 0.1}, 0.45};
        case 6: return {Kind::Doom, Cylinder, {0.3, 0.45, 0.15}, 1.8};
        case 7: return {Kind::Twin, Capsule, {0.45, 0.7, 0.3}, 0.3, 1};
        case 8: return {Kind::Chain, Cone, {0.8, 0.95, 0.4}, 0.35, 1};
        default: return {Kind::Hole, Sphere, {0.2, 0.3, 0.05}, 0.5};
    }
}

// Moves a colour towards white by the fraction t, so results stay within 0 to 1 when the input
// does. With t at 0.4, hero 1's 0.35, 0.6, 1.0 becomes 0.61, 0.76, 1.0.
Rgb Light(Rgb c, double t) { return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t}; }

// The seed is a constant given by the caller, so generating twice yields the same text. The
// highest rate used here, 140 a second with a lifetime of 0.35 s, keeps about 49 particles alive,
// well below the cap of 200.
J Particles(Rgb colour, double duration, double lifetime, double speed, double size, double rate, bool loop, int shapeType,
            double radius, std::uint32_t seed) {
    return {{"type", "ParticleSystem"},
            {"main",
             {{"duration", R3(duration)},
              {"loop", loop},
              {"playOnAwake", true},
              {"startLifetime", R3(lifetime)},
              {"startSpeed", R3(speed)},
              {"startSize", R3(size)},
              {"startColor", Col(colour)},
              {"maxParticles", 200},
              {"simulationSpace", 1}}},
            {"emission", {{"enabled", true}, {"rateOverTime", R3(rate)}}},
            {"shape", {{"enabled", true}, {"shapeType", shapeType}, {"angle", 25}, {"radius", R3(radius)}}},
            {"randomSeed", seed}};
}

// Writes one fighter's templates. The key starts their names, which keeps fighters apart in the
// shared map; within one fighter a repeated role or name replaces the earlier entry. The map is
// held by reference and has to outlive the writer.
struct Writer {
    std::map<std::string, J>& files;
    std::string key;  // "Hero3", "Enemy5"
    Spell s;

    std::string Material(const std::string& role, Rgb c) {
        const std::string path = "Materials/Spells/" + key + role;
        files[path] = J{{"shader", "Standard"}, {"colors", {{"_Color", Col(c)}}}, {"floats", {{"_Glossiness", 0.6}}}};
        return path;
    }
    // Building the node also stores its material in the map, so a mesh cannot name a material that
    // was not written.
    J Mesh(const std::string& role, Shape shape, Rgb c, double sx, double sy, double sz) {
        return {{"type", "MeshRenderer"},
                {"materials", J::array({J{{"asset", Material(role, c)}}})},
                {"shape", static_cast<int>(shape)},
                {"size", V3(sx, sy, sz)}};
    }
    // An impact: a burst at hit height; `extra` effect components on its root.
    std::string Impact(const std::string& name, Rgb c, double size, double duration, J extra = J::array(),
                       J children = J::array()) {
        // Speed, particle size, rate and radius all grow with size. Hero 1's hit has size 0.35 *
        // 2.5 = 0.875, which gives speed 2.625, particles of 0.219 and a rate of 61.25.
        J comps = J::array({Particles(c, duration, 0.35, 3.0 * size, 0.25 * size, 70 * size, false, 1, 0.25 * size, 31)});
        for (auto& e : extra) comps.push_back(e);
        J n = {{"name", key + name}, {"position", V3(0, 1.0, 0)}, {"components", comps}};
        // The key is left out when there are no children, so plain impacts have no empty list in
        // their files.
        if (!children.empty()) n["children"] = children;
        const std::string path = "Prefabs/Spells/" + key + name;
        files[path] = n;
        return path;
    }
    std::string Flash() {
        J n = {{"name", key + "Flash"},
               {"components", J::array({Particles(Light(s.colour, 0.5), 0.25, 0.2, 2.5, 0.2, 80, false, 0, 0.1, 33)})}};
        const std::string path = "Prefabs/Spells/" + key + "Flash";
        files[path] = n;
        return path;
    }
    // A bullet: the shape in the spell's colour, a glowing trail, a weightless body.
    std::string Bullet(const std::string& name, J controller, J extra = J::array(), double size = -1) {
        // A negative size stands for the spell's own; shards pass 0.15 instead.
        if (size < 0) size = s.size;
        J bc = {{"type", "BulletController"}};
        // Copied after "type" so that it stays the first key in the ordered JSON. The controller's
        // fields need no "type" of their own, and one given there would overwrite it.
        for (auto& [k, v] : controller.items()) bc[k] = v;
        J comps = J::array({J{{"type", "Rigidbody"}, {"useGravity", false}, {"drag", 0}}, bc});
        for (auto& e : extra) comps.push_back(e);
        J body = {{"name", "Body"}, {"components", J::array({Mesh("Body", s.shape, s.colour, size, size, s.shape == Capsule ? 2 * size : size)})}};
        // These shapes are long along y, which is why a capsule's y size is doubled above. A
        // quarter turn about x lays that axis along z, the direction of flight.
        if (s.shape == Cone || s.shape == Capsule) body["rotation"] = V3(90, 0, 0);
        J trail = {{"name", "Trail"},
                   {"components", J::array({Particles(Light(s.colour, 0.3), 5, 0.3, 0.2, 0.6 * size, 40, true, 1, 0.3 * size, 35)})}};
        J n = {{"name", key + name}, {"components", comps}, {"children", J::array({body, trail})}};
        const std::string path = "Prefabs/Bullets/" + key + name;
        files[path] = n;
        return path;
    }
};

// Integer division rounds down, and the floor of 1 keeps weak casters from dealing nothing: 20
// percent of 12 is 2, while 20 percent of 4 would be 0 and becomes 1.
int Share(int atk, int percent) { return std::max(1, atk * percent / 100); }

}  // namespace

// Looks the spell up, then takes one of two paths: curses fill the cursed fields and return early,
// the rest build a bullet. Templates go into the map before the bot's JSON names them, and entries
// of other fighters are left alone.
void Apply(J& bot, bool enemy, int id, int atk, std::map<std::string, J>& files) {
    const Spell s = enemy ? EnemySpell(id) : HeroSpell(id);
    Writer w{files, (enemy ? "Enemy" : "Hero") + std::to_string(id), s};
    const Rgb light = Light(s.colour, 0.4);

    if (s.kind == Kind::Curse || s.kind == Kind::Doom) {
        // A radius of 0 limits the curse to its target; Doom reaches 2.5 around it.
        const double r = s.kind == Kind::Doom ? 2.5 : 0;
        bot["spellType"] = 1;
        bot["cursedRadius"] = r;
        bot["delayCursedImpact"] = 0.5;
        bot["channellingTime"] = 2.1;
        // The channel swirls at the caster's feet, the mark glows under the target; both end themselves.
        J channel = {{"name", w.key + "Channel"},
                     {"position", V3(0, 0.1, 0)},
                     {"components", J::array({Particles(light, 0.8, 0.6, 1.5, 0.2, 50, false, 1, 0.6, 41),
                                              J{{"type", "DestroyAfter"}, {"seconds", 1.2}}})},
                     {"children", J::array({J{{"name", "Ring"},
                                              {"components", J::array({w.Mesh("Ring", Cylinder, s.colour, 1.2, 0.05, 1.2)})}}})}};
        files["Prefabs/Spells/" + w.key + "Channel"] = channel;
        // The sigil's width is the diameter of the cursed area, 2 * 2.5 = 5 for Doom. A
        // single-target curse has radius 0 and would get an invisible mark, so the width is at
        // least 1.
        const double mark = std::max(1.0, 2 * r);
        J markNode = {{"name", w.key + "Mark"},
                      {"position", V3(0, 0.05, 0)},
                      {"components", J::array({Particles(s.colour, 0.6, 0.8, 0.5, 0.35, 60, false, 1, 0.5 * mark, 43),
                                               J{{"type", "DestroyAfter"}, {"seconds", 1.0}}})},
                      {"children", J::array({J{{"name", "Sigil"},
                                               {"components", J::array({w.Mesh("Sigil", Cylinder, s.colour, mark, 0.04, mark)})}}})}};
        files["Prefabs/Spells/" + w.key + "Mark"] = markNode;
        bot["cursedChanneling"] = Prefab("Prefabs/Spells/" + w.key + "Channel");
        bot["cursedImpact"] = Prefab("Prefabs/Spells/" + w.key + "Mark");
        bot["impact"] = Prefab(w.Impact("Hex", light, 1.2, 0.5));
        return;
    }

    bot["spellType"] = 0;
    // Defaults for a bullet. Cases below overwrite single fields, and an overwritten key keeps its
    // place in the file.
    J c = {{"speed", 14}, {"maxFlyTimeOut", 5}, {"flash", Prefab(w.Flash())}};
    J extra = J::array();
    // Bolt, Bounce, Twin and Chain keep this plain burst. The other kinds put the path of their
    // own impact in its place.
    std::string hit = w.Impact("Hit", light, s.size * 2.5, 0.4);
    // The bulletType values combine as bits, 1 for Normal, 2 for Spread and 4 for Explode, so Twin
    // is 1 + 2 = 3 and Quake is 1 + 4 = 5.
    switch (s.kind) {
        case Kind::Bolt:
            c["bulletType"] = 1;
            break;
        case Kind::Bounce:
            c["bulletType"] = 2;
            c["spreadValue"] = s.bounces;
            c["speed"] = 12;
            break;
        case Kind::Twin:
            c["bulletType"] = 3;
            c["spreadValue"] = s.bounces;
            break;
        case Kind::Blast:
            c["bulletType"] = 4;
            c["explodeRadius"] = 0.35;
            extra.push_back(J{{"type", "ExplosionParam"}, {"radius", 2.0}});
            hit = w.Impact("Burst", {1.0, 0.6, 0.2}, 1.8, 0.5);
            break;
        case Kind::Chain:
            c["bulletType"] = 4;
            c["spreadValue"] = s.bounces;
            // The same 4 seconds as the chain's time below; change the two together.
            c["maxFlyTimeOut"] = 4;
            {
                // A bolt falling from above on the fighter at each tick.
                J line = {{"type", "LineRenderer"},
                          {"positions", J::array({V3(0, 5, 0), V3(0.3, 3, 0.2), V3(-0.2, 1.5, -0.1), V3(0, 0, 0)})},
                          {"useWorldSpace", false},
                          {"startWidth", 0.15},
                          {"endWidth", 0.05},
                          {"startColor", Col({1, 1, 1})},
                          {"endColor", Col(s.colour)}};
                // The line's points are in local space, so the bolt runs from 5 above this node
                // down to its origin wherever it is spawned.
                J bolt = {{"name", w.key + "Bolt"},
                          {"position", V3(0, 0, 0)},
                          {"components", J::array({Particles(light, 0.3, 0.2, 2, 0.15, 60, false, 1, 0.2, 45), line})}};
                files["Prefabs/Spells/" + w.key + "Bolt"] = bolt;
                extra.push_back(J{{"type", "LightningChain"},
                                  {"time", 4},
                                  {"freq", 0.6},
                                  {"dmgPerhit", Share(atk, 20)},
                                  {"chainHit", Prefab("Prefabs/Spells/" + w.key + "Bolt")}});
            }
            break;
        case Kind::Hole:
            c["bulletType"] = 4;
            c["speed"] = 9;
            extra.push_back(J{{"type", "BlackHoleProjectile"}, {"radius", 2.5}});
            hit = w.Impact("Collapse", {0.5, 0.2, 0.8}, 2.0, 0.6);
            break;
        case Kind::Shards: {
            c["bulletType"] = 1;
            // Templates are built from the inside out, since each one names the path of the one
            // before: the shard's burst, the shard bullet, then the impact that sprays it. The
            // shard's own hit is a plain burst without MeleeSpread, so shards do not spray again.
            Spell shard = s;
            shard.size = 0.15;
            // Shares the key with the main writer, so both bullets store their body material under
            // one path. That works because the copied spell keeps its colour.
            Writer sw{files, w.key, shard};
            const std::string spark = sw.Impact("ShardHit", light, 0.5, 0.3);
            const std::string shardBullet =
                sw.Bullet("Shard", J{{"bulletType", 1}, {"speed", 10}, {"maxFlyTimeOut", 2}, {"hit", Prefab(spark)}}, J::array(), 0.15);
            hit = w.Impact("Shatter", light, 1.2, 0.6,
                           J::array({J{{"type", "MeleeSpread"}, {"radius", 2.5}, {"dmg", Share(atk, 25)}, {"destroyAt", 10},
                                       {"spread", Prefab(shardBullet)}}}));
            break;
        }
        case Kind::Wave: {
            c["bulletType"] = 1;
            c["selfDestructionBullet"] = true;
            c["maxFlyTimeOut"] = 1;
            const std::string splash = w.Impact("Splash", light, 0.8, 0.3);
            // The capsule is 2.4 long on z, and the quarter turn about y lays it across the
            // direction of the sweep.
            J crest = {{"name", "Crest"},
                       {"components", J::array({w.Mesh("Crest", Capsule, s.colour, 0.4, 0.4, 2.4)})},
                       {"rotation", V3(0, 90, 0)}};
            hit = w.Impact("Wave", light, 1.5, 1.2,
                           J::array({J{{"type", "Bomerang1Direction"}, {"radius", 1.2}, {"dmg", Share(atk, 30)},
                                       {"impact", Prefab(splash)}},
                                     J{{"type", "ImpactMotion"}, {"speed", 6}, {"turnAfter", 0.6}}}),
                           J::array({crest}));
            break;
        }
        case Kind::Quake: {
            c["bulletType"] = 5;
            extra.push_back(J{{"type", "ExplosionParam"}, {"radius", 1.5}});
            const std::string rumble = w.Impact("Rumble", {0.8, 0.6, 0.3}, 1.0, 0.4);
            // The second shock comes 0.4 s after the hit, halfway through this 0.8 s burst, and
            // deals 30 percent of the attack: 15 for an attack of 50.
            hit = w.Impact("Quake", light, 2.0, 0.8,
                           J::array({J{{"type", "RadiusExplode"}, {"delayExplode", 0.4}, {"radius", 2.5},
                                       {"dmg", Share(atk, 30)}, {"impact", Prefab(rumble)}}}));
            break;
        }
        // Curse and Doom have returned before the switch.
        default:
            break;
    }
    // Set after the switch, when the impact is final, and before Bullet copies the fields into its
    // template.
    c["hit"] = Prefab(hit);
    bot["bulletObj"] = Prefab(w.Bullet("Bullet", c, extra));
    bot["channellingTime"] = 2.1;
}

}  // namespace SpellContent
