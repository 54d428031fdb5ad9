// World sprites with a size and pivot of their own, their sorting order, and the animated bar, as
// the scene drawer records them: through an orthographic camera one world unit is a fixed number
// of pixels, so every rect can be checked exactly.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/application.h"
#include "engine/core/resources.h"
#include "engine/healthbar/health_bar.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/scene_drawer.h"
#include "support/drawn_commands.h"
#include "support/render_scene.h"
#include "support/temp_dir.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {

using testing_support::Box;
using testing_support::BoxOf;

constexpr int kW = 540, kH = 960;
constexpr float kPpu = kH / (2 * 5.0f);  // orthographic size 5

class WorldBarsDraw : public testing_support::WorldTest {
protected:
    testing_support::TempDir dir{"cellbound_world_sprites"};
    RecordingRenderer rec{kW, kH};

    void SetUp() override {
        WorldTest::SetUp();
        Screen::SetSize(kW, kH);
        auto* cam = GameObject::Create("Main Camera");
        cam->setTag("MainCamera");
        cam->transform()->setPosition({0, 0, -10});
        auto* c = cam->AddComponent<Camera>();
        c->setOrthographic(true);
        c->setOrthographicSize(5);
        std::filesystem::create_directories(dir / "Bars");
        Resources::SetRoot(dir.path());
    }
    void TearDown() override {
        Resources::SetRoot(CELLBOUND_CONTENT_DIR "/resources");
        WorldTest::TearDown();
    }
    void WriteSprite(const std::string& path, const std::string& json) {
        std::ofstream(dir / (path + ".json")) << json;
    }
    // Where the world origin is drawn.
    static Vector2 Centre() { return {kW / 2.0f, kH / 2.0f}; }
    std::vector<RecordingRenderer::Command> OfColour(Color c) const {
        return testing_support::OfColour(rec.commands(), c);
    }
    SceneDrawStats Draw() {
        rec.ClearCommands();
        return DrawScene(rec);
    }
};

