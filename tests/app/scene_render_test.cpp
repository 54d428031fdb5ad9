// The scene drawn for real, off-screen: every check reads a pixel where the camera projects a
// known point, so a wrong projection, order, colour or pose shows as a wrong pixel.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/game_app.h"
#include "app/sdl_renderer.h"
#include "engine/core/application.h"
#include "engine/core/resources.h"
#include "engine/render/scene_drawer.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "support/render_scene.h"
#include "support/temp_dir.h"
#include "support/world_fixture.h"

using namespace engine;
using testing_support::RenderScene;

namespace {

constexpr int kW = 540, kH = 960;

enum class Hue { Red, Green, Blue, Yellow, Magenta, Cyan, PaleCyan };

bool IsHue(Color32 p, Hue h) {
    const int r = p.r, g = p.g, b = p.b;
    switch (h) {
        case Hue::Red: return r > 90 && r > 2 * g && r > 2 * b;
        case Hue::Green: return g > 90 && g > 2 * r && g > 2 * b;
        case Hue::Blue: return b > 90 && b > 2 * r && b > 2 * g;
        case Hue::Yellow: return r > 120 && g > 100 && r > 2 * b && g > 2 * b;
        case Hue::Magenta: return r > 150 && b > 150 && g < 80;
        case Hue::Cyan: return g > 150 && b > 150 && r < 80;
        case Hue::PaleCyan: return g > 200 && b > 200 && r < 200;
    }
    return false;
}

class SceneRender : public testing_support::WorldTest {
protected:
    std::unique_ptr<app::SdlRenderer> r;
    RenderScene scene;

    void SetUp() override {
        WorldTest::SetUp();
        try {
            r = app::SdlRenderer::CreateOffscreen(kW, kH);
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no off-screen SDL renderer: " << e.what();
        }
        Screen::SetSize(kW, kH);
        scene = testing_support::BuildRenderScene();
    }

