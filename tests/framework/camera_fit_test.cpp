// Screen-fit cameras: the z offset at several screen shapes, and the choice of reference shape.
#include "framework/camera_fit.h"

#include "engine/core/application.h"
#include "engine/log/log.h"
#include "framework/register.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {

class CameraFitTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Tavo::RegisterFrameworkTypes();
    }
    // The screen size is global, so it is put back for tests that run later.
    void TearDown() override {
        Screen::SetSize(1080, 1920);
        WorldTest::TearDown();
    }
    // A camera at local z -10 that fits itself when created.
    static CameraAspect3D* Make3D(float depth = 5) {
        GameObject* go = GameObject::Create("Cam");
        // The component fits itself on activation, so depth has to be set while the object is
        // still inactive.
        go->SetActive(false);
        go->transform()->setLocalPosition({1, 2, -10});
        go->AddComponent<Camera>();
        auto* fit = go->AddComponent<CameraAspect3D>();
        fit->depth = depth;
        go->SetActive(true);
        return fit;
    }
    // The filters are assigned after the component is added to an active object. The fit is made
    // during the next Step, which is why callers step before reading the size.
    static AspectRaito* MakeOrtho(std::vector<AspectFilter> filters) {
        GameObject* go = GameObject::Create("Ortho");
        go->AddComponent<Camera>()->setOrthographic(true);
        auto* fit = go->AddComponent<AspectRaito>();
        fit->filters = std::move(filters);
        return fit;
    }
};

// The reference is a width-to-height ratio of 0.6, and the shift is depth times the shortfall. At
// 1080x1920 the ratio is 0.5625, so a depth of 5 moves the camera by 5 * 0.0375 = 0.1875. Wider
// screens give no shift, and a negative depth moves it the other way.
TEST_F(CameraFitTest, TheCameraMovesAlongZOnlyOnScreensNarrowerThanTheReference) {
    struct Case {
        int w, h;
        float depth;
        float z;
    };
    for (const Case c : {Case{1200, 1600, 5, -10}, Case{960, 1600, 5, -10}, Case{1080, 1920, 5, -10 + 0.1875f},
                         Case{1080, 2400, 5, -10 + 0.75f}, Case{1080, 2400, -20, -10 - 3.0f},
                         Case{100, 2000, 5, -10 + 2.75f}, Case{1, 100000, 10, -10 + 5.9999f}}) {
        Screen::SetSize(c.w, c.h);
        CameraAspect3D* fit = Make3D(c.depth);
        const Vector3 p = fit->transform()->localPosition();
        EXPECT_NEAR(p.z, c.z, 1e-4f) << c.w << "x" << c.h;
        EXPECT_EQ(p.x, 1);
        EXPECT_EQ(p.y, 2);
        Destroy(fit->gameObject());
        Step();
    }
}

// The offset is always added to the remembered starting z of -10. Adding it to the current
// position would let shifts pile up, giving -9.0625 here instead of -9.8125.
TEST_F(CameraFitTest, UpdatingAgainStartsFromTheCreationPosition) {
    Screen::SetSize(1080, 2400);
    CameraAspect3D* fit = Make3D();
    ASSERT_NEAR(fit->transform()->localPosition().z, -9.25f, 1e-4f);
    Screen::SetSize(1080, 1920);
    fit->UpdateAspect();
    EXPECT_NEAR(fit->transform()->localPosition().z, -10 + 0.1875f, 1e-4f);
    Screen::SetSize(1600, 1600);
    fit->UpdateAspect();
    EXPECT_EQ(fit->transform()->localPosition().z, -10);
}

// A missing camera is logged as an error, and a later explicit update must be harmless too.
TEST_F(CameraFitTest, WithoutACameraNothingMoves) {
    LogCapture log;
    GameObject* go = GameObject::Create("NoCam");
    go->transform()->setLocalPosition({0, 0, -3});
    go->AddComponent<CameraAspect3D>();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no camera"));
    EXPECT_EQ(go->transform()->localPosition().z, -3);
    go->GetComponent<CameraAspect3D>()->UpdateAspect();
    EXPECT_EQ(go->transform()->localPosition().z, -3);
}

// 1080 / 2340 is about 0.4615, the same shape as 9 to 19.5, so size 6 wins. The log shows that
// ratio with two decimals.
TEST_F(CameraFitTest, TheClosestReferenceShapeGivesTheOrthographicSize) {
    Screen::SetSize(1080, 2340);
    LogCapture log;
    AspectRaito* fit = MakeOrtho({{9, 16, 5}, {9, 19.5f, 6}, {3, 4, 4}});
    Step();
    EXPECT_EQ(fit->Camera()->orthographicSize(), 6);
    EXPECT_EQ(AspectRaito::instance(), fit);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Width: 9, Height: 19.5, Aspect: 0.46"));

    Screen::SetSize(1080, 1920);
    Destroy(fit->gameObject());
    Step();
    // Two entries of one shape: the first; a zero-width head gives way to whatever follows it.
    AspectRaito* tie = MakeOrtho({{3, 4, 1}, {9, 16, 7}, {18, 32, 8}});
    AspectRaito* head = MakeOrtho({{0, 16, 9}, {3, 1, 2}, {1, 1, 3}});
    Step();
    EXPECT_EQ(tie->Camera()->orthographicSize(), 7);
    EXPECT_EQ(head->Camera()->orthographicSize(), 3);
    // The zero-width entry has ratio 0, which is nearer to 0.5625 than the 3 of its rival, yet it
    // loses because it stands first. Plain nearest-distance logic would return 9.
    EXPECT_EQ(AspectRaito::Closest({{0, 16, 9}, {3, 1, 2}}, 0.5625f).orthoSize, 2);
}

TEST_F(CameraFitTest, AnEmptyListSetsSizeZeroAndLogsTheZeroShape) {
    LogCapture log;
    AspectRaito* fit = MakeOrtho({});
    Step();
    EXPECT_EQ(fit->Camera()->orthographicSize(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Width: 0, Height: 0, Aspect: 0"));
    EXPECT_EQ(AspectFilter{}.Aspect(), 0);
    // A zero height yields ratio 0 instead of a division by zero.
    EXPECT_EQ((AspectFilter{4, 0, 1}).Aspect(), 0);
}

}  // namespace
