/*
 * Checks how a rigid body moves under fixed 0.02 s physics steps while the world advances in 1/60
 * s frames. The tests build bodies and grounds with the fixture's helpers, set velocity,
 * constraints or flags, run frames with Step or Advance, and read position and velocity back.
 * Expected positions are worked out from whole physics steps, not from frame time, so the number
 * of steps that falls within a run of frames decides the figures. Cases run in a loop share one
 * world, so they destroy their objects before the next case starts.
 */
#include <cmath>

#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {

// Compares per axis with EXPECT rather than ASSERT, so one failure still reports the other axes,
// each labelled with its letter.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tol = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tol) << "x";
    EXPECT_NEAR(actual.y, expected.y, tol) << "y";
    EXPECT_NEAR(actual.z, expected.z, tol) << "z";
}

// Counts physics steps, and can steer its body the way a homing bullet does.
class StepProbe : public Behaviour {
  public:
    int steps = 0;
    Vector3 steer;
    bool steering = false;
    void FixedUpdate() override {
        ++steps;
        // FixedUpdate runs before the body is moved in the same step, so a velocity set here takes
        // effect at once instead of one step late.
        if (steering) GetComponent<Rigidbody>()->setVelocity(steer);
    }
};

class RigidbodyTest : public testing_support::WorldTest {
  protected:
    // Without a collider the body has nothing to land with and falls through any ground, which
    // suits the tests of pure motion.
    static Rigidbody* Body(const Vector3& pos, bool withCollider = false) {
        GameObject* go = GameObject::Create("Body");
        go->transform()->setPosition(pos);
        if (withCollider) go->AddComponent<BoxCollider>();
        return go->AddComponent<Rigidbody>();
    }
    // With the default scale the box is 1 high and centred on pos, so its top lies 0.5 above pos.y
    // and it reaches 5 to either side in x and z.
    static BoxCollider* Ground(const Vector3& pos = {0, 0, 0}, const Vector3& scale = {10, 1, 10}) {
        GameObject* go = GameObject::Create("Ground");
        go->transform()->setPosition(pos);
        go->transform()->setLocalScale(scale);
        return go->AddComponent<BoxCollider>();
    }
};

// On 1/60 s frames the 0.02 s steps fall 0,1,1,1,1,1,0,... per frame; the body moves exactly one
// step's worth each time, and the number of steps always matches the game time elapsed.
TEST_F(RigidbodyTest, VelocityMovesBodyOneStepLengthPerPhysicsStep) {
    Rigidbody* rb = Body({1, 2, 3});
    rb->setUseGravity(false);
    const Vector3 v{5, -1, 2.5f};
    rb->setVelocity(v);
    auto* probe = rb->gameObject()->AddComponent<StepProbe>();
    // Frame 6 ends at 0.1 s, exactly 5 steps. Frame 7 ends at about 0.117 s, still 5, and frame 8
    // at about 0.133 s makes it 6.
    const int expectedAfter[] = {0, 1, 2, 3, 4, 5, 5, 6, 7, 8};
    for (int frame = 0; frame < 10; ++frame) {
        Step();
        EXPECT_EQ(probe->steps, expectedAfter[frame]) << "frame " << frame + 1;
    }
    for (int frame = 10; frame < 300; ++frame) {
        Step();
        // The small 1e-4 keeps a time that is a whole number of steps, but comes out a hair low in
        // floating point, from being floored to one step fewer.
        ASSERT_EQ(probe->steps, static_cast<int>(std::floor(Time::time() / 0.02 + 1e-4)))
            << "frame " << frame + 1;
        // The tolerance is wider than the default because the body adds up to 250 small float
        // moves, while the expected value is one multiplication.
        ExpectNear(rb->position(), Vector3(1, 2, 3) + v * (0.02f * static_cast<float>(probe->steps)), 2e-3f);
    }
    EXPECT_EQ(probe->steps, 250);  // 5 s
    EXPECT_EQ(rb->velocity(), v);
}

