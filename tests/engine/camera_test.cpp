/*
 * Checks how a camera maps between world, viewport and screen, and which camera counts as the main
 * one. Expected values come from trigonometry, from the camera's own transform or from a second
 * route through the code, such as its matrices or a physics raycast. Cameras are built in a test
 * world and share one global screen size, which the fixture sets before each test because the
 * default aspect depends on it. Most mappings are tried in both perspective and orthographic mode.
 */
#include "engine/render/camera.h"

#include <cmath>

#include "engine/core/application.h"
#include "engine/math/matrix.h"
#include "engine/physics/physics.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {

// Compares each component separately, so a failure names the axis that is off.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tol = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tol) << "x";
    EXPECT_NEAR(actual.y, expected.y, tol) << "y";
    EXPECT_NEAR(actual.z, expected.z, tol) << "z";
}

// The screen size is global and outlives a test, so it is set on the way in and put back on the
// way out; a test may change it freely.
class CameraTest : public testing_support::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        Screen::SetSize(1080, 1920);
    }
    void TearDown() override {
        Screen::SetSize(1080, 1920);
        WorldTest::TearDown();
    }
    // The new object belongs to the world, not to the caller. Tests that build cameras in a loop
    // destroy each one before making the next.
    static Camera* MakeCamera(const Vector3& pos, const Vector3& euler, const char* tag = "MainCamera") {
        GameObject* go = GameObject::Create("Camera");
        go->setTag(tag);
        go->transform()->setPosition(pos);
        go->transform()->setEulerAngles(euler);
        return go->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, MainIsTheFirstUsableCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* untagged = MakeCamera({}, {}, "Untagged");
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = MakeCamera({}, {});
    Camera* second = MakeCamera({}, {});
    EXPECT_EQ(Camera::main(), first);
    // A disabled component and an inactive object both make a camera unusable, and the search then
    // moves on to the next tagged one.
    first->setEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    first->setEnabled(true);
    first->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), second);
    Destroy(second->gameObject());
    EXPECT_EQ(Camera::main(), nullptr);  // being destroyed counts as gone at once
    Step();
    EXPECT_EQ(Camera::main(), nullptr);
    // The list ignores tags but leaves out the inactive first camera and the destroyed second one.
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{untagged});
}

TEST_F(CameraTest, AspectFollowsTheScreen) {
    Camera* cam = MakeCamera({}, {});
    EXPECT_FLOAT_EQ(cam->aspect(), 1080.0f / 1920.0f);
    Screen::SetSize(1080, 2400);
    EXPECT_FLOAT_EQ(cam->aspect(), 0.45f);
    // An aspect set by hand replaces the one from the screen until ResetAspect, which returns to
    // 1080 / 2400 = 0.45.
    cam->setAspect(2);
    EXPECT_FLOAT_EQ(cam->aspect(), 2);
    cam->ResetAspect();
    EXPECT_FLOAT_EQ(cam->aspect(), 0.45f);
}

TEST_F(CameraTest, RayThroughScreenCentreRunsAlongForwardFromTheNearPlane) {
    const Vector3 eulers[] = {{0, 0, 0}, {40, 0, 0}, {30, 135, 10}, {-60, -20, 0}};
    for (bool ortho : {false, true}) {
        for (const Vector3& e : eulers) {
            SCOPED_TRACE(testing::Message()
                         << "ortho " << ortho << " euler " << e.x << "," << e.y << "," << e.z);
            Camera* cam = MakeCamera({0, 16, -20}, e);
            cam->setOrthographic(ortho);
            // (540, 960) is the middle of the 1080 by 1920 screen, so the ray must match the
            // forward axis whatever the rotation or projection.
            const Ray ray = cam->ScreenPointToRay({540, 960, 0});
            const Vector3 fwd = cam->transform()->forward();
            ExpectNear(ray.direction, fwd);
            // The ray starts on the near plane and not at the camera's position, in both
            // projections.
            ExpectNear(ray.origin, Vector3(0, 16, -20) + fwd * cam->nearClipPlane());
            Destroy(cam->gameObject());
        }
    }
}

