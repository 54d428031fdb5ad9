/*
 * Takes particle systems through playing, pausing, stopping, hiding and running out, and checks
 * their state, clock and particle count at chosen moments. Most tests build an effect from JSON
 * with Effect and move the world's time with Advance, while the shape and seed tests add a bare
 * component and step it with Simulate. Steps within a test add up, so each expectation depends on
 * the total time since the effect began to play.
 */
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/render/particle_system.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {

class ParticleSystemTest : public testing_support::WorldTest {
protected:
    // A one-shot burst effect: 1 s of emission, particles live 0.5 s.
    static ParticleSystem* Effect(const char* extra = "") {
        // extra is spliced in at the end of main, so it has to start with a comma. It may repeat a
        // key such as loop, and tests that do so rely on the later value winning.
        std::string text = std::string(R"({"name":"Impact","components":[{"type":"ParticleSystem",
            "main":{"duration":1,"loop":false,"startLifetime":0.5,"startSpeed":2)") + extra +
                           R"(},"emission":{"rateOverTime":20}}]})";
        GameObject* go = World::Build(Json::parse(text), {World::ActiveScene(), nullptr, true});
        return go->GetComponent<ParticleSystem>();
    }
};

TEST_F(ParticleSystemTest, OneShotPlaysOnAwakeAndStopsWhenItsLastParticleDies) {
    ParticleSystem* ps = Effect();
    ASSERT_NE(ps, nullptr);
    EXPECT_FLOAT_EQ(ps->main.duration, 1.0f);
    EXPECT_TRUE(ps->isPlaying());
    Advance(0.5);
    EXPECT_TRUE(ps->isEmitting());
    EXPECT_NEAR(ps->time(), 0.5f, 1e-3);
    EXPECT_GT(ps->particleCount(), 0);
    Advance(0.6);  // 1.1 s: emission over, particles still flying
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_GT(ps->particleCount(), 0);
    // The clock of a one-shot effect stops at its duration of 1 s, although 1.1 s have passed.
    EXPECT_FLOAT_EQ(ps->time(), 1.0f);
    Advance(0.5);  // 1.6 s: the last particle (born by 1.0 s) has died
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, EmitsAtItsRateAndLoopsForever) {
    // A lifetime of 100 s means no particle dies during the test, so the count is rate times time:
    // 20 after 1 s and 20 * 3.25 = 65 at the end. The clock wraps at the duration, which turns
    // 3.25 s into 0.25.
    ParticleSystem* ps = Effect(R"(,"loop":true,"startLifetime":100)");
    Advance(1.0);
    EXPECT_NEAR(ps->particleCount(), 20, 1);
    Advance(2.25);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_TRUE(ps->isEmitting());
    EXPECT_NEAR(ps->time(), 0.25f, 1e-2);
    EXPECT_NEAR(ps->particleCount(), 65, 1);
}

TEST_F(ParticleSystemTest, StopEndsPlayingAtOnceAndLetsParticlesDieOrClearsThem) {
    ParticleSystem* ps = Effect(R"(,"loop":true)");
    Advance(0.5);
    // Unlike a one-shot that runs out, a stopped system no longer counts as playing while its last
    // particles are in flight; IsAlive still reports them.
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_GT(ps->particleCount(), 0);
    EXPECT_TRUE(ps->IsAlive());
    Advance(0.6);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());

    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FLOAT_EQ(ps->time(), 0.0f);
    Advance(0.3);
    ps->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleSystemTest, PauseFreezesAndPlayResumes) {
    ParticleSystem* ps = Effect();
    Advance(0.3);
    ps->Pause();
    EXPECT_TRUE(ps->isPaused());
    EXPECT_FALSE(ps->isPlaying());
    const float t = ps->time();
    const int n = ps->particleCount();
    const Vector3 p = ps->particles().front().position;
    // Longer than both the lifetime and the duration, so a system that kept running would have
    // lost its particles by now.
    Advance(2);
    EXPECT_FLOAT_EQ(ps->time(), t);
    EXPECT_EQ(ps->particleCount(), n);
    EXPECT_EQ(ps->particles().front().position, p);
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FLOAT_EQ(ps->time(), t);  // resumed, not restarted
    Advance(0.1);
    EXPECT_GT(ps->time(), t);
    // Clear removes the particles but leaves the system playing.
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, PlayOnAwakeOffWaitsForPlayAndStartDelayHoldsEmission) {
    ParticleSystem* ps = Effect(R"(,"playOnAwake":false,"startDelay":0.5)");
    Advance(1);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Play();
    // 0.4 s is still inside the delay of 0.5 s: the system counts as playing, but its clock stays
    // at 0 and nothing is emitted. The next step reaches 0.7 s, which leaves 0.2 s of emission,
    // about four particles.
    Advance(0.4);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FLOAT_EQ(ps->time(), 0.0f);
    Advance(0.3);
    EXPECT_GT(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, PlayAndStopReachChildSystems) {
    ParticleSystem* parent = Effect(R"(,"playOnAwake":false)");
    GameObject* child = GameObject::Create("Sparks");
    child->transform()->SetParent(parent->transform());
    auto* sparks = child->AddComponent<ParticleSystem>();
    // Puts the child into a known state, so that it can only be playing below because the parent's
    // Play reached it.
    sparks->Stop();
    parent->Play();
    EXPECT_TRUE(sparks->isPlaying());
    // With false the stop is limited to the parent; the default includes the children.
    parent->Stop(false);
    EXPECT_TRUE(sparks->isPlaying());
    parent->Stop();
    EXPECT_FALSE(sparks->isPlaying());
    // Found from the parent, as effects that read their child's duration do.
    EXPECT_EQ(parent->gameObject()->GetComponentsInChildren<ParticleSystem>().back(), sparks);
}

TEST_F(ParticleSystemTest, HidingClearsAndShowingAgainReplays) {
    ParticleSystem* ps = Effect();
    Advance(0.5);
    ps->gameObject()->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    ps->gameObject()->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FLOAT_EQ(ps->time(), 0.0f);
}

TEST_F(ParticleSystemTest, ShapesBoundWhereParticlesStartAndGo) {
    struct Case {
        ParticleSystem::ShapeType shape;
        float angle;
        float radius;
    };
    const Case cases[] = {{ParticleSystem::ShapeType::Cone, 25, 0.5f}, {ParticleSystem::ShapeType::Cone, 0, 0},
                          {ParticleSystem::ShapeType::Sphere, 0, 2}};
    for (const Case& c : cases) {
        auto* ps = GameObject::Create("P")->AddComponent<ParticleSystem>();
        // Nothing dies within the simulated second, so close to 200 particles remain to be
        // checked.
        ps->main.startLifetime = 100;
        ps->main.startSpeed = 3;
        ps->emission.rateOverTime = 200;
        ps->shape.shapeType = c.shape;
        ps->shape.angle = c.angle;
        ps->shape.radius = c.radius;
        ps->Play();
        ps->Simulate(1.0f);
        ASSERT_GT(ps->particleCount(), 150);
        // The z part of a unit direction is the cosine of its angle to the axis, so staying inside
        // the cone means being no smaller than this. For 25 degrees it is about 0.906; for 0 it is
        // 1, straight ahead.
        const float cosMax = std::cos(c.angle * 3.14159265f / 180.0f);
        for (const auto& p : ps->particles()) {
            const Vector3 dir = p.velocity / 3.0f;
            EXPECT_NEAR(dir.magnitude(), 1.0f, 1e-4);
            // Velocity is constant here, so going back by velocity times age gives the point where
            // the particle was born.
            const Vector3 start = p.position - p.velocity * p.age;
            if (c.shape == ParticleSystem::ShapeType::Cone) {
                EXPECT_GE(dir.z, cosMax - 1e-4);
                EXPECT_NEAR(start.z, 0, 1e-3);
                EXPECT_LE(std::hypot(start.x, start.y), c.radius + 1e-3);
            } else {
                EXPECT_LE(start.magnitude(), c.radius + 1e-3);
            }
        }
    }
}

TEST_F(ParticleSystemTest, SameSeedGivesSameParticles) {
    auto make = [] {
        auto* ps = GameObject::Create("P")->AddComponent<ParticleSystem>();
        // The seed is set before Play, so the first particle already draws from it.
        ps->randomSeed = 7;
        ps->Play();
        ps->Simulate(0.5f);
        return ps;
    };
    ParticleSystem* a = make();
    ParticleSystem* b = make();
    ASSERT_EQ(a->particleCount(), b->particleCount());
    ASSERT_GT(a->particleCount(), 0);
    for (int i = 0; i < a->particleCount(); ++i)
        EXPECT_EQ(a->particles()[i].velocity, b->particles()[i].velocity);
}

}  // namespace