TEST_F(RigidbodyTest, VelocitySetInFixedUpdateMovesInTheSameStep) {
    Rigidbody* rb = Body({0, 0, 0});
    rb->setUseGravity(false);
    auto* probe = rb->gameObject()->AddComponent<StepProbe>();
    probe->steering = true;
    probe->steer = {0, 0, 20};
    Step(2);  // first step
    ASSERT_EQ(probe->steps, 1);
    // One step at speed 20 covers 20 * 0.02 = 0.4.
    ExpectNear(rb->position(), {0, 0, 0.4f});
    probe->steer = {-10, 0, 0};
    // The third frame ends at 0.05 s, past the second step at 0.04 s. That step moves x by -10 *
    // 0.02 = -0.2 and leaves z where the first step put it.
    Step(1);
    ExpectNear(rb->position(), {-0.2f, 0, 0.4f});
}

TEST_F(RigidbodyTest, GravityAcceleratesBeforeMoving) {
    Rigidbody* rb = Body({0, 10, 0});
    Step(2);  // one step
    EXPECT_NEAR(rb->velocity().y, -9.81f * 0.02f, 1e-6f);
    // The position already uses the speed gained in this same step. Had the body moved first, it
    // would still be at 10 here.
    EXPECT_NEAR(rb->position().y, 10 - 9.81f * 0.02f * 0.02f, 1e-5f);
    Advance(1.0 - 2 * kFrame);  // 50 steps in all
    EXPECT_NEAR(rb->velocity().y, -9.81f, 1e-4f);
    // Sum over n steps of g*dt*k*dt = g dt^2 n(n+1)/2.
    EXPECT_NEAR(rb->position().y, 10 - 9.81f * 0.0004f * 50 * 51 / 2, 1e-3f);
}

TEST_F(RigidbodyTest, ConstraintsHoldFrozenAxes) {
    struct Case {
        RigidbodyConstraints c;
        Vector3 moved;  // per unit of (3, -4, 5) velocity; gravity off
    };
    using RC = RigidbodyConstraints;
    const Case cases[] = {
        {RC::None, {1, 1, 1}},
        {RC::FreezeAll, {0, 0, 0}},
        {RC::FreezePosition, {0, 0, 0}},
        {RC::FreezeRotation, {1, 1, 1}},
        {RC::FreezePositionY, {1, 0, 1}},
        {RC::FreezePositionX | RC::FreezePositionZ, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.c));
        Rigidbody* rb = Body({0, 0, 0});
        rb->setUseGravity(false);
        rb->setVelocity({3, -4, 5});
        rb->setAngularVelocity({0, 2, 0});
        rb->setConstraints(c.c);
        // Half a second spans exactly 25 steps wherever the case starts between two steps, so the
        // earlier cases and their extra frame do not shift the result.
        Advance(0.5);
        // A free body ends at (1.5, -2, 2.5), and the case's factors zero the frozen axes.
        ExpectNear(rb->position(), Vector3::Scale(c.moved, {3 * 0.5f, -4 * 0.5f, 5 * 0.5f}), 1e-3f);
        const bool turned = Quaternion::Angle(rb->transform()->rotation(), Quaternion::identity()) > 1;
        // The spin is about y alone, so only the Y rotation flag decides whether the body turns.
        // Freezing positions must leave the turning alone.
        EXPECT_EQ(turned, !HasConstraint(c.c, RC::FreezeRotationY));
        Destroy(rb->gameObject());
        Step();
    }
}

