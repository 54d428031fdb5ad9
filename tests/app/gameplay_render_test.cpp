// What a player sees of the gameplay scene at level 0, drawn off-screen as the window would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/scripted_input.h"
#include "app/sdl_renderer.h"
#include "engine/core/scene_manager.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_drawer.h"
#include "flow/popups.h"
#include "flow/level_loop.h"
#include "gameplay/board.h"
#include "gameplay/bot_controller.h"
#include "gameplay/game_param.h"
#include "support/temp_dir.h"

namespace {

// Boots the real game in a temporary folder, steps it to the gameplay scene and judges the
// pictures it draws. Several tests draw, switch one object off, draw again and study the pixels
// that changed; others count matching pixels, measure recorded text or read a tab's colour. World
// points and interface rects count y upwards while picture rows count downwards, so positions pass
// through PixelOf, DrawnRect or a flip of the same kind before a pixel is read.
constexpr int kW = 540;
constexpr int kH = 960;

class GameplayRender : public ::testing::Test {
protected:
    // One folder per test: ctest runs the tests of this fixture side by side.
    testing_support::TempDir dir{"cellbound_gameplay_render"};
    // Members are destroyed in reverse order, so the game goes away before the folder that holds
    // its data.
    GameApp app;
    void SetUp() override {
        AppOptions options;
        options.dataDir = dir;
        options.width = kW;
        options.height = kH;
        ASSERT_TRUE(app.Start(options));
        // Thirty steps are half a second of game time, enough for the boot to reach the gameplay
        // scene; the assertion after the loop keeps the test body from running if it has not.
        for (int i = 0; i < 30; ++i) app.Step(1.0 / 60);
        ASSERT_EQ(engine::SceneManager::ActiveSceneName(), "GameplayScene");
    }
    void TearDown() override {
        app.Stop();
    }
    // Makes a fresh renderer for each picture and takes no game step, so two pictures can be held
    // side by side and differ by what the test changed between the calls.
    std::unique_ptr<app::SdlRenderer> Draw() {
        auto r = app::SdlRenderer::CreateOffscreen(kW, kH);
        app.Draw(*r);
        return r;
    }
    // Screen pixel (y down) where the main camera shows a world point.
    static std::pair<int, int> PixelOf(const engine::Vector3& world) {
        engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(world);
        // Row 0 is the top of the picture: a point at y 0.5 lands on row 959, one at y 959.5 on
        // row 0.
        return {static_cast<int>(s.x), kH - 1 - static_cast<int>(s.y)};
    }
    // How many pixels of a square around (x, y) differ between two pictures.
    static int Differences(const app::SdlRenderer& a, const app::SdlRenderer& b, int x, int y, int half) {
        // The square is 2 * half + 1 pixels wide: half 2 looks at 25 pixels, half 6 at 169.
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

// WCAG's relative luminance of an sRGB colour, and the contrast ratio of two.
double Luminance(engine::Color32 c) {
    auto channel = [](std::uint8_t v) {
        const double s = v / 255.0;
        // The curve is straight near black and a power above it: 10 / 255 is 0.039 and takes the
        // division, 11 / 255 is 0.043 and takes the power.
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}
// Sorting the two by luminance makes the order of the arguments irrelevant. Equal colours give 1,
// black and white give 1.05 / 0.05 = 21.
double Contrast(engine::Color32 a, engine::Color32 b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(GameplayRender, TheLevelLabelStandsOutFromWhatIsDrawnBehindIt) {
    auto* loop = engine::FindObjectOfType<UIController>();
    ASSERT_NE(loop, nullptr);
    engine::TextLabel* label = loop->txtLevel.get();
    ASSERT_NE(label, nullptr);
    const engine::Color32 ink(label->color);
    struct Case {
        const char* moment;
        bool fighting;
    };
    // The cases share one running game, so their order matters: the quiet moment has to be looked
    // at before the fight is started.
    for (const Case c : {Case{"preparing", false}, Case{"two seconds into the fight", true}}) {
        if (c.fighting) {
            loop->OnStartFightClick();
            for (int i = 0; i < 120; ++i) app.Step(1.0 / 60);
        }
        auto with = Draw();
        label->setEnabled(false);
        auto without = Draw();
        label->setEnabled(true);
        // The glyphs' pixels are those the label changes; what lies under them is the ground.
        int glyphPixels = 0;
        // Higher than any real ratio, so the first glyph pixel replaces it. With no glyph pixel at
        // all it would pass the contrast check untouched, which is why the pixel count is checked
        // too.
        double lowest = 1e9;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const engine::Color32 p = with->ReadPixel(x, y), q = without->ReadPixel(x, y);
                if (p.r == q.r && p.g == q.g && p.b == q.b) continue;
                ++glyphPixels;
                // Takes the label's full colour rather than the drawn pixel p, since pixels at a
                // glyph's rim are already mixed with the ground and would score too low.
                lowest = std::min(lowest, Contrast(ink, q));
            }
        EXPECT_GT(glyphPixels, 100) << c.moment;
        // 4.5 is the least contrast WCAG's level AA asks of normal-sized text; a single worse
        // pixel anywhere under the label fails the moment.
        EXPECT_GE(lowest, 4.5) << c.moment << ": the label's colour against the picture behind it";
    }
}

// Draws like any renderer that records, but lays text out with the game's real fonts.
class MeasuredRecorder : public engine::RecordingRenderer {
public:
    explicit MeasuredRecorder(const app::SdlRenderer& fonts)
        : engine::RecordingRenderer(fonts.width(), fonts.height()), fonts_(fonts) {}
    engine::Vector2 MeasureRun(std::string_view utf8, const engine::FontStyle& font) const override {
        return fonts_.MeasureRun(utf8, font);
    }
    engine::FontMetrics Metrics(const engine::FontStyle& font) const override { return fonts_.Metrics(font); }

private:
    // Held by reference, so the renderer has to outlive the recorder.
    const app::SdlRenderer& fonts_;
};

// Screen rect of a rect transform in the drawing's pixels, y down.
engine::Rect DrawnRect(const engine::Transform* t) {
    const engine::Rect r = dynamic_cast<const engine::RectTransform*>(t)->WorldRect();
    // The rect's y is its lower edge, so the height is taken off too to find the top: y 800 and
    // height 100 give a top of 60. This holds for pictures kH high, and t has to be a
    // RectTransform.
    return {r.x, static_cast<float>(kH) - r.y - r.height, r.width, r.height};
}

TEST_F(GameplayRender, EverySkillTextKeepsInsideItsBoxClearOfItsEdges) {
    auto* popups = PopupController::Instance();
    auto* card = popups->heroInfoPopup->GetComponent<NewHeroPopupController>();
    ASSERT_NE(card, nullptr);
    const engine::Transform* box = card->txtSkill->transform()->parent()->Find("SkillBox");
    ASSERT_NE(box, nullptr);
    const auto fonts = app::SdlRenderer::CreateOffscreen(kW, kH);
    // The skill text's runs are picked out of the whole drawing by this colour, compared as 8-bit
    // values.
    const engine::Color32 ink(card->txtSkill->color);
    for (int id = 1; id <= 22; ++id) {
        ASSERT_TRUE(card->Show(id, false));
        app.Step(1.0 / 60);
        MeasuredRecorder drawn(*fonts);
        engine::DrawCanvases(drawn);
        const engine::Rect inside = DrawnRect(box);
        int lines = 0;
        for (const auto& c : drawn.commands()) {
            if (c.kind != engine::RecordingRenderer::Kind::Run || engine::Color32(c.color) != ink) continue;
            ++lines;
            const float top = c.points.front().y, bottom = top + fonts->MeasureRun(c.text, c.font).y;
            // With a line skip of 40 the margin is 10: in a box from 100 to 300 a line has to
            // start at 110 or lower down and end by 290.
            const float clearance = fonts->Metrics(c.font).lineSkip / 4;
            EXPECT_GE(top, inside.y + clearance) << "hero " << id << ": \"" << c.text << "\" against the box's top";
            EXPECT_LE(bottom, inside.y + inside.height - clearance) << "hero " << id << ": \"" << c.text << "\"";
        }
        // Without this a card that drew no skill text would pass, as the checks inside the loop
        // would never run.
        EXPECT_GE(lines, 1) << "hero " << id;
    }
}

TEST_F(GameplayRender, TheCollectionMarksTheTabWhosePageShows) {
    auto* popups = PopupController::Instance();
    ASSERT_TRUE(popups->collectionPopup);
    popups->collectionPopup->SetActive(true);
    engine::Transform* panel = popups->collectionPopup->transform()->Find("Panel");
    ASSERT_NE(panel, nullptr);
    engine::GameObject* tabs[2] = {panel->Find("TabRanger")->gameObject(), panel->Find("TabMelee")->gameObject()};
    engine::GameObject* pages[2] = {panel->Find("Pages/Ranger")->gameObject(), panel->Find("Pages/Melee")->gameObject()};
    // A tab's look: its colour just inside its left end, clear of its caption and its badge.
    auto look = [&](const app::SdlRenderer& picture, const engine::GameObject* tab) {
        const engine::Rect r = DrawnRect(tab->transform());
        return picture.ReadPixel(static_cast<int>(r.x + r.width * 0.1f), static_cast<int>(r.y + r.height / 2));
    };
    auto same = [](engine::Color32 a, engine::Color32 b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
    engine::Color32 selectedLook{}, otherLook{};
    // Each tab in turn, then the first again: the marked tab is the one whose page shows.
    for (const int chosen : {1, 0, 1}) {
        ASSERT_TRUE(app::Tap(tabs[chosen]));
        app::StepFrames(30);  // the press effect has settled
        ASSERT_TRUE(pages[chosen]->activeSelf());
        ASSERT_FALSE(pages[1 - chosen]->activeSelf());
        auto picture = Draw();
        const engine::Color32 selected = look(*picture, tabs[chosen]), other = look(*picture, tabs[1 - chosen]);
        EXPECT_GT(Contrast(selected, other), 1.5) << "tab " << chosen << " is not told apart";
        // Runs in the second round alone, when the looks saved from tab 1's round are there to
        // compare with: the marked and unmarked colours must be exactly the same whichever tab is
        // chosen.
        if (chosen == 0) {
            EXPECT_TRUE(same(selected, selectedLook)) << "both tabs look the same when chosen";
            EXPECT_TRUE(same(other, otherLook));
        }
        selectedLook = selected;
        otherLook = other;
    }
}

}  // namespace