// Known view extents: at distance d a 60 degree view is 2 d tan 30 high; an orthographic one is
// twice its size high; width is height times the aspect.
TEST_F(CameraTest, ViewportCornersMatchTheViewVolume) {
    Camera* cam = MakeCamera({1, 2, 3}, {});
    const float a = 1080.0f / 1920.0f, t = std::tan(30.0f * Mathf::Deg2Rad);
    // With a = 0.5625 and t about 0.577, the top right corner at depth 10 lies about 3.25 right
    // and 5.77 up from the camera. Its z is 3 + 10 = 13, as the camera has no rotation.
    ExpectNear(cam->ViewportToWorldPoint({1, 1, 10}), {1 + 10 * t * a, 2 + 10 * t, 13});
    ExpectNear(cam->ViewportToWorldPoint({0, 0, 10}), {1 - 10 * t * a, 2 - 10 * t, 13});
    // Screen x at full width and y at 0 is the bottom right corner, so y grows upwards.
    ExpectNear(cam->ScreenToWorldPoint({1080, 0, 4}), {1 + 4 * t * a, 2 - 4 * t, 7});
    cam->setOrthographic(true);
    cam->setOrthographicSize(8);
    ExpectNear(cam->ViewportToWorldPoint({1, 1, 10}), {1 + 8 * a, 10, 13});
    // Depth moves an orthographic point only along z: the bottom edge is 2 - 8 = -6 at any
    // distance, and z is 3 + 2 = 5.
    ExpectNear(cam->ViewportToWorldPoint({0.5f, 0, 2}), {1, -6, 5});
}

TEST_F(CameraTest, WorldToScreenPointInvertsScreenToWorldPoint) {
    const Vector3 points[] = {{0, 0, 0}, {3, -2, 5}, {-4, 1, -1}, {0.5f, 7, 2}};
    for (bool ortho : {false, true}) {
        Camera* cam = MakeCamera({0, 16, -20}, {40, 10, 0});
        cam->setOrthographic(ortho);
        for (const Vector3& p : points) {
            const Vector3 s = cam->WorldToScreenPoint(p);
            // The round trip works because the screen point keeps its depth in z; x and y alone
            // would fix just a line of possible world points.
            ExpectNear(cam->ScreenToWorldPoint(s), p, 2e-3f);
            // z is the depth along the camera's forward axis.
            EXPECT_NEAR(s.z, Vector3::Dot(p - cam->transform()->position(), cam->transform()->forward()),
                        1e-3f);
        }
        Destroy(cam->gameObject());
    }
}

// The matrices a renderer would use agree with the direct mapping: clip space -1..1 is the viewport.
TEST_F(CameraTest, MatricesAgreeWithViewportMapping) {
    const Vector3 points[] = {{0, 0, 0}, {3, -2, 5}, {-4, 1, -1}};
    for (bool ortho : {false, true}) {
        Camera* cam = MakeCamera({0, 16, -20}, {40, 10, 5});
        cam->setOrthographic(ortho);
        // The right-hand matrix applies first, so a point goes from world to camera space and then
        // to clip space. Swapping the factors would give a different mapping.
        const Matrix4x4 vp = cam->projectionMatrix() * cam->worldToCameraMatrix();
        for (const Vector3& p : points) {
            const Vector3 ndc = vp.MultiplyPoint(p);
            const Vector3 v = cam->WorldToViewportPoint(p);
            // Viewport coordinates run from 0 to 1 and clip coordinates from -1 to 1, so 0.75
            // becomes 0.5.
            EXPECT_NEAR(ndc.x, v.x * 2 - 1, 1e-4f);
            EXPECT_NEAR(ndc.y, v.y * 2 - 1, 1e-4f);
            EXPECT_GT(ndc.z, -1);
            EXPECT_LT(ndc.z, 1);
        }
        // Near and far planes land on the ends of clip depth.
        const Vector3 fwd = cam->transform()->forward(), pos = cam->transform()->position();
        EXPECT_NEAR(vp.MultiplyPoint(pos + fwd * cam->nearClipPlane()).z, -1, 1e-3f);
        EXPECT_NEAR(vp.MultiplyPoint(pos + fwd * cam->farClipPlane()).z, 1, 1e-3f);
        // Camera space looks down its negative z axis, while the transform's forward is positive
        // z, so (0, 0, -5) is five units in front of the camera.
        ExpectNear(cam->cameraToWorldMatrix().MultiplyPoint({0, 0, -5}), pos + fwd * 5, 1e-3f);
        Destroy(cam->gameObject());
    }
}