// The bullet's strike: freeze everything and zero the speed, later release and steer again.
TEST_F(RigidbodyTest, FreezeAllStopsAFallingBodyAndReleaseLetsItGo) {
    Rigidbody* rb = Body({0, 5, 0});
    rb->setVelocity({4, 0, 0});
    Advance(0.2);
    const Vector3 held = rb->position();
    rb->setConstraints(RigidbodyConstraints::FreezeAll);
    // The speed is gone as soon as the constraint is set, with no step in between.
    EXPECT_EQ(rb->velocity(), Vector3::zero());
    Advance(1);
    EXPECT_EQ(rb->position(), held);
    rb->setConstraints(RigidbodyConstraints::None);
    rb->setVelocity({0, 0, 10});
    // From 1.2 s to 1.25 s two steps run, so z gains 10 * 0.02 * 2 = 0.4, while gravity has begun
    // to pull y down again.
    Step(3);
    EXPECT_GT(rb->position().z, held.z + 0.1f);
    EXPECT_LT(rb->position().y, held.y);
}

TEST_F(RigidbodyTest, KinematicBodiesAreNotIntegrated) {
    Rigidbody* rb = Body({0, 5, 0});
    rb->setIsKinematic(true);
    rb->setVelocity({1, 0, 0});
    Advance(1);
    EXPECT_EQ(rb->position(), Vector3(0, 5, 0));
    // A kinematic body keeps the velocity it was given, neither moving by it nor gaining speed
    // from gravity.
    EXPECT_EQ(rb->velocity(), Vector3(1, 0, 0));
    rb->transform()->setPosition({2, 6, 0});  // moved by its owner, stays there
    Step(3);
    EXPECT_EQ(rb->position(), Vector3(2, 6, 0));
    rb->setIsKinematic(false);  // dropped
    // The kept velocity acts again once the body is dropped: 25 steps at 1 per second carry x from
    // 2 to 2.5, and y falls by about 1.28.
    Advance(0.5);
    EXPECT_LT(rb->position().y, 6 - 0.5f);
    EXPECT_GT(rb->position().x, 2.4f);
}

// One body is switched off itself, the other only through its parent. Both must be skipped, and
// the child must fall again once the parent is active.
TEST_F(RigidbodyTest, InactiveAndTemplateBodiesStayPut) {
    Rigidbody* rb = Body({0, 5, 0});
    rb->gameObject()->SetActive(false);
    GameObject* parent = GameObject::Create("Parent");
    Rigidbody* child = Body({0, 5, 0});
    child->transform()->SetParent(parent->transform());
    parent->SetActive(false);
    Advance(1);
    EXPECT_EQ(rb->position(), Vector3(0, 5, 0));
    EXPECT_EQ(child->position(), Vector3(0, 5, 0));
    parent->SetActive(true);
    Step(3);
    EXPECT_LT(child->position().y, 5);
}

// The orb: dropped onto the board, it lands and rests; once its collider is a trigger it falls
// through.
TEST_F(RigidbodyTest, DroppedBodyRestsOnStaticBoxThenFallsThroughAsTrigger) {
    Ground();  // top at y = 0.5
    Rigidbody* rb = Body({1, 6, -2}, true);
    Advance(3);
    // The ground's top at 0.5 plus the body's half height of 0.5 gives 1.
    EXPECT_NEAR(rb->position().y, 1.0f, 1e-3f);
    EXPECT_EQ(rb->velocity().y, 0);
    ExpectNear(rb->position(), {1, 1, -2}, 1e-3f);
    Advance(2);
    EXPECT_NEAR(rb->position().y, 1.0f, 1e-3f);  // stays at rest
    rb->GetComponent<BoxCollider>()->setIsTrigger(true);
    // Making the collider a trigger must set a resting body falling again. In one second it drops
    // about 5 from y = 1, well below -2.
    Advance(1);
    EXPECT_LT(rb->position().y, -2);
}

