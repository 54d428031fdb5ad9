// The hero abilities' templates, generated with the fighters (tools/gen_fighters).
//   - Krennik (15) shoots a web at every new target and leaps along it; the leap deals its attack.
//   - Vaskel (17) opens each fight by throwing its sword; a small sword and a scabbard glint show
//     once it has landed, and its glow material flares on "CastDone" (an animation event).
//   - Gorrak (19) doubles its attack at half health, red aura and orb turning green.
//   - Gorra (21), Gorrak's sister, is healed once at half health and drops her orb.
//   - Valor (22) rages as Gorrak does; its hit chooser heals with every strike while the rage lasts
//     (the chooser reads the passive, so the hero must carry one).
#include "content/template_json.h"
#include "content/ability_templates.h"

#include <cmath>
#include <utility>

namespace AbilityContent {
namespace {

using namespace TemplateJson;




// Every material and prefab goes straight into the caller's map through this reference, so the
// struct must not outlive that map.
struct Files {
    std::map<std::string, J>& out;
    // Stores the material and returns its path for the caller to embed. The emission is the colour
    // times the glow: (0.8, 0.9, 1.0) at 0.2 gives (0.16, 0.18, 0.2), and a glow of 0 gives black.
    // A name used twice keeps only the last entry, so all users of a name must agree on colour and
    // glow.
    std::string Material(const std::string& name, Rgb c, double glow = 0) {
        const std::string path = "Materials/Abilities/" + name;
        out[path] = J{{"shader", "Standard"},
                      {"colors", {{"_Color", Col(c)}, {"_EmissionColor", Col({c.r * glow, c.g * glow, c.b * glow})}}},
                      {"floats", {{"_Glossiness", 0.5}}}};
        return path;
    }
};

// Written into the templates as a number, so the order is part of the data format. Keep it equal
// to the Shape list in fighter_templates.cpp.
enum Shape { Box, Sphere, Capsule, Cylinder, Quad, Cone };

// Building the component also registers its material in the file map, so the asset it names is
// there whenever the mesh is.
J Mesh(Files& f, const std::string& material, Rgb c, Shape shape, double sx, double sy, double sz, double glow = 0) {
    return {{"type", "MeshRenderer"},
            {"materials", J::array({J{{"asset", f.Material(material, c, glow)}}})},
            {"shape", static_cast<int>(shape)},
            {"size", V3(sx, sy, sz)}};
}

// The particle cap of 200 is never reached with the values used here: the densest effect emits 90
// a second living 0.6 s, about 54 at once. A much higher rate or lifetime would be cut off by the
// cap.
J Particles(Rgb c, double duration, double lifetime, double speed, double size, double rate, bool loop, bool playOnAwake,
            std::uint32_t seed) {
    return {{"type", "ParticleSystem"},
            {"main", {{"duration", R3(duration)}, {"loop", loop}, {"playOnAwake", playOnAwake}, {"startDelay", 0},
                      {"startLifetime", R3(lifetime)}, {"startSpeed", R3(speed)}, {"startSize", R3(size)},
                      {"startColor", Col(c)}, {"simulationSpeed", 1}, {"maxParticles", 200}, {"simulationSpace", 1}}},
            {"emission", {{"enabled", true}, {"rateOverTime", R3(rate)}}},
            {"shape", {{"enabled", true}, {"shapeType", 1}, {"angle", 25}, {"radius", 0.4}}},
            {"randomSeed", seed}};
}

J Spin(double speed, bool x, bool y, bool z) {
    return {{"type", "ParticleRotation"}, {"RotateSpeed", R3(speed)}, {"RotateX", x}, {"RotateY", y}, {"RotateZ", z}};
}
J DestroyAfter(double s) { return {{"type", "DestroyAfter"}, {"seconds", R3(s)}}; }
J Body(bool kinematic, bool gravity) {
    return {{"type", "Rigidbody"}, {"useGravity", gravity}, {"isKinematic", kinematic}, {"mass", 1}, {"drag", 0}};
}

// Looks at direct children only and returns the first match, or null. The pointer refers to an
// element of the node's child array, so adding a child to that same node may leave it dangling.
J* Child(J& node, const std::string& name) {
    if (!node.contains("children")) return nullptr;
    for (J& c : node["children"])
        if (c.value("name", "") == name) return &c;
    return nullptr;
}
// The push may reallocate the array and move every sibling. Once root has gained a child here, a
// reference to its Model must not be used again.
void AddChild(J& node, J child) {
    if (!node.contains("children")) node["children"] = J::array();
    node["children"].push_back(std::move(child));
}
void AddComponent(J& node, J comp) {
    if (!node.contains("components")) node["components"] = J::array();
    node["components"].push_back(std::move(comp));
}
// Without a match this falls back to the first component, so the node must have at least one;
// taking the front of an empty array is undefined.
J& Comp(J& node, const std::string& type) {
    for (J& c : node["components"])
        if (c.value("type", "") == type) return c;
    return node["components"].front();
}
// Appends after the states the fighter generator has already written, leaving idle, attack and the
// others as they are.
void AddStates(J& model, std::initializer_list<J> states) {
    J& anim = Comp(model, "Animator");
    for (const J& s : states) anim["states"].push_back(s);
}
// Without a follower the "next" key is left out altogether rather than written as null.
J State(const std::string& name, double length, const char* next = nullptr, bool loop = false) {
    J s = {{"name", name}, {"length", R3(length)}, {"loop", loop}};
    if (next) s["next"] = next;
    return s;
}

// ---------------------------------------------------------------- Vaskel

void Vaskel(J& root, J& model, Files& f) {
    // The hand's weapon becomes one part the throw can hide.
    J weapon = Node("Weapon");
    // Splits the model's parts in two, keeping the order within each group, so that a single
    // reference to Model/Weapon covers the whole sword.
    J kept = J::array();
    for (J& part : model["children"]) {
        const std::string n = part.value("name", "");
        // These names must match the parts KnightModel builds. A part renamed there would stay in
        // the body and no longer be hidden with the weapon.
        if (n == "Grip" || n == "Blade" || n == "Guard")
            AddChild(weapon, part);
        else
            kept.push_back(part);
    }
    // Replaced only after the loop, which iterates over this very list, and before the weapon is
    // added, which would otherwise be lost with the old list.
    model["children"] = kept;
    AddChild(model, weapon);
    J small = At(Node("LittleSword", J::array({J{{"type", "LittleSword"}}}),
                      J::array({At(Node("Blade", J::array({Mesh(f, "VaskelSteel", {0.85, 0.87, 0.9}, Box, 0.07, 0.5, 0.02)})), 0, 0.25, 0),
                                Node("Grip", J::array({Mesh(f, "VaskelGold", {1.0, 0.8, 0.2}, Cylinder, 0.06, 0.18, 0.06)}))})),
                 0.5, 1.0, 0.25);
    // Hidden twice over, by being inactive and by a zero scale, so showing it takes both
    // activation and a larger scale.
    small["active"] = false;
    small["scale"] = V3(0, 0, 0);
    AddChild(model, small);
    J sheath = At(Node("LittleShit", J::array({J{{"type", "LittleShit"}}, Particles({1.0, 0.85, 0.4}, 1, 0.5, 0.3, 0.08, 12, true, true, 41)}),
                       J::array({Node("Scabbard", J::array({Mesh(f, "VaskelGold", {1.0, 0.8, 0.2}, Cylinder, 0.1, 0.6, 0.1)}))})),
                  -0.3, 0.8, -0.1);
    sheath["active"] = false;
    AddChild(model, sheath);
    // The glow flares when the hero is back.
    const std::string glow = f.Material("VaskelGlow", {0.8, 0.9, 1.0}, 0.2);
    // Refers to the same material as the quad under the thrown sword's Mark. That mesh writes the
    // entry again with the same colour and glow, so change both places together.
    AddComponent(model, J{{"type", "TintVar"}, {"leVariable", "_EmissionColor"}, {"leColor", Col({1.0, 0.9, 0.5})},
                          {"materialShit", J{{"asset", glow}}}});
    // Blow and CastDone return to idle by themselves, while Cast names no follower. The event sits
    // 0.05 s into the 0.6 s of CastDone and finds its function by name.
    AddStates(model, {State("Blow", 0.5, "idle"), State("Cast", 0.4),
                      [] {
                          J s = State("CastDone", 0.6, "idle");
                          s["events"] = J::array({J{{"time", 0.05}, {"function", "Shit"}}});
                          return s;
                      }()});
    AddChild(root, At(Node("BlowPoint"), 0.5, 1.3, 0.4));
    // The damage is a fixed 15 here, unlike Krennik's, which follows the hero's attack. The web
    // path must equal the key under which the weapon prefab is stored below.
    AddComponent(root, J{{"type", "VaskelGoBrr"}, {"speed", 2}, {"webDmg", 15},
                         {"blowPoint", Ref("BlowPoint", "Transform")},
                         {"web", Prefab("Prefabs/Abilities/VaskelWeapon")},
                         {"weapon", Ref("Model/Weapon")}});

    // The thrown sword: it spins end over end in flight; the glow it leaves shows on landing.
    J blade = Node("Blade", J::array({Spin(720, true, false, false)}),
                   J::array({At(Node("Edge", J::array({Mesh(f, "VaskelSteel", {0.85, 0.87, 0.9}, Box, 0.12, 1.3, 0.04)})), 0, 0.4, 0),
                             Node("Hilt", J::array({Mesh(f, "VaskelGold", {1.0, 0.8, 0.2}, Box, 0.4, 0.08, 0.1)}))}));
    J mark = Node("Mark", J::array({Particles({0.7, 0.85, 1.0}, 1.5, 0.8, 0.2, 0.3, 25, true, true, 42), Spin(90, false, true, false),
                                    Mesh(f, "VaskelGlow", {0.8, 0.9, 1.0}, Quad, 1.2, 1.2, 1.2, 0.2)}));
    mark["rotation"] = V3(90, 0, 0);
    // The weapon starts with Blade visible and Mark hidden; VaskelBullet's toHiden and toShow name
    // the two so that they can change places.
    mark["active"] = false;
    f.out["Prefabs/Abilities/VaskelWeapon"] =
        Node("VaskelWeapon",
             J::array({Body(false, false),
                       J{{"type", "BulletController"}, {"maxFlyTimeOut", 8}, {"bulletType", 1}, {"speed", 14}},
                       J{{"type", "VaskelBullet"}, {"bulletHit", Prefab("Prefabs/Abilities/VaskelLanding")},
                         {"toHiden", Ref("Blade")}, {"toShow", Ref("Mark")}, {"castFx", Prefab("Prefabs/Abilities/VaskelCast")}}}),
             J::array({blade, mark}));
    // Plays once as it is created and carries its own DestroyAfter, so a spawned copy needs no
    // owner to remove it.
    J landing = Node("VaskelLanding", J::array({Particles({0.75, 0.9, 1.0}, 0.8, 0.6, 3, 0.35, 90, false, true, 43),
                                                Spin(120, false, true, false), DestroyAfter(1.2)}));
    landing["position"] = V3(0, 0.1, 0);
    f.out["Prefabs/Abilities/VaskelLanding"] = landing;
    f.out["Prefabs/Abilities/VaskelCast"] =
        At(Node("VaskelCast", J::array({Particles({0.6, 0.7, 1.0}, 0.6, 0.5, 2, 0.3, 80, false, true, 44), DestroyAfter(1.0)})), 0, 1, 0);
}

// ---------------------------------------------------------------- Krennik

void Krennik(J& root, J& model, Files& f, int atk) {
    // Pull loops and has no follower, so it runs until another state is played.
    AddStates(model, {State("Blow", 0.3), State("Pull", 0.5, nullptr, true)});
    AddChild(root, At(Node("BlowPoint"), 0.2, 1.5, 0.4));
    // The leap's damage is the hero's own attack, handed down from the generator through Apply.
    AddComponent(root, J{{"type", "KrennikGoBrr"}, {"speed", 2}, {"webDmg", atk},
                         {"blowPoint", Ref("BlowPoint", "Transform")}, {"web", Prefab("Prefabs/Abilities/KrennikWeb")}});
    J strand = Node("Strand", J::array({Mesh(f, "KrennikSilk", {0.95, 0.95, 0.9}, Cylinder, 0.05, 0.6, 0.05), Spin(360, false, false, true)}));
    strand["rotation"] = V3(90, 0, 0);
    f.out["Prefabs/Abilities/KrennikWeb"] =
        Node("KrennikWeb",
             J::array({Body(false, false), J{{"type", "BulletController"}, {"maxFlyTimeOut", 5}, {"bulletType", 1}, {"speed", 18}},
                       Mesh(f, "KrennikSilk", {0.95, 0.95, 0.9}, Sphere, 0.25, 0.25, 0.25)}),
             J::array({strand}));
}

// ---------------------------------------------------------------- Gorrak and Gorra

J Aura(const std::string& name, Rgb c, std::uint32_t seed) {
    // The name is a parameter because the passives find their auras by it; it must match the Ref
    // in the component that uses the aura.
    J a = At(Node(name, J::array({Particles(c, 1.0, 0.8, 0.6, 0.2, 30, true, true, seed), Spin(45, false, true, false)})), 0, 0.1, 0);
    a["rotation"] = V3(-90, 0, 0);
    return a;
}

void Gorrak(J& root, J& model, Files& f) {
    // The model lives inside root's children: grow it before root's list moves.
    AddChild(model, At(Node("OrbHp", J::array({Mesh(f, "GorrakOrbHp", {0.3, 1.0, 0.45}, Sphere, 1, 1, 1, 0.5)})), -0.45, 1.5, 0.2));
    // Both orbs sit at the same point, so going from one to the other looks like a single orb
    // changing colour. Each has the colour of its aura.
    AddChild(model, At(Node("OrbPower", J::array({Mesh(f, "GorrakOrbPower", {1.0, 0.3, 0.15}, Sphere, 1, 1, 1, 0.5)})), -0.45, 1.5, 0.2));
    AddChild(root, Aura("HpAura", {0.3, 1.0, 0.45}, 45));
    AddChild(root, Aura("PowerAura", {1.0, 0.3, 0.15}, 46));
    AddComponent(root, J{{"type", "GorrakPassive"},
                         {"hpBuffs", J::array({Ref("HpAura")})},
                         {"powerBuffs", J::array({Ref("PowerAura")})},
                         {"orbHp", Ref("Model/OrbHp")},
                         {"orbPower", Ref("Model/OrbPower")}});
}

void Gorra(J& root, Files& f) {
    AddChild(root, Aura("HpAura", {0.3, 1.0, 0.45}, 47));
    // The body is kinematic with gravity already on, so the orb hangs in place until the kinematic
    // flag is cleared and then falls. Its box collider is as wide as the 0.35 sphere.
    J orb = At(Node("Orb",
                    J::array({Body(true, true), J{{"type", "BoxCollider"}, {"isTrigger", false}, {"center", V3(0, 0, 0)}, {"size", V3(0.35, 0.35, 0.35)}},
                              Mesh(f, "GorraOrb", {0.4, 1.0, 0.6}, Sphere, 0.35, 0.35, 0.35, 0.6)}),
                    J::array({Node("Sparks", J::array({Particles({0.5, 1.0, 0.6}, 1.0, 0.6, 0.4, 0.08, 20, true, true, 48)}))})),
               -0.5, 1.4, 0.25);
    orb["layer"] = 2;  // "Ignore Raycast": the board's pointer ray must reach the cell under the hero
    // The orb hangs on root, not on Model, so its reference is plain "Orb" and the model's scale
    // (1.16 for hero 21) does not enlarge it.
    AddChild(root, orb);
    AddComponent(root, J{{"type", "FemaleGorrak"}, {"hpBuffs", J::array({Ref("HpAura")})}, {"orbHp", Ref("Orb")}});
}

}  // namespace

// Each section changes the model before it adds to the root: `model` points into root's children.
void Apply(J& root, int id, int atk, std::map<std::string, J>& files) {
    Files f{files};
    J* model = Child(root, "Model");
    // A template without a Model is left untouched, and nothing is written to the files.
    if (!model) return;
    // Done before the switch because Vaskel rebuilds the model's child list, which would
    // invalidate this pointer; the head is carried over with its Face.
    if (J* head = Child(*model, "Head")) AddComponent(*head, J{{"type", "Face"}});
    switch (id) {
        case kKrennik:
            Krennik(root, *model, f, atk);
            break;
        case kVaskel:
            Vaskel(root, *model, f);
            break;
        // Both heroes write the same orb materials under the same names, so the second write
        // changes nothing. Giving Valor its own colours would need names of its own.
        case kGorrak:
        case kValor:
            Gorrak(root, *model, f);
            break;
        case kGorra:
            Gorra(root, f);
            break;
        // Heroes without an ability here still leave with the Face added above.
        default:
            break;
    }
}

}  // namespace AbilityContent
