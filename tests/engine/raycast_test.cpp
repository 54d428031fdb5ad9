/*
 * Casts rays at box and sphere colliders in a small world and checks which collider is reported
 * and where it is hit. Tests build objects, call Physics::Raycast for the nearest hit or
 * RaycastAll for an ordered list, then compare with positions worked out by hand. The filters are
 * covered too: ray length, layer mask, trigger setting, and disabled, inactive or destroyed
 * objects. Layer names, gravity and the trigger setting are global state, and one test checks that
 * World::Reset restores them.
 */
#include <cmath>

#include "engine/physics/physics.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {

// Compares axis by axis, so a failure names the coordinate that is off.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tol = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tol) << "x";
    EXPECT_NEAR(actual.y, expected.y, tol) << "y";
    EXPECT_NEAR(actual.z, expected.z, tol) << "z";
}

class RaycastTest : public testing_support::WorldTest {
  protected:
    // With the default scale the collider is one unit wide, so a box at z 10 has its faces at 9.5
    // and 10.5. The distances expected below rest on this.
    static BoxCollider* Box(const Vector3& pos, const Vector3& euler = {},
                            const Vector3& scale = Vector3::one(), const char* name = "Box") {
        GameObject* go = GameObject::Create(name);
        go->transform()->setPosition(pos);
        go->transform()->setEulerAngles(euler);
        go->transform()->setLocalScale(scale);
        return go->AddComponent<BoxCollider>();
    }
};

TEST_F(RaycastTest, AxisAlignedBoxGivesPointNormalDistanceAndObjects) {
    BoxCollider* box = Box({0, 0, 10}, {}, {2, 2, 2});
    RaycastHit hit;
    // The direction has length 3 on purpose. The distance must still come out as 9 world units
    // (centre 10 minus half of the scaled size 2), not as a multiple of the direction.
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0.5f, 0}, {0, 0, 3}), hit));
    ExpectNear(hit.point, {0, 0.5f, 9});
    ExpectNear(hit.normal, {0, 0, -1});
    EXPECT_NEAR(hit.distance, 9, 1e-5f);
    EXPECT_EQ(hit.collider, box);
    EXPECT_EQ(hit.transform, box->transform());
    EXPECT_EQ(hit.rigidbody, nullptr);
    // The length limit is inclusive of the hit distance only.
    EXPECT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), 9.001f));
    // The front face is at 9, so a ray of length 8.999 ends just short of it.
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), 8.999f));
}

// Rays from many directions at boxes turned and stretched every way: the hit lies on the box's
// surface (in the box's own space one coordinate sits on a face, the others inside), the distance
// is the distance to it, and the normal points back against the ray.
TEST_F(RaycastTest, RotatedAndScaledBoxesAreHitOnTheirSurface) {
    struct Case {
        Vector3 euler, scale, center, size;
    };
    const Case cases[] = {
        {{0, 45, 0}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}},
        {{30, 60, 10}, {2, 0.5f, 3}, {0, 0, 0}, {1, 1, 1}},
        {{-20, 200, 75}, {1, 4, 1}, {0.2f, -0.1f, 0}, {2, 0.5f, 1}},
        {{90, 0, 0}, {-2, 1, 1}, {0, 0.3f, 0}, {1, 1, 1}},  // negative scale mirrors, the box stays
    };
    const Vector3 origins[] = {{-6, 0.1f, 0.2f}, {0.2f, 7, -0.1f}, {0.1f, -0.2f, -8}, {5, 4, 3}, {-3, -5, 4}};
    const Vector3 at{1, 2, 3};
    for (const Case& c : cases) {
        BoxCollider* box = Box(at, c.euler, c.scale);
        box->setCenter(c.center);
        box->setSize(c.size);
        // The centre is given in local space, so it must pass through scale, rotation and position
        // before a ray can be aimed at it.
        const Vector3 middle = box->transform()->TransformPoint(c.center);
        for (const Vector3& o : origins) {
            SCOPED_TRACE(testing::Message()
                         << "euler " << c.euler.y << " origin " << o.x << "," << o.y << "," << o.z);
            // Aiming at the middle of the box guarantees a hit from each origin, whatever the turn
            // or stretch.
            const Ray ray(at + o, middle - (at + o));
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast(ray, hit));
            EXPECT_NEAR(hit.distance, Vector3::Distance(ray.origin, hit.point), 1e-4f);
            EXPECT_LT(Vector3::Dot(hit.normal, ray.direction), 0);
            // In the box's local space, scaled to its size: one coordinate on a face.
            const Vector3 local = box->transform()->InverseTransformPoint(hit.point) - c.center;
            // InverseTransformPoint has already undone the scale, so only the collider's size is
            // left to divide out. With size 0.5 a face lies at 0.25 and reads as 1. A worst value
            // near 1 means that no coordinate is outside the box and that the largest one is on a
            // face.
            float worst = 0, onFace = 1e9f;
            for (int i = 0; i < 3; ++i) {
                const float r = std::fabs(local[i]) / (c.size[i] * 0.5f);
                worst = std::max(worst, r);
                onFace = std::min(onFace, std::fabs(r - 1));
            }
            EXPECT_NEAR(worst, 1, 1e-3f);
            EXPECT_LT(onFace, 1e-3f);
        }
        // Each case builds its box at the same place, so the old one must be gone or the next rays
        // could hit it instead.
        Destroy(box->gameObject());
        Step();
    }
}