// A body that rests must sit at the ground's top plus its own half height: 0.5 + 0.25 = 0.75 for
// the small box and 0.5 + 1.5 = 2 for the tall one. The box beside the ground begins at x = 5.5,
// past the ground's edge at 5. For cases that do not rest, restY is not read.
TEST_F(RigidbodyTest, GroundContactCases) {
    struct Case {
        const char* what;
        Vector3 bodyAt;
        Vector3 bodyScale;
        bool groundTrigger;
        bool bodyCollider;
        bool rests;
        float restY;
    };
    const Case cases[] = {
        {"small box", {0, 4, 0}, {0.5f, 0.5f, 0.5f}, false, true, true, 0.75f},
        {"tall box", {0, 8, 0}, {1, 3, 1}, false, true, true, 2.0f},
        {"beside the ground", {6, 4, 0}, {1, 1, 1}, false, true, false, 0},
        {"ground is a trigger", {0, 4, 0}, {1, 1, 1}, true, true, false, 0},
        {"no collider of its own", {0, 4, 0}, {1, 1, 1}, false, false, false, 0},
        {"starts inside the ground", {0, 0.2f, 0}, {1, 1, 1}, false, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoxCollider* ground = Ground();
        ground->setIsTrigger(c.groundTrigger);
        Rigidbody* rb = Body(c.bodyAt, c.bodyCollider);
        // The scale is set after the collider was added, so contact has to use the current scale.
        rb->transform()->setLocalScale(c.bodyScale);
        // Two seconds of free fall cover almost 20 units, so a body that was not held is far below
        // -3.
        Advance(2);
        if (c.rests)
            EXPECT_NEAR(rb->position().y, c.restY, 1e-3f);
        else
            EXPECT_LT(rb->position().y, -3);
        Destroy(ground->gameObject());
        Destroy(rb->gameObject());
        // A frame runs before the next case builds its own ground and body at the same place.
        Step();
    }
}

TEST_F(RigidbodyTest, LandsOnTheHigherOfStackedGroundsAndOnATurnedSlab) {
    Ground({0, 0, 0});
    Ground({0, 2, 0}, {2, 1, 2});  // a step on the floor, top at 2.5
    Rigidbody* rb = Body({0.5f, 9, 0.5f}, true);
    Advance(2);
    // Both boxes lie under the body, and the upper top at 2.5 plus the half height of 0.5 gives 3.
    EXPECT_NEAR(rb->position().y, 3.0f, 1e-3f);

    // A compound body whose collider sits on a child.
    GameObject* body = GameObject::Create("Compound");
    body->transform()->setPosition({-3, 9, 3});
    GameObject* part = GameObject::Create("Part");
    part->transform()->SetParent(body->transform(), false);
    part->transform()->setLocalPosition({0, -1, 0});
    part->AddComponent<BoxCollider>();
    Rigidbody* compound = body->AddComponent<Rigidbody>();
    Advance(2);
    // The part hangs 1 below the body and reaches 0.5 further down, so the body stops 1.5 above
    // the floor's top, at 2. It stands at x = -3, clear of the raised step.
    EXPECT_NEAR(compound->position().y, 2.0f, 1e-3f);  // child bottom at 0.5
}

TEST_F(RigidbodyTest, FieldsComeFromTemplates) {
    GameObject* go = World::Build(Json::parse(R"({"name":"Orb","position":[0,3,0],"components":[
            {"type":"Rigidbody","isKinematic":true,"useGravity":false,"mass":2,"constraints":126}]})"),
                                  {World::ActiveScene(), nullptr, true});
    auto* rb = go->GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_TRUE(rb->isKinematic());
    EXPECT_FALSE(rb->useGravity());
    EXPECT_FLOAT_EQ(rb->mass(), 2);
    // The number 126 in the template must read back as the FreezeAll flags.
    EXPECT_EQ(rb->constraints(), RigidbodyConstraints::FreezeAll);
    // Instantiate takes the component and returns the matching one on the copy, with its field
    // values carried over.
    Rigidbody* copy = Instantiate(rb);
    EXPECT_TRUE(copy->isKinematic());
    EXPECT_EQ(copy->constraints(), RigidbodyConstraints::FreezeAll);
}

}  // namespace
