// What a player sees of the gameplay scene at level 0, drawn off-screen as the window would.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/game_app.h"
#include "app/sdl_renderer.h"
#include "engine/core/scene_manager.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "flow/level_loop.h"
#include "gameplay/board.h"
#include "gameplay/bot_controller.h"
#include "support/temp_dir.h"

namespace {

constexpr int kW = 540;
constexpr int kH = 960;

class GameplayRender : public ::testing::Test {
protected:
    // One folder per test: ctest runs the tests of this fixture side by side.
    testing_support::TempDir dir{"cellbound_gameplay_render"};
    GameApp app;
    void SetUp() override {
        AppOptions options;
        options.dataDir = dir;
        options.width = kW;
        options.height = kH;
        ASSERT_TRUE(app.Start(options));
        for (int i = 0; i < 30; ++i) app.Step(1.0 / 60);
        ASSERT_EQ(engine::SceneManager::ActiveSceneName(), "GameplayScene");
    }
    void TearDown() override {
        app.Stop();
    }
    std::unique_ptr<app::SdlRenderer> Draw() {
        auto r = app::SdlRenderer::CreateOffscreen(kW, kH);
        app.Draw(*r);
        return r;
    }
    // Screen pixel (y down) where the main camera shows a world point.
    static std::pair<int, int> PixelOf(const engine::Vector3& world) {
        engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(world);
        return {static_cast<int>(s.x), kH - 1 - static_cast<int>(s.y)};
    }
    // How many pixels of a square around (x, y) differ between two pictures.
    static int Differences(const app::SdlRenderer& a, const app::SdlRenderer& b, int x, int y, int half) {
        int n = 0;
        for (int dy = -half; dy <= half; ++dy)
            for (int dx = -half; dx <= half; ++dx) {
                auto p = a.ReadPixel(x + dx, y + dy), q = b.ReadPixel(x + dx, y + dy);
                if (p.r != q.r || p.g != q.g || p.b != q.b) ++n;
            }
        return n;
    }
};

TEST_F(GameplayRender, CellsStandWhereTheCameraProjectsThem) {
    auto* board = engine::FindObjectOfType<MergeController>();
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->cellCount(), 15);
    auto before = Draw();
    for (int i : {0, 4, 6, 10, 14}) {  // cell 7 lies behind the starting hero's panel
        GridCellController* cell = board->cell(i);
        auto* mesh = cell->GetComponent<engine::MeshRenderer>();
        ASSERT_NE(mesh, nullptr);
        mesh->setEnabled(false);
        auto without = Draw();
        mesh->setEnabled(true);
        auto [x, y] = PixelOf(cell->transform()->position());
        EXPECT_GT(Differences(*before, *without, x, y, 2), 0) << "cell " << i << " at " << x << "," << y;
    }
}

TEST_F(GameplayRender, TheStartingHeroOnCell12IsDrawn) {
    auto* board = engine::FindObjectOfType<MergeController>();
    ASSERT_NE(board, nullptr);
    BotController* hero = board->cell(12)->hero();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->id, 12);
    auto with = Draw();
    hero->gameObject()->SetActive(false);
    auto without = Draw();
    hero->gameObject()->SetActive(true);
    auto [x, y] = PixelOf(hero->transform()->position() + engine::Vector3(0, 0.8f, 0));
    EXPECT_GT(Differences(*with, *without, x, y, 6), 10);
}

TEST_F(GameplayRender, TheLevelLabelReadsLevel1AndIsDrawnInItsColour) {
    auto* loop = engine::FindObjectOfType<UIController>();
    ASSERT_NE(loop, nullptr);
    ASSERT_TRUE(loop->txtLevel);
    engine::TextLabel* label = loop->txtLevel.get();
    EXPECT_EQ(label->text, "LEVEL 1");
    auto* rect = dynamic_cast<engine::RectTransform*>(label->transform());
    ASSERT_NE(rect, nullptr);
    engine::Rect box = rect->WorldRect();  // screen pixels, y up
    auto picture = Draw();
    const engine::Color32 colour(label->color);
    int matching = 0;
    for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.height); ++y)
        for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.width); ++x) {
            auto p = picture->ReadPixel(x, kH - 1 - y);
            if (std::abs(p.r - colour.r) < 24 && std::abs(p.g - colour.g) < 24 && std::abs(p.b - colour.b) < 24)
                ++matching;
        }
    EXPECT_GT(matching, 20);
}

}  // namespace