TEST_F(RaycastTest, TurnedBoxIsHitOnItsEdgeNotItsUnturnedFace) {
    Box({0, 0, 0}, {0, 45, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({-5, 0, 0}, {1, 0, 0}), hit));
    // Half the diagonal of a unit square is about 0.707. A test that ignored the rotation would
    // report 0.5.
    EXPECT_NEAR(hit.point.x, -std::sqrt(0.5f), 1e-4f);
    // Stretched along its own x (now the world's diagonal): the edge moves out to the far corner.
    Box({0, 0, 20}, {0, 90, 0}, {4, 1, 1});
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 10}, {0, 0, 1}), hit));
    // Turned by 90 degrees, the x axis of length 4 lies along z, so the box reaches from 18 to 22.
    // The ray starts at z 10 and so leaves the first box behind it.
    EXPECT_NEAR(hit.point.z, 18, 1e-4f);
}

TEST_F(RaycastTest, NearestOfSeveralAndAllInOrder) {
    // Created out of distance order, so the sorted result below cannot come from creation order.
    BoxCollider* far = Box({0, 0, 20}, {}, Vector3::one(), "Far");
    BoxCollider* near = Box({0, 0, 5}, {10, 20, 0}, {1, 2, 1}, "Near");
    BoxCollider* mid = Box({0, 0, 12}, {}, Vector3::one(), "Mid");
    Box({0, 5, 12}, {}, Vector3::one(), "Aside");
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.collider, near);
    const auto all = Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1}));
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider, near);
    EXPECT_EQ(all[1].collider, mid);
    EXPECT_EQ(all[2].collider, far);
    // A length of 15 reaches Mid, whose front is at 11.5, but not Far at 19.5.
    EXPECT_EQ(Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1}), 15).size(), 2u);
}

TEST_F(RaycastTest, MissesAndRaysStartingInside) {
    Box({0, 0, 10});
    BoxCollider* beyond = Box({0, 0, 20});
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, -1}), hit));     // pointing away
    // The top face is at y 0.5, and a parallel ray never comes down to it.
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0.51f, 0}, {0, 0, 1}), hit));  // parallel, just above
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 0}), hit));      // no direction
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, -1));  // negative length
    // By z 9.5 the ray has drifted to x 1.9, and by 19.5 to 3.9, while both boxes end at x 0.5.
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0.2f, 0, 1}), hit));   // passes beside both
    // From inside the first box only the second is found.
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 10}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.collider, beyond);
}

TEST_F(RaycastTest, LayerMaskFiltersByObjectLayer) {
    // Three boxes stand in one line on layers 2, 8 and 0, from near to far. The box returned
    // therefore shows which layers a mask let through.
    BoxCollider* ignored = Box({0, 0, 5}, {}, Vector3::one(), "IgnoreRaycast");
    ignored->gameObject()->setLayer(LayerMask::NameToLayer("Ignore Raycast"));
    BoxCollider* layer8 = Box({0, 0, 10}, {}, Vector3::one(), "Layer8");
    layer8->gameObject()->setLayer(8);
    BoxCollider* plain = Box({0, 0, 15}, {}, Vector3::one(), "Default");
    const Ray ray({0, 0, 0}, {0, 0, 1});
    struct Case {
        int mask;
        Collider* expected;
    };
    // The expected box is the nearest one whose layer bit is in the mask. AllLayers finds the
    // front box, DefaultRaycastLayers skips it, and bit 3 or an empty mask finds nothing.
    const Case cases[] = {
        {Physics::DefaultRaycastLayers, layer8},
        {Physics::AllLayers, ignored},
        {1 << 8, layer8},
        {1 << 0, plain},
        {Physics::IgnoreRaycastLayer, ignored},
        {LayerMask::GetMask({"Default", "Water"}), plain},
        {1 << 3, nullptr},
        {0, nullptr},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        // The mask comes after the length, so an unlimited length has to be spelled out.
        const bool found = Physics::Raycast(ray, hit, Mathf::Infinity, c.mask);
        EXPECT_EQ(found, c.expected != nullptr) << c.mask;
        // The hit is compared only when something was found, since a miss promises nothing about
        // its contents.
        if (found) {
            EXPECT_EQ(hit.collider, c.expected) << c.mask;
        }
    }
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    LayerMask::SetLayerName(8, "Cells");
    // A renamed layer can be used in a mask at once: layer 8 gives bit 8, which is 256.
    EXPECT_EQ(LayerMask::GetMask({"Cells"}), 1 << 8);
}