TEST_F(WorldBarsDraw, ASpritesSizeAndPivotShapeItsQuadWhateverTheScaleResetTo) {
    WriteSprite("Bars/Thin", R"({"shape": "rect", "fill": "#00ff00", "size": [2, 0.25], "pivot": [0, 0.5]})");
    auto* go = GameObject::Create("Bar");
    go->transform()->setPosition({-1, 1, 0});
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->sprite = "Bars/Thin";
    Draw();
    Box b = BoxOf(OfColour(Color::green()));
    // A thin bar from its left end at the object's position, though the object's scale is 1.
    EXPECT_NEAR(b.x0, Centre().x - kPpu, 0.5f);
    EXPECT_NEAR(b.width(), 2 * kPpu, 0.5f);
    EXPECT_NEAR(b.height(), 0.25f * kPpu, 0.5f);
    EXPECT_NEAR((b.y0 + b.y1) / 2, Centre().y - kPpu, 0.5f);

    // Scaling x shortens it towards its pivot, the left end staying put.
    go->transform()->setLocalScale({0.25f, 1, 1});
    Draw();
    b = BoxOf(OfColour(Color::green()));
    EXPECT_NEAR(b.x0, Centre().x - kPpu, 0.5f);
    EXPECT_NEAR(b.width(), 0.5f * kPpu, 0.5f);
    EXPECT_NEAR(b.height(), 0.25f * kPpu, 0.5f);

    // A negative scale turns it over about the pivot.
    go->transform()->setLocalScale({-0.25f, 1, 1});
    Draw();
    b = BoxOf(OfColour(Color::green()));
    EXPECT_NEAR(b.x1, Centre().x - kPpu, 0.5f);
    EXPECT_NEAR(b.width(), 0.5f * kPpu, 0.5f);

    // A pivot at the top puts the sprite below the object's position.
    WriteSprite("Bars/Hang", R"({"shape": "rect", "fill": "#0000ff", "pivot": [0.5, 0]})");
    auto* hang = GameObject::Create("Hang");
    hang->AddComponent<SpriteRenderer>()->sprite = "Bars/Hang";
    Draw();
    b = BoxOf(OfColour(Color::blue()));
    EXPECT_NEAR(b.y0, Centre().y, 0.5f);
    EXPECT_NEAR(b.y1, Centre().y + kPpu, 0.5f);
    EXPECT_NEAR((b.x0 + b.x1) / 2, Centre().x, 0.5f);
}

TEST_F(WorldBarsDraw, SpritesAndLinesFollowTheirSortingOrderButNeverRiseOverANearerMesh) {
    WriteSprite("Bars/Dot", R"({"shape": "rect", "fill": "#ff0000"})");
    // A hand over its arrow: the arrow runs from near the camera to far behind the hand, so by
    // distance alone its middle would be drawn last.
    auto* hand = GameObject::Create("Hand");
    hand->transform()->setPosition({0, 0, 2});
    auto* sprite = hand->AddComponent<SpriteRenderer>();
    sprite->sprite = "Bars/Dot";
    sprite->sortingOrder = 20;
    auto* line = GameObject::Create("Arrow")->AddComponent<LineRenderer>();
    line->SetPositions({{0, -2, -5}, {0, 2, 5}});
    line->startColor = line->endColor = Color::cyan();
    line->sortingOrder = 19;
    auto drawnBefore = [&](Color first, Color second) {
        int a = -1, b = -1;
        for (int i = 0; i < static_cast<int>(rec.commands().size()); ++i) {
            if (rec.commands()[static_cast<std::size_t>(i)].color == first && a < 0) a = i;
            if (rec.commands()[static_cast<std::size_t>(i)].color == second) b = i;
        }
        return a >= 0 && b >= 0 && a < b;
    };
    Draw();
    EXPECT_TRUE(drawnBefore(Color::cyan(), Color::red()));
    line->sortingOrder = 21;
    Draw();
    EXPECT_TRUE(drawnBefore(Color::red(), Color::cyan()));

    // A box between the camera and the hand still covers it, whatever the hand's order.
    testing_support::AddBox("Wall", {0, 0, 0}, {1, 1, 0.2f}, Color::green());
    sprite->sortingOrder = 100;
    Draw();
    int handAt = -1, lastFace = -1;
    for (int i = 0; i < static_cast<int>(rec.commands().size()); ++i) {
        const auto& c = rec.commands()[static_cast<std::size_t>(i)];
        if (c.color == Color::red()) handAt = i;
        if (c.kind == RecordingRenderer::Kind::Polygon) lastFace = i;  // the box's shaded faces
    }
    EXPECT_GE(handAt, 0);
    EXPECT_GT(lastFace, handAt);
}

class AnimatedBarDraw : public WorldBarsDraw {
protected:
    BarQuantity* q = nullptr;
    AnimatedBar* bar = nullptr;
    const Color fill = Color(0, 0.5f, 1, 1), back = Color(0.1f, 0.1f, 0.1f, 1);
    const Color filling = Color(1, 1, 1, 1), draining = Color(1, 0.8f, 0, 1), separator = Color(0, 0, 0, 1);

    void SetUp() override {
        WorldBarsDraw::SetUp();
        auto* go = GameObject::Create("Bar");
        q = go->AddComponent<BarQuantity>();
        q->setMaximum(1000);
        q->setAmount(1000);
        bar = go->AddComponent<AnimatedBar>();
        bar->setQuantity(q);
        bar->size = {4, 0.5f};
        bar->colors = {fill, back, filling, draining, separator};
        bar->labelFormat = "";
    }
    // The drawn width of the parts in `c`, in bar lengths.
    float Share(Color c) const { return BoxOf(OfColour(c)).width() / (4 * kPpu); }
};

TEST_F(AnimatedBarDraw, BackgroundFillAndTheCatchUpInItsOwnColour) {
    EXPECT_EQ(Draw().bars, 1);
    EXPECT_NEAR(Share(back), 1, 1e-3);
    EXPECT_NEAR(Share(fill), 1, 1e-3);
    EXPECT_NEAR(BoxOf(OfColour(back)).height(), 0.5f * kPpu, 0.5f);
    EXPECT_TRUE(OfColour(draining).empty());

    // A hit: the fill drops at once to the new amount and the rest drains away over 1 s.
    q->setAmount(400);
    Advance(0.5);
    Draw();
    EXPECT_NEAR(Share(fill), 0.4f, 0.01f);
    EXPECT_NEAR(Share(draining), bar->shownFill() - 0.4f, 0.01f);
    EXPECT_GT(Share(draining), 0.2f);
    Advance(0.6);
    Draw();
    EXPECT_TRUE(OfColour(draining).empty());
    EXPECT_NEAR(Share(fill), 0.4f, 0.01f);

    // A heal: the fill stays where it is shown and the part still to come is in the filling colour.
    q->setAmount(800);
    Advance(0.25);
    Draw();
    EXPECT_NEAR(Share(fill), bar->shownFill(), 0.01f);
    EXPECT_NEAR(Share(filling), 0.8f - bar->shownFill(), 0.01f);
    EXPECT_GT(Share(filling), 0.1f);
    EXPECT_TRUE(OfColour(draining).empty());
}

TEST_F(AnimatedBarDraw, SegmentsAreSeparatedAndALabelIsWritten) {
    q->setSegmented(true);
    q->setSegmentAmount(250);
    Draw();
    std::vector<float> xs;
    for (const auto& c : OfColour(separator)) {
        ASSERT_EQ(c.kind, RecordingRenderer::Kind::Line);
        xs.push_back(c.points[0].x);
    }
    std::sort(xs.begin(), xs.end());
    ASSERT_EQ(xs.size(), 3u);
    const float left = Centre().x - 2 * kPpu;
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(xs[static_cast<std::size_t>(k)], left + kPpu * (k + 1), 0.5f);

    // Segments too narrow to tell apart are drawn without separators.
    q->setSegmentAmount(20);
    ASSERT_EQ(q->segments(), 50);
    bar->size = {0.4f, 0.5f};
    Draw();
    EXPECT_TRUE(OfColour(separator).empty());

    bar->labelFormat = "{amount}/{max}";
    q->setAmount(640);
    Draw();
    const bool labelled = std::any_of(rec.commands().begin(), rec.commands().end(), [](const auto& c) {
        return c.kind == RecordingRenderer::Kind::Run && c.text == "640/1000";
    });
    EXPECT_TRUE(labelled);

    // A disabled bar draws nothing.
    bar->setEnabled(false);
    EXPECT_EQ(Draw().bars, 0);
    EXPECT_TRUE(OfColour(back).empty());
}

}  // namespace
