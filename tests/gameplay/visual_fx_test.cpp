/*
 * Builds small objects from JSON and checks three visual components: a spinner, a material tint
 * and a face that seeds the random generator. The spin tests step the clock and compare angles as
 * directions or quaternions, since Euler angles alone can be ambiguous. The generator is shared by
 * the whole program, so the face test compares the numbers drawn after a build with those drawn
 * after a known seed. Tests with several cases reset the world and call SetUp before each one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "engine/core/time.h"
#include "engine/math/random.h"
#include "engine/render/material.h"
#include "gameplay/visual_fx.h"
#include "support/fight_fixture.h"

using namespace engine;
using testing_support::FightTest;

namespace {

class VisualFxTest : public FightTest {
protected:
    // The given fields are laid over a bare component, so a test names only what it sets and the
    // rest keeps its defaults.
    static GameObject* Spinner(Vector3 euler, const Json& fields) {
        Json c = {{"type", "ParticleRotation"}};
        for (auto& [k, v] : fields.items()) c[k] = v;
        return World::Build({{"name", "Spin"}, {"rotation", {euler.x, euler.y, euler.z}}, {"components", {c}}}, {});
    }
    // The angle in degrees between two directions.
    static float Angle(Vector3 a, Vector3 b) {
        // Rounding can push the dot product of two unit vectors slightly past 1 or -1, where acos
        // gives NaN, so it is clamped first.
        const float d = Vector3::Dot(a.normalized(), b.normalized());
        return std::acos(d > 1 ? 1.0f : (d < -1 ? -1.0f : d)) * 57.29578f;
    }
};

TEST_F(VisualFxTest, ASpinAboutYKeepsANinetyDegreeTiltAndTurnsTenDegreesASecond) {
    // A 90 degree tilt about x is where Euler angles lose their uniqueness, so the turn is
    // measured on the up vector. No speed is given, so the default applies.
    GameObject* go = Spinner({90, 0, 0}, {{"RotateY", true}});
    const Vector3 up0 = go->transform()->up();
    ASSERT_NEAR(up0.y, 0.0f, 1e-5f);
    // One frame is run before the starting direction is taken; the 60 frames after it then make
    // exactly one second of turning.
    Step();
    const Vector3 upStart = go->transform()->up();
    Step(60);
    Transform* t = go->transform();
    // Still lying on its side...
    EXPECT_NEAR(t->up().y, 0.0f, 1e-4f);
    EXPECT_NEAR(t->eulerAngles().x, 90.0f, 1e-2f);
    // ...and turned about the world's vertical by 10 degrees in the second.
    EXPECT_NEAR(Angle(upStart, t->up()), 10.0f, 1e-2f);
    auto* spin = go->GetComponent<ParticleRotation>();
    EXPECT_NEAR(spin->OriAngleX, 90.0f, 1e-3f);
    EXPECT_NEAR(spin->OriAngleZ, 0.0f, 1e-3f);
}

TEST_F(VisualFxTest, SpinnerStartsFromItsWorldAnglesAndSpinsOnlyTheChosenAxes) {
    struct Case {
        const char* what;
        Json fields;
        Vector3 perSecond;
    };
    const Case cases[] = {
        {"no axis", Json::object(), {0, 0, 0}},
        {"x and z at 30", {{"RotateX", true}, {"RotateZ", true}, {"RotateSpeed", 30}}, {30, 0, 30}},
    };
    for (const Case& c : cases) {
        World::Reset();
        SetUp();
        GameObject* parent = GameObject::Create("Parent");
        // The turned parent makes the child's local angles differ from its world ones: a world y
        // of 20 is -20 relative to the parent. A spinner that started from local angles would fail
        // here.
        parent->transform()->setEulerAngles({0, 40, 0});
        GameObject* go = Spinner({10, 20, 0}, c.fields);
        go->transform()->SetParent(parent->transform(), true);
        const Quaternion before = go->transform()->rotation();
        const Vector3 e0 = before.eulerAngles();
        Step(30);
        auto* spin = go->GetComponent<ParticleRotation>();
        const float s = Time::time();
        // The turn is measured against the clock, so the first frame counts too. Half a second at
        // 30 degrees a second adds 15 to x and z and nothing to y.
        EXPECT_NEAR(spin->OriAngleX, e0.x + c.perSecond.x * s, 1e-3f) << c.what;
        EXPECT_NEAR(spin->OriAngleY, e0.y + c.perSecond.y * s, 1e-3f) << c.what;
        EXPECT_NEAR(spin->OriAngleZ, e0.z + c.perSecond.z * s, 1e-3f) << c.what;
        const Quaternion expect = Quaternion::Euler(spin->OriAngleX, spin->OriAngleY, spin->OriAngleZ);
        // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
        EXPECT_NEAR(std::fabs(Quaternion::Dot(go->transform()->rotation(), expect)), 1.0f, 1e-5f) << c.what;
        if (c.perSecond == Vector3::zero()) {
            EXPECT_NEAR(std::fabs(Quaternion::Dot(go->transform()->rotation(), before)), 1.0f, 1e-6f) << c.what;
        }
    }
}

TEST_F(VisualFxTest, TintSetsTheNamedColourOfItsMaterial) {
    struct Case {
        const char* property;  // null: the default
        const char* touched;
        const char* untouched;
    };
    for (Case c : {Case{nullptr, "_Color", "_Rim"}, Case{"_Rim", "_Rim", "_Color"}}) {
        World::Reset();
        SetUp();
        // The material file must be in place before the build, because the component refers to it
        // by path.
        std::filesystem::create_directories(root_ / "Materials");
        std::ofstream(root_ / "Materials" / "Glow.json") << R"({"colors":{"_Color":"#ffffff","_Rim":"#000000"}})";
        Json tint = {{"type", "TintVar"}, {"leColor", {0.2, 0.4, 0.6, 1}}, {"materialShit", {{"asset", "Materials/Glow"}}}};
        // For the null case the field is left out altogether, which tests the default rather than
        // an empty name.
        if (c.property) tint["leVariable"] = c.property;
        GameObject* go = World::Build({{"name", "Tinted"}, {"components", {tint}}}, {});
        auto* t = go->GetComponent<TintVar>();
        ASSERT_TRUE(t->materialShit);
        // The other colour is read before the tint is applied, so that it can be shown to be
        // unchanged.
        const Color other = t->materialShit->GetColor(c.untouched);
        t->Shit();
        EXPECT_EQ(t->materialShit->GetColor(c.touched), Color(0.2f, 0.4f, 0.6f, 1)) << c.touched;
        EXPECT_EQ(t->materialShit->GetColor(c.untouched), other) << c.touched;
    }
}

// What the world's generator gives after a seed.
std::vector<int> DrawsAfterSeed(int seed) {
    Random::InitState(seed);
    std::vector<int> out;
    for (int i = 0; i < 4; ++i) out.push_back(Random::Range(0, 1000000));
    return out;
}

// This draws from wherever the generator stands, with the same count and range as DrawsAfterSeed,
// so the two lists can be compared directly.
std::vector<int> Draws() {
    std::vector<int> out;
    for (int i = 0; i < 4; ++i) out.push_back(Random::Range(0, 1000000));
    return out;
}

TEST_F(VisualFxTest, AFaceSeedsTheGeneratorFromTheLocalTimesMillisecond) {
    const Json hero = {{"name", "Hero"}, {"children", {{{"name", "Head"}, {"components", {{{"type", "Face"}}}}}}}};
    struct Case {
        double start;  // the manual local time of day at the reset, seconds since midnight
        int steps;     // of 1/8 s
        int seed;
    };
    // 1.125 s has the same millisecond part as 0.125 s; a run that starts at 13:20:00.5 is 0.625 s
    // in after one step; the game's clock time is not read.
    for (Case c : {Case{0, 1, 125}, Case{0, 9, 125}, Case{0, 11, 375}, Case{48000.5, 1, 625}, Case{86399.75, 3, 125}}) {
        World::Reset();
        SetUp();
        Time::SetManualLocalTime(c.start);
        // Half speed separates the two clocks: after nine steps game time is 0.5625 s, while local
        // time has moved 1.125 s and gives 125.
        Time::setTimeScale(0.5f);
        Step(c.steps, 0.125);
        EXPECT_EQ(Face::Seed(), c.seed) << c.start << " + " << c.steps;
        const std::vector<int> expected = DrawsAfterSeed(c.seed);
        Random::InitState(987654);  // whatever came before is replaced
        // No step is run between reading the seed and this build, so the face sees the same
        // millisecond. The seeding happens during the build itself, as the draws follow at once.
        World::Build(hero, {});
        EXPECT_EQ(Draws(), expected) << c.steps;
        // A second face in the same millisecond starts the same sequence again.
        World::Build(hero, {});
        EXPECT_EQ(Draws(), expected) << c.steps;
    }
}

}  // namespace