    SceneDrawStats Draw() { return DrawScene(*r); }
    // A world of nothing but the board scene's camera, for scenes of a single object.
    static Camera* EmptyWorldWithCamera() {
        World::Reset();
        RegisterEngineTypes();
        Screen::SetSize(kW, kH);
        auto* cam = GameObject::Create("Main Camera");
        cam->setTag("MainCamera");
        cam->transform()->setPosition({0, 16, -20});
        cam->transform()->setRotation(Quaternion::Euler(40, 0, 0));
        return cam->AddComponent<Camera>();
    }
    // The pixel where the main camera sees `world` (the camera's screen points are y-up).
    Color32 AtWorld(const Vector3& world) const {
        const Vector3 s = scene.camera->WorldToScreenPoint(world);
        return r->ReadPixel(static_cast<int>(s.x), static_cast<int>(static_cast<float>(kH) - s.y));
    }
    int CountHue(const Vector3& world, int half, Hue h) const {
        const Vector3 s = scene.camera->WorldToScreenPoint(world);
        const int cx = static_cast<int>(s.x), cy = static_cast<int>(static_cast<float>(kH) - s.y);
        int n = 0;
        for (int y = cy - half; y <= cy + half; ++y)
            for (int x = cx - half; x <= cx + half; ++x) n += IsHue(r->ReadPixel(x, y), h);
        return n;
    }
};

TEST_F(SceneRender, BoxesStandWhereTheCameraProjectsThem) {
    struct Case {
        int cell;
        Color color;
        Hue hue;
    };
    const Case cases[] = {{0, Color::red(), Hue::Red}, {4, Color::green(), Hue::Green},
                          {6, Color::blue(), Hue::Blue}, {14, Color::magenta(), Hue::Magenta}};
    for (const Case& c : cases)
        testing_support::AddBox("Box", RenderScene::CellPosition(c.cell) + Vector3(0, 0.5f, 0), Vector3::one(),
                                c.color);
    const SceneDrawStats stats = Draw();
    EXPECT_TRUE(stats.camera);
    for (const Case& c : cases) {
        const Vector3 centre = RenderScene::CellPosition(c.cell) + Vector3(0, 0.5f, 0);
        const Color32 p = AtWorld(centre);
        EXPECT_TRUE(IsHue(p, c.hue)) << "cell " << c.cell << ": " << int(p.r) << "," << int(p.g) << "," << int(p.b);
        // A box on the neighbouring cell's centre is not there: the cells between show.
        EXPECT_FALSE(IsHue(AtWorld(centre + Vector3(RenderScene::kCellSpacing / 2, -0.5f, 0)), c.hue))
            << "cell " << c.cell;
    }
    // The hero on cell 12 is drawn: its body and head in its colour.
    EXPECT_TRUE(IsHue(AtWorld(RenderScene::CellPosition(12) + Vector3(0, 1, 0)), Hue::Yellow));
    EXPECT_TRUE(IsHue(AtWorld(RenderScene::CellPosition(12) + Vector3(0, 2.4f, 0)), Hue::Yellow));
    // The sky above the board is the camera's background.
    EXPECT_EQ(r->ReadPixel(5, 5), Color32(Color(0.1f, 0.1f, 0.2f, 1)));
}

TEST_F(SceneRender, NearerThingsCoverFartherOnesWhateverTheirOrderOfCreation) {
    // Created first, so drawing in creation order would leave it under the blue one behind it.
    const Vector3 nearCentre = RenderScene::CellPosition(2) + Vector3(0, 0.5f, 0);
    testing_support::AddBox("Near", nearCentre, Vector3::one(), Color::red());
    const Vector3 eye = scene.camera->transform()->position();
    const Vector3 farCentre = nearCentre + (nearCentre - eye).normalized() * 3;
    testing_support::AddBox("Far", farCentre, {2.5f, 2.5f, 2.5f}, Color::blue());
    Draw();
    EXPECT_TRUE(IsHue(AtWorld(nearCentre), Hue::Red));
    // The big board plate lies under everything, though its centre is farther than most cells.
    EXPECT_FALSE(IsHue(AtWorld(RenderScene::CellPosition(12)), Hue::Green));
}

TEST_F(SceneRender, FacesTurnedAwayAreCulledAndTheTopIsLitMostFromAbove) {
    EmptyWorldWithCamera();
    auto* box = testing_support::AddBox("Box", {0, 0.5f, -6}, Vector3::one(), Color::white());
    RecordingRenderer rec(kW, kH);
    SceneDrawStats stats = DrawScene(rec);
    EXPECT_EQ(stats.faces, 2);  // straight ahead: its front and its top
    box->transform()->setPosition({4, 0.5f, -6});
    rec.ClearCommands();
    stats = DrawScene(rec);
    EXPECT_EQ(stats.faces, 3);  // off to the right: its side towards the camera as well
    // The face whose middle is highest on screen is the top; the light from above makes it the brightest.
    const RecordingRenderer::Command* topFace = nullptr;
    float highest = 1e9f;
    for (const auto& c : rec.commands()) {
        if (c.kind != RecordingRenderer::Kind::Polygon) continue;
        float y = 0;
        for (const Vector2& p : c.points) y += p.y / static_cast<float>(c.points.size());
        if (y < highest) highest = y, topFace = &c;
    }
    ASSERT_NE(topFace, nullptr);
    for (const auto& c : rec.commands())
        if (c.kind == RecordingRenderer::Kind::Polygon && &c != topFace) {
            EXPECT_GT(topFace->color.r, c.color.r + 0.1f);
        }
    // Behind the camera: nothing.
    box->transform()->setPosition({0, 16, -25});
    EXPECT_EQ(DrawScene(rec).faces, 0);
}

TEST_F(SceneRender, WhatLiesWhollyOffTheTargetIsNotDrawnAndWhatStraddlesItsEdgeIs) {
    Camera* cam = EmptyWorldWithCamera();
    auto* box = testing_support::AddBox("Box", {0, 0.5f, -6}, Vector3::one(), Color::white());
    box->AddComponent<Outline>()->OutlineColor = Color::yellow();
    RecordingRenderer rec(kW, kH);
    auto polygons = [&] {
        int n = 0;
        for (const auto& c : rec.commands()) n += c.kind == RecordingRenderer::Kind::Polygon;
        return n;
    };
    // Far to the left, in front of the camera: seen, but not on the picture.
    box->transform()->setPosition({-40, 0.5f, -6});
    SceneDrawStats stats = DrawScene(rec);
    EXPECT_EQ(stats.faces, 0);
    EXPECT_EQ(stats.outlines, 0);
    EXPECT_GE(stats.culled, 4);  // its faces towards the camera and their outlines
    EXPECT_EQ(polygons(), 0);
    // Its centre just beyond the left edge: half of it shows, and all of its faces are drawn.
    float x = 0;
    while (cam->WorldToScreenPoint({x, 0.5f, -6}).x > -2) x -= 0.05f;
    box->transform()->setPosition({x, 0.5f, -6});
    rec.ClearCommands();
    stats = DrawScene(rec);
    EXPECT_GE(stats.faces, 2);
    EXPECT_EQ(stats.culled, 0);
    EXPECT_EQ(polygons(), stats.faces + stats.outlines);
}

TEST_F(SceneRender, AnimatorStatesPoseTheFigureWithoutMovingIt) {
    auto* anim = scene.hero->GetComponent<Animator>();
    const Vector3 headAt = scene.head->transform()->position();
    Draw();
    ASSERT_TRUE(IsHue(AtWorld(headAt), Hue::Yellow));

    anim->Play("die", 1);  // fallen over
    Draw();
    EXPECT_FALSE(IsHue(AtWorld(headAt), Hue::Yellow));
    EXPECT_EQ(scene.head->transform()->position(), headAt);
    EXPECT_EQ(scene.hero->transform()->position(), RenderScene::CellPosition(12));

    // Each known state moves the figure its own way; an unknown one leaves it as it stands.
    struct Case {
        const char* state;
        float t;
        bool moves;
    };
    const Case cases[] = {{"Idle", 0.25f, true},   {"Run", 0.25f, true},  {"Attack", 0.5f, true},
                          {"Die", 1, true},        {"Victory", 0.25f, true}, {"Spawn", 0.5f, false}};
    for (const Case& c : cases) {
        const AnimatorPose pose = PoseFor(c.state, c.t, Quaternion::identity());
        const Vector3 moved = pose.rotation * Vector3(0, 2.4f, 0) + pose.offset;
        EXPECT_EQ((moved - Vector3(0, 2.4f, 0)).magnitude() > 0.02f, c.moves) << c.state;
    }
    // The lunge goes along the figure's own forward: turned about, it lunges towards -z.
    EXPECT_LT(PoseFor("attack", 0.5f, Quaternion::Euler(0, 180, 0)).offset.z, -0.3f);
}

TEST_F(SceneRender, OutlineShowsRoundTheFigureOnlyWhileEnabled) {
    auto* outline = scene.hero->AddComponent<Outline>();
    outline->OutlineColor = Color::magenta();
    outline->OutlineWidth = 6;
    const Vector3 body = RenderScene::CellPosition(12) + Vector3(0, 1, 0);
    Draw();
    EXPECT_GT(CountHue(body, 40, Hue::Magenta), 30);
    EXPECT_TRUE(IsHue(AtWorld(body), Hue::Yellow));  // behind the mesh, not over it
    outline->setEnabled(false);
    Draw();
    EXPECT_EQ(CountHue(body, 40, Hue::Magenta), 0);
}

TEST_F(SceneRender, SpritesLinesAndParticlesShowInFrontOfTheBoard) {
    // A health bar above the hero, facing the camera.
    auto* bar = GameObject::Create("Bar");
    bar->transform()->SetParent(scene.hero->transform(), false);
    bar->transform()->setLocalPosition({0, 3.3f, 0});
    bar->transform()->setLocalScale({1.6f, 0.25f, 1});
    bar->AddComponent<SpriteRenderer>()->color = Color::green();
    // A drawn sprite by path: a red circle, so its rect's corner stays uncovered.
    const testing_support::TempDir dir("cellbound_sprites");
    std::filesystem::create_directories(dir / "Sprites");
    std::ofstream(dir / "Sprites" / "Dot.json") << R"({"shape": "circle", "fill": "#ff0000"})";
    Resources::SetRoot(dir);
    auto* dot = GameObject::Create("Dot");
    const Vector3 dotAt = RenderScene::CellPosition(0) + Vector3(0, 1.5f, 0);
    dot->transform()->setPosition(dotAt);
    dot->transform()->setLocalScale({2, 2, 1});
    dot->AddComponent<SpriteRenderer>()->sprite = "Sprites/Dot";
    // A line across the board.
    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    const Vector3 a = RenderScene::CellPosition(5) + Vector3(0, 0.3f, 0), b = RenderScene::CellPosition(6) + Vector3(0, 0.3f, 0);
    line->SetPositions({a, b});
    line->startWidth = line->endWidth = 0.2f;
    line->startColor = line->endColor = Color::cyan();
    // Sparks over cell 3.
    auto* sparksGo = GameObject::Create("Sparks");
    sparksGo->transform()->setPosition(RenderScene::CellPosition(3) + Vector3(0, 1, 0));
    auto* sparks = sparksGo->AddComponent<ParticleSystem>();
    sparks->main.startSpeed = 0.5f;
    sparks->main.startSize = 0.3f;
    sparks->main.startColor = Color::cyan();
    sparks->emission.rateOverTime = 200;
    sparks->Play();
    Step(6);
    ASSERT_GT(sparks->particleCount(), 5);

    const SceneDrawStats stats = Draw();
    EXPECT_EQ(stats.sprites, 2);
    EXPECT_EQ(stats.particles, sparks->particleCount());
    EXPECT_TRUE(IsHue(AtWorld(bar->transform()->position()), Hue::Green));
    EXPECT_TRUE(IsHue(AtWorld(dotAt), Hue::Red));
    EXPECT_FALSE(IsHue(AtWorld(dotAt + Vector3(-0.95f, 0.95f, 0)), Hue::Red));  // the circle's corner
    EXPECT_TRUE(IsHue(AtWorld((a + b) * 0.5f), Hue::Cyan));
    EXPECT_GT(CountHue(sparksGo->transform()->position(), 25, Hue::PaleCyan), 10);
    Resources::SetRoot(CELLBOUND_CONTENT_DIR "/resources");
}

TEST_F(SceneRender, InterfaceCanvasesDrawOverTheScene) {
    auto* canvasGo = GameObject::Create("Canvas");
    canvasGo->AddComponent<RectTransform>();
    canvasGo->AddComponent<Canvas>();
    canvasGo->AddComponent<CanvasScaler>();  // 1080 x 1920 reference: half size on this screen
    auto place = [&](const char* name, Vector2 at, Vector2 size) {
        auto* go = GameObject::Create(name);
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetParent(canvasGo->transform(), false);
        rt->setSizeDelta(size);
        rt->setAnchoredPosition(at);
        return go;
    };
    auto* label = place("Level", {0, 700}, {800, 160})->AddComponent<TextLabel>();
    label->text = "LEVEL 1";
    label->fontSize = 110;
    label->bold = true;
    label->color = Color(1, 0.4f, 0.8f, 1);
    // A panel right over the hero's body: the interface is on top of the world.
    const Vector3 body = scene.camera->WorldToScreenPoint(RenderScene::CellPosition(12) + Vector3(0, 1, 0));
    auto* panel = place("Panel", {(body.x - kW / 2.0f) * 2, (body.y - kH / 2.0f) * 2}, {60, 60})->AddComponent<Image>();
    panel->color = Color::cyan();

    GameApp().Draw(*r);
    const Rect box = label->ScreenRect(static_cast<float>(kH));
    int inside = 0, outside = 0;
    const Color32 want(label->color);
    for (int y = static_cast<int>(box.y) - 20; y < static_cast<int>(box.yMax()) + 20; ++y) {
        for (int x = 0; x < kW; ++x) {
            const Color32 p = r->ReadPixel(x, y);
            if (std::abs(p.r - want.r) > 24 || std::abs(p.g - want.g) > 24 || std::abs(p.b - want.b) > 24) continue;
            (box.Contains({static_cast<float>(x), static_cast<float>(y)}) ? inside : outside)++;
        }
    }
    EXPECT_GT(inside, 200);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(r->ReadPixel(static_cast<int>(body.x), static_cast<int>(kH - body.y)), Color32(0, 255, 255, 255));
}

TEST_F(SceneRender, WithoutAMainCameraOnlyTheBackgroundIsDrawn) {
    scene.camera->setEnabled(false);
    RecordingRenderer rec(kW, kH);
    const SceneDrawStats stats = DrawScene(rec);
    EXPECT_FALSE(stats.camera);
    ASSERT_EQ(rec.commands().size(), 1u);
    EXPECT_EQ(rec.commands()[0].kind, RecordingRenderer::Kind::Clear);
}

TEST_F(SceneRender, AWindowOfAnotherShapeKeepsTheViewUndistorted) {
    // The game has not seen the resize yet: the target's own shape sets the projection.
    auto wide = app::SdlRenderer::CreateOffscreen(960, 540);
    testing_support::AddBox("Box", RenderScene::CellPosition(6) + Vector3(0, 0.5f, 0), Vector3::one(),
                            Color::red());
    DrawScene(*wide);
    scene.camera->setAspect(960.0f / 540.0f);
    Screen::SetSize(960, 540);
    const Vector3 s = scene.camera->WorldToScreenPoint(RenderScene::CellPosition(6) + Vector3(0, 0.5f, 0));
    EXPECT_TRUE(IsHue(wide->ReadPixel(static_cast<int>(s.x), static_cast<int>(540 - s.y)), Hue::Red));
}

}  // namespace

TEST_F(SceneRender, WorldTextFacesTheCameraAboveItsObject) {
    auto* go = GameObject::Create("LevelText");
    go->transform()->setPosition(RenderScene::CellPosition(2) + Vector3(0, 1, 0));
    auto* text = go->AddComponent<TextMesh>();
    text->text = "8";
    text->fontSize = 20;
    text->color = Color::red();
    Draw();
    EXPECT_GT(CountHue(go->transform()->position(), 12, Hue::Red), 5);
    text->setEnabled(false);
    Draw();
    EXPECT_EQ(CountHue(go->transform()->position(), 12, Hue::Red), 0);
}