TEST_F(RaycastTest, DisabledInactiveDestroyedAndTriggerColliders) {
    BoxCollider* a = Box({0, 0, 5}, {}, Vector3::one(), "A");
    BoxCollider* b = Box({0, 0, 10}, {}, Vector3::one(), "B");
    const Ray ray({0, 0, 0}, {0, 0, 1});
    RaycastHit hit;
    a->setEnabled(false);
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider, b);
    // Enabled again before the object is deactivated, so that each of the two causes is tested
    // alone.
    a->setEnabled(true);
    a->gameObject()->SetActive(false);
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider, b);
    a->gameObject()->SetActive(true);

    // Triggers are found unless the query or the global setting says otherwise.
    a->setIsTrigger(true);
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider, a);
    ASSERT_TRUE(Physics::Raycast(ray, hit, Mathf::Infinity, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, b);
    // The global setting applies to calls that name no trigger behaviour. The explicit Collide
    // further down overrides it.
    Physics::setQueriesHitTriggers(false);
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider, b);
    ASSERT_TRUE(Physics::Raycast(ray, hit, Mathf::Infinity, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider, a);

    // With b destroyed and the trigger a ignored, nothing is left to hit. This must hold right
    // after Destroy, before the next Step, as well as after it.
    Destroy(b->gameObject());
    EXPECT_FALSE(Physics::Raycast(ray, hit, Mathf::Infinity, Physics::DefaultRaycastLayers,
                                  QueryTriggerInteraction::Ignore));
    Step();
    EXPECT_TRUE(Physics::RaycastAll(ray, Mathf::Infinity, Physics::AllLayers, QueryTriggerInteraction::Ignore)
                    .empty());
}

TEST_F(RaycastTest, ResetRestoresTriggerQueriesAndGravity) {
    Physics::setQueriesHitTriggers(false);
    Physics::setGravity({0, -1, 0});
    LayerMask::SetLayerName(9, "Temp");
    // The reset must undo each of the three changes above, or settings from one test would leak
    // into the next.
    World::Reset();
    EXPECT_TRUE(Physics::queriesHitTriggers());
    EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
    EXPECT_EQ(LayerMask::NameToLayer("Temp"), -1);
}

TEST_F(RaycastTest, ChildColliderReportsTheBodyItBelongsTo) {
    GameObject* body = GameObject::Create("Body");
    body->transform()->setPosition({0, 0, 10});
    Rigidbody* rb = body->AddComponent<Rigidbody>();
    GameObject* part = GameObject::Create("Part");
    part->transform()->SetParent(body->transform(), false);
    // The part's centre is at world z 10 - 1 = 9, so its front face is at 8.5.
    part->transform()->setLocalPosition({0, 0, -1});
    BoxCollider* c = part->AddComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider, c);
    EXPECT_EQ(hit.rigidbody, rb);
    // With a Rigidbody on the parent, the hit's transform is the body's, while the collider still
    // names the part. Without a body it is the collider's own transform, as in the first test.
    EXPECT_EQ(hit.transform, body->transform());
    EXPECT_NEAR(hit.distance, 8.5f, 1e-5f);
}

TEST_F(RaycastTest, SphereScalesWithItsLargestAxis) {
    GameObject* go = GameObject::Create("Ball");
    go->transform()->setPosition({0, 0, 10});
    go->transform()->setLocalScale({1, 3, 2});
    auto* s = go->AddComponent<SphereCollider>();
    s->setCenter({0, 0, 0.5f});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    // The radius takes the largest scale, 0.5 * 3 = 1.5, while the centre offset is scaled by its
    // own axis, 0.5 * 2 = 1. The centre is then at 11 and the hit at 9.5.
    EXPECT_NEAR(hit.distance, 11 - 1.5f, 1e-4f);
    ExpectNear(hit.normal, {0, 0, -1});
    // Just above the radius of 1.5, so this one misses.
    EXPECT_FALSE(Physics::Raycast(Ray({0, 1.6f, 0}, {0, 0, 1}), hit));
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 11}, {0, 0, 1}), hit));  // from inside
}

TEST_F(RaycastTest, CollidersFromTemplates) {
    GameObject* go =
        World::Build(Json::parse(R"({"name":"Cell","tag":"GridCell","position":[0,0,5],"components":[
            {"type":"BoxCollider","isTrigger":true,"center":{"x":0,"y":1,"z":0},"size":{"x":2,"y":2,"z":2}}]})"),
                     {World::ActiveScene(), nullptr, true});
    auto* box = go->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger());
    EXPECT_EQ(box->size(), Vector3(2, 2, 2));
    RaycastHit hit;
    // The centre is raised by 1 and the size is 2, so the box covers y 0 to 2 and z 4 to 6. A
    // default unit box would be missed at this height.
    ASSERT_TRUE(Physics::Raycast(Ray({0, 1.5f, 0}, {0, 0, 1}), hit));
    EXPECT_TRUE(hit.collider->CompareTag("GridCell"));
    EXPECT_NEAR(hit.distance, 4, 1e-5f);
    GameObject* copy = Instantiate(go, Vector3(0, 0, 2), Quaternion::identity());
    ASSERT_TRUE(Physics::Raycast(Ray({0, 1.5f, 0}, {0, 0, 1}), hit));
    // The copy's front is at z 1, nearer than the original's at 4. Hitting it at y 1.5 also shows
    // that centre and size were copied.
    EXPECT_EQ(hit.collider->gameObject(), copy);
}

}  // namespace