TEST_F(CameraTest, MatrixTrsInverseAndProductMatchTheTransform) {
    GameObject* go = GameObject::Create();
    go->transform()->setPosition({1, -2, 3});
    go->transform()->setEulerAngles({20, 70, -30});
    go->transform()->setLocalScale({2, 0.5f, 3});
    const Matrix4x4 m = Matrix4x4::TRS({1, -2, 3}, go->transform()->rotation(), {2, 0.5f, 3});
    const Vector3 p{0.3f, -1.2f, 4};
    ExpectNear(m.MultiplyPoint(p), go->transform()->TransformPoint(p));
    // The bottom row of a TRS matrix is 0, 0, 0, 1, so skipping the perspective divide changes
    // nothing.
    ExpectNear(m.MultiplyPoint3x4(p), go->transform()->TransformPoint(p));
    ExpectNear(m.inverse().MultiplyPoint(m.MultiplyPoint(p)), p);
    const Matrix4x4 id = m * m.inverse();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(id(r, c), r == c ? 1.0f : 0.0f, 1e-5f) << r << "," << c;
    // Rotation and translation leave the determinant alone, so it is the product of the scales: 2
    // * 0.5 * 3 = 3.
    EXPECT_NEAR(m.determinant(), 3.0f, 1e-4f);
    // A scale of 0 on one axis cannot be undone, and the inverse is then the zero matrix, not
    // infinities or NaN.
    EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).inverse().m, Matrix4x4::zero().m);  // singular
}

// The pointer path of the board: a world point seen on screen, cast back, hits the box there.
TEST_F(CameraTest, ScreenPointOfAPointOnABoxCastsBackOntoIt) {
    GameObject* box = GameObject::Create("Cell");
    box->transform()->setPosition({2, 0, -4});
    box->transform()->setEulerAngles({0, 25, 0});
    box->transform()->setLocalScale({2, 0.2f, 2});
    box->AddComponent<BoxCollider>();
    // In local space the box reaches 0.5 from its centre on each axis, so y = 0.5 lies on the top
    // face and the other two values lie inside its edges.
    const Vector3 top = box->transform()->TransformPoint({0.3f, 0.5f, -0.2f});
    for (bool ortho : {false, true}) {
        Camera* cam = MakeCamera({0, 16, -20}, {40, 0, 0});
        cam->setOrthographic(ortho);
        const Vector3 s = cam->WorldToScreenPoint(top);
        // The point has to be on the screen first, since a pointer could not reach it otherwise.
        ASSERT_GT(s.x, 0);
        ASSERT_LT(s.x, 1080);
        ASSERT_GT(s.y, 0);
        ASSERT_LT(s.y, 1920);
        RaycastHit hit;
        // No step runs between adding the collider and this cast, so the query has to see the new
        // box at once.
        ASSERT_TRUE(Physics::Raycast(cam->ScreenPointToRay(s), hit));
        EXPECT_EQ(hit.collider, box->GetComponent<BoxCollider>());
        ExpectNear(hit.point, top, 2e-3f);
        // A point off the box's edge misses.
        const Vector3 off = box->transform()->TransformPoint({0.7f, 0.5f, 0});
        // Local x = 0.7 is 0.2 past the edge, or 0.4 world units after the scale of 2.
        EXPECT_FALSE(Physics::Raycast(cam->ScreenPointToRay(cam->WorldToScreenPoint(off)), hit));
        Destroy(cam->gameObject());
    }
}

TEST_F(CameraTest, FieldsComeFromTemplates) {
    // The template gives each field a value that is checked after loading. The lookup through
    // main() also shows that the tag was applied and the camera is active.
    GameObject* go = World::Build(
        Json::parse(R"({"name":"Cam","tag":"MainCamera","components":[{"type":"Camera","orthographic":true,
            "orthographicSize":7.5,"fieldOfView":45,"nearClipPlane":1,"farClipPlane":50,"depth":2,
            "backgroundColor":{"r":1,"g":0,"b":0,"a":1}}]})"),
        {World::ActiveScene(), nullptr, true});
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->gameObject(), go);
    EXPECT_TRUE(cam->orthographic());
    EXPECT_FLOAT_EQ(cam->orthographicSize(), 7.5f);
    EXPECT_FLOAT_EQ(cam->fieldOfView(), 45);
    EXPECT_FLOAT_EQ(cam->nearClipPlane(), 1);
    EXPECT_FLOAT_EQ(cam->farClipPlane(), 50);
    EXPECT_FLOAT_EQ(cam->depth(), 2);
    EXPECT_EQ(cam->backgroundColor().r, 1);
    // Copying a component returns the matching component on the copy, with its fields carried
    // over. The original stays the main camera.
    Camera* copy = Instantiate(cam);
    EXPECT_FLOAT_EQ(copy->orthographicSize(), 7.5f);
    EXPECT_EQ(Camera::main(), cam);
}

}  // namespace
