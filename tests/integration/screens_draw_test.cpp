// What the shipped screens draw, from the boot scene on: the fighters' health bars, the boss
// banner under the summary, the close buttons, the tutorial's hand and the dimming on every phone
// shape. Most checks read the recorded draw calls; what one object draws is what disappears from
// them when it is hidden.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>
#include <utility>

#include <gtest/gtest.h>

#include "app/scripted_input.h"
#include "app/sdl_renderer.h"
#include "app/game_app.h"
#include "engine/core/application.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/scene_drawer.h"
#include "engine/render/sprite_recipe.h"
#include "engine/store/prefs.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_drawer.h"
#include "flow/char_info.h"
#include "framework/camera_fit.h"
#include "flow/level_loop.h"
#include "flow/popups.h"
#include "flow/sumup_canvas.h"
#include "flow/tutorial_canvas.h"
#include "gameplay/bot_controller.h"
#include "gameplay/bots_manager.h"
#include "gameplay/game_param.h"
#include "support/drawn_commands.h"
#include "support/game_fixture.h"

namespace {

using namespace engine;
using Command = RecordingRenderer::Command;
using testing_support::Box;
using testing_support::BoxOf;
using testing_support::OfColour;

constexpr int kW = 540, kH = 960;

// The places in `with` of the commands that `without` lacks, each counted as often as it is missing.
std::vector<std::size_t> MissingAt(const std::vector<Command>& with, const std::vector<Command>& without) {
    auto key = [](const Command& c) {
        std::vector<float> k = {static_cast<float>(c.kind), c.color.r, c.color.g, c.color.b, c.color.a, c.size};
        for (const Vector2& p : c.points) k.insert(k.end(), {p.x, p.y});
        return std::make_tuple(k, c.text);
    };
    std::map<decltype(key(with.front())), int> left;
    for (const Command& c : without) ++left[key(c)];
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < with.size(); ++i) {
        auto it = left.find(key(with[i]));
        if (it != left.end() && it->second > 0) --it->second;
        else out.push_back(i);
    }
    return out;
}

// The commands of `with` that `without` lacks, each counted as often as it is missing.
std::vector<Command> Minus(const std::vector<Command>& with, const std::vector<Command>& without) {
    std::vector<Command> out;
    for (std::size_t i : MissingAt(with, without)) out.push_back(with[i]);
    return out;
}

// Where the main camera shows a world point, in the drawing's pixels (y down).
Vector2 Pixel(const Vector3& world) {
    const Vector3 s = Camera::main()->WorldToScreenPoint(world);
    return {s.x, static_cast<float>(kH) - s.y};
}

// Everything the player sees this frame: the world, then the interface.
std::vector<Command> Record() {
    RecordingRenderer r(kW, kH);
    DrawScene(r);
    DrawCanvases(r);
    return r.commands();
}

class ShippedScreens : public testing_support::GameTest {
protected:
    UIController* ui = nullptr;

    void TearDown() override {
        InputFeed::Reset();
        GameTest::TearDown();
    }
    // The gameplay scene at `level` (index) and tutorial step, with the board given.
    void Boot(int level, int tutorial, const std::string& board) {
        Screen::SetSize(kW, kH);
        PlayerPrefs::SetInt("Level", level);
        PlayerPrefs::SetInt("Tutorial", tutorial);
        PlayerPrefs::SetString(GameParam::kBoardKey, board);
        ASSERT_TRUE(SceneManager::LoadNow("Boot"));
        for (int i = 0; i < 10 && SceneManager::ActiveSceneName() != "GameplayScene"; ++i) Step();
        ASSERT_EQ(SceneManager::ActiveSceneName(), "GameplayScene");
        Step();
        ui = FindObjectOfType<UIController>();
        ASSERT_NE(ui, nullptr);
    }
    bool StepUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) Step();
        return done();
    }
};

// A fighter's bars as drawn: the sprite bars and the segmented bar apart, and its body.
struct FighterDraw {
    std::vector<Command> spriteBars, segmented, body;
};

FighterDraw DrawnParts(BotController& f) {
    CharInfo* info = f.charInfo.get();
    GameObject* group = info->healthBar.get();
    GameObject* segmented = info->playerHPBar->gameObject();
    FighterDraw d;
    const std::vector<Command> full = Record();
    segmented->SetActive(false);
    const std::vector<Command> noSegmented = Record();
    group->SetActive(false);
    const std::vector<Command> noBars = Record();
    std::vector<MeshRenderer*> meshes = f.GetComponentsInChildren<MeshRenderer>(false);
    for (MeshRenderer* m : meshes) m->setEnabled(false);
    const std::vector<Command> noBody = Record();
    for (MeshRenderer* m : meshes) m->setEnabled(true);
    group->SetActive(true);
    segmented->SetActive(true);
    d.spriteBars = Minus(noSegmented, noBars);
    d.segmented = Minus(full, noSegmented);
    d.body = Minus(noBars, noBody);
    return d;
}

TEST_F(ShippedScreens, FightersShowThinHealthBarsThatLeaveThemInSight) {
    Boot(0, 6, "0,0,0,0,0,0,0,0,0,0,0,1,12,13,0");
    Advance(0.2);  // the enemies have taken their colour set
    ui->OnStartFightClick();
    Step(3);  // the fight look is on; nobody has been hit yet
    ASSERT_EQ(GameParam::gameState, COMBAT);
    std::vector<BotController*> fighters;
    for (const auto& f : BotsManager::Instance()->listPlayer) fighters.push_back(f.get());
    for (const auto& f : BotsManager::Instance()->listEnemy) fighters.push_back(f.get());
    ASSERT_GE(fighters.size(), 4u);
    for (BotController* f : fighters) {
        SCOPED_TRACE(f->gameObject()->name());
        const FighterDraw d = DrawnParts(*f);
        const Box body = BoxOf(d.body);
        ASSERT_GT(body.area(), 100) << "the fighter is drawn";
        // The health bar proper, in the fighter's own colour, at full health.
        const Box hp = BoxOf(OfColour(d.spriteBars, f->hpSlider->color));
        ASSERT_FALSE(hp.empty());
        EXPECT_GE(hp.width(), 4 * hp.height()) << hp.width() << " x " << hp.height();
        // All the bars together hide less than a quarter of the fighter.
        Box bars = BoxOf(d.spriteBars);
        for (const Command& c : d.segmented)
            for (const Vector2& p : c.points) bars.Add(p);
        EXPECT_LT(bars.Overlap(body), 0.25f * body.area());
        // The segmented bar is drawn too, in its side's colour set.
        const Color fill = f->type == ENEMY ? f->charInfo->enemyMain.fill
                                                      : f->charInfo->playerHPBar->hpBar->colors.fill;
        EXPECT_FALSE(OfColour(d.segmented, fill).empty());
    }
}

// The map's ground lies under the fighters: none of it is drawn over any part of one, on every
// theme's map, with heroes on the front corners where the ground comes nearest to the camera.
TEST_F(ShippedScreens, TheGroundIsDrawnBeforeEveryFighterOfAFight) {
    for (int level : {0, 2, 5, 9}) {
        SCOPED_TRACE("level index " + std::to_string(level));
        Boot(level, 6, "0,0,0,0,0,0,0,0,0,0,1,0,12,0,1");
        ui->OnStartFightClick();
        Advance(2.5);  // the camera has reached the fight
        ASSERT_EQ(GameParam::gameState, COMBAT);
        std::vector<MeshRenderer*> ground;
        for (MeshRenderer* m : ui->map->gameObject()->GetComponentsInChildren<MeshRenderer>(false))
            if (m->gameObject()->name() == "Ground") ground.push_back(m);
        ASSERT_EQ(ground.size(), 1u);
        const std::vector<Command> full = Record();
        ground[0]->setEnabled(false);
        const std::vector<std::size_t> groundAt = MissingAt(full, Record());
        ground[0]->setEnabled(true);
        ASSERT_FALSE(groundAt.empty());
        const std::size_t lastGround = *std::max_element(groundAt.begin(), groundAt.end());
        std::vector<BotController*> fighters;
        for (const auto& f : BotsManager::Instance()->listPlayer) fighters.push_back(f.get());
        for (const auto& f : BotsManager::Instance()->listEnemy) fighters.push_back(f.get());
        ASSERT_GE(fighters.size(), 3u);
        for (BotController* f : fighters) {
            std::vector<MeshRenderer*> meshes = f->GetComponentsInChildren<MeshRenderer>(false);
            for (MeshRenderer* m : meshes) m->setEnabled(false);
            const std::vector<std::size_t> bodyAt = MissingAt(full, Record());
            for (MeshRenderer* m : meshes) m->setEnabled(true);
            ASSERT_FALSE(bodyAt.empty()) << f->gameObject()->name();
            EXPECT_LT(lastGround, *std::min_element(bodyAt.begin(), bodyAt.end())) << f->gameObject()->name();
        }
    }
}

// WCAG relative luminance and contrast ratio of two opaque colours.
float Luminance(Color c) {
    auto lin = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}
float Contrast(Color a, Color b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// Whether p lies inside a convex polygon (either winding), `slack` pixels of tolerance.
bool InsideConvex(const std::vector<Vector2>& poly, Vector2 p, float slack) {
    float sign = 0;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Vector2 a = poly[i], b = poly[(i + 1) % poly.size()];
        const Vector2 e = b - a;
        const float len = e.magnitude();
        if (len < 1e-4f) continue;
        const float side = (e.x * (p.y - a.y) - e.y * (p.x - a.x)) / len;
        if (sign == 0) sign = side >= 0 ? 1.0f : -1.0f;
        if (side * sign < -slack) return false;
    }
    return true;
}

// A full board of every tier, 1 to 11, melee and ranged, at the two portrait shapes: every badge
// is drawn apart from every other badge and star row, its number wholly inside its hexagon's
// face, and the number stands out from that face by at least 4.5:1.
TEST_F(ShippedScreens, AFullBoardOfEveryTierShowsEachBadgeApartAndReadable) {
    try {
        app::SdlRenderer::CreateOffscreen(4, 4);
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no off-screen SDL renderer: " << e.what();
    }
    // Back row tiers 1-5, middle 6-10, front 11, 10, 11, 9, 11 (ranged 1-11, melee 12-22).
    const std::string board = "1,13,3,15,5,17,7,19,9,21,22,10,11,20,22";
    for (const auto& [w, h] : {std::pair{540, 960}, std::pair{540, 1170}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Boot(2, 6, board);
        Screen::SetSize(w, h);
        for (Camera* cam : Camera::allCameras())
            if (auto* fit = cam->GetComponent<CameraAspect3D>()) fit->UpdateAspect();
        Advance(0.5);  // the level texts have their font size
        auto record = [&] {
            RecordingRenderer r(w, h);
            DrawScene(r);
            return r.commands();
        };
        auto picture = [&] {
            auto r = app::SdlRenderer::CreateOffscreen(w, h);
            DrawScene(*r);
            return r;
        };
        struct Badge {
            std::string who;
            Box outer, stars;
            std::vector<Vector2> face;
        };
        std::vector<Badge> badges;
        const std::vector<Command> full = record();
        const auto drawn = picture();
        for (const auto& ref : BotsManager::Instance()->listPlayer) {
            BotController* f = ref.get();
            CharInfo* info = f->charInfo.get();
            ASSERT_TRUE(info && info->frame && info->charLevel);
            Badge b;
            b.who = f->gameObject()->name() + " tier " + info->charLevel->text;
            SCOPED_TRACE(b.who);
            // The hexagon: its outline and, inside it, its face.
            info->frame->setEnabled(false);
            const std::vector<Command> hexagon = Minus(full, record());
            info->frame->setEnabled(true);
            ASSERT_EQ(hexagon.size(), 2u);
            b.outer = BoxOf({hexagon[0]});
            const Command& face = BoxOf({hexagon[1]}).area() < b.outer.area() ? hexagon[1] : hexagon[0];
            b.face = face.points;
            // The stars.
            GameObject* stars = info->star.get();
            std::vector<SpriteRenderer*> starSprites;
            for (SpriteRenderer* sr : stars->GetComponentsInChildren<SpriteRenderer>(false))
                if (sr != info->frame.get()) starSprites.push_back(sr);
            ASSERT_FALSE(starSprites.empty());
            for (SpriteRenderer* sr : starSprites) sr->setEnabled(false);
            b.stars = BoxOf(Minus(full, record()));
            for (SpriteRenderer* sr : starSprites) sr->setEnabled(true);
            ASSERT_FALSE(b.stars.empty());
            // The number, as drawn: the pixels that change without it.
            TextMesh* label = info->charLevel.get();
            label->setEnabled(false);
            const auto without = picture();
            label->setEnabled(true);
            int pixels = 0, outside = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    if (drawn->ReadPixel(x, y) == without->ReadPixel(x, y)) continue;
                    ++pixels;
                    if (!InsideConvex(b.face, {x + 0.5f, y + 0.5f}, 0.5f)) ++outside;
                }
            EXPECT_GT(pixels, 20) << "the number is drawn";
            EXPECT_EQ(outside, 0) << "of " << pixels << " pixels of the number";
            EXPECT_GE(Contrast(label->color, face.color), 4.5f);
            badges.push_back(std::move(b));
        }
        ASSERT_EQ(badges.size(), 15u);
        for (std::size_t i = 0; i < badges.size(); ++i)
            for (std::size_t j = 0; j < badges.size(); ++j) {
                if (i == j) continue;
                EXPECT_EQ(badges[i].outer.Overlap(badges[j].outer), 0) << badges[i].who << " / " << badges[j].who;
                EXPECT_EQ(badges[i].stars.Overlap(badges[j].outer), 0) << badges[i].who << " stars / " << badges[j].who;
                EXPECT_EQ(badges[i].stars.Overlap(badges[j].stars), 0) << badges[i].who << " stars / " << badges[j].who;
            }
        const auto shot = std::filesystem::temp_directory_path() /
                          ("cellbound-full-board-" + std::to_string(w) + "x" + std::to_string(h) + ".png");
        auto withInterface = picture();
        DrawCanvases(*withInterface);
        EXPECT_TRUE(withInterface->SavePng(shot.string()));
        std::cout << "the full board: " << shot.string() << "\n";
    }
}

TEST_F(ShippedScreens, ABossBarShowsItsSegmentsAndDrainsAfterAHit) {
    Boot(4, 6, "0,0,0,0,0,0,0,0,0,0,0,0,12,0,0");
    ui->OnStartFightClick();
    Step(3);
    ASSERT_EQ(BotsManager::Instance()->listEnemy.size(), 1u);
    BotController* boss = BotsManager::Instance()->listEnemy.front().get();
    ASSERT_TRUE(boss->isBoss);
    CharacterBhv* holder = boss->charInfo->playerHPBar.get();
    const int segments = holder->Health().segments();
    ASSERT_GT(segments, 1) << "a boss has more than 200 health";
    const BarColorSet& colors = holder->hpBar->colors;
    FighterDraw d = DrawnParts(*boss);
    EXPECT_EQ(static_cast<int>(OfColour(d.segmented, colors.separator).size()), segments - 1);
    EXPECT_TRUE(OfColour(d.segmented, colors.draining).empty());

    holder->TakeDamage(holder->Health().maximum() * 0.5f);
    Step(6);
    d = DrawnParts(*boss);
    const float whole = BoxOf(OfColour(d.segmented, colors.background)).width();
    EXPECT_NEAR(BoxOf(OfColour(d.segmented, colors.fill)).width() / whole, 0.5f, 0.02f);
    EXPECT_GT(BoxOf(OfColour(d.segmented, colors.draining)).width() / whole, 0.3f);
}

TEST_F(ShippedScreens, EveryCloseButtonShowsACross) {
    Boot(0, 6, "0,0,0,0,0,0,0,0,0,0,0,0,12,0,0");
    int buttons = 0;
    for (GameObject* go : AllSceneObjects()) {
        if (go->name() != "BtnClose") continue;
        auto* image = go->GetComponent<Image>();
        const std::string where = go->transform()->parent()->gameObject()->name() + "/BtnClose";
        ASSERT_TRUE(image && image->sprite) << where;
        ++buttons;
        RecordingRenderer r(200, 200);
        DrawSprite(r, image->sprite->recipe(), Rect(0, 0, 200, 200));
        // The strokes (the only four-sided pieces) run corner to corner, never straight across.
        int strokes = 0;
        for (const Command& c : r.commands()) {
            if (c.points.size() != 4) continue;
            ++strokes;
            for (std::size_t i = 0; i < 4; ++i) {
                const Vector2 e = c.points[(i + 1) % 4] - c.points[i];
                const float deg = std::fmod(std::fabs(std::atan2(e.y, e.x)) * 180 / Mathf::PI, 90.0f);
                EXPECT_TRUE(deg > 30 && deg < 60) << where << ": an edge at " << deg;
            }
        }
        EXPECT_GE(strokes, 2) << where;
    }
    EXPECT_GE(buttons, 3);  // the settings, the collection and the ad
}

TEST_F(ShippedScreens, TheTutorialHandLeadsWithItsFingertipAlongItsSlide) {
    Boot(0, 1, "0,0,0,0,0,0,0,0,0,0,0,1,12,0,0");
    auto* tut = ui->tutorialCanvas->GetComponent<TutorialCanvas>();
    ASSERT_NE(tut, nullptr);
    Step(30);
    GameObject* hand = tut->hand.get();
    ASSERT_TRUE(hand->activeInHierarchy());
    const LineRenderer* arrow = tut->arrowRenderer.get();
    Vector2 slide = Pixel(arrow->GetPosition(1)) - Pixel(arrow->GetPosition(0));
    ASSERT_GT(slide.magnitude(), 20);
    slide = slide.normalized();
    const std::vector<Command> with = Record();
    hand->SetActive(false);
    const std::vector<Command> drawn = Minus(with, Record());
    hand->SetActive(true);
    ASSERT_FALSE(drawn.empty());
    // Measured along the slide from the hand's position: nothing of it ahead, all of it behind.
    const Vector2 at = Pixel(hand->transform()->position());
    float ahead = -1e9f, behind = 1e9f;
    for (const Command& c : drawn)
        for (const Vector2& p : c.points) {
            const float along = Vector2::Dot(p - at, slide);
            ahead = std::max(ahead, along);
            behind = std::min(behind, along);
        }
    EXPECT_LT(ahead, 2.0f);
    EXPECT_LT(behind, -20.0f);
}

// The banner of a boss level stays up behind the summary; none of it may show through.
TEST_F(ShippedScreens, TheBossBannerDoesNotShowThroughTheSummary) {
    try {
        app::SdlRenderer::CreateOffscreen(4, 4);
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no off-screen SDL renderer: " << e.what();
    }
    Boot(4, 6, "0,0,0,0,0,0,0,0,0,0,0,0,12,0,0");
    Transform* banner = ui->bossFight.get();
    ASSERT_TRUE(StepUntil([&] { return banner->gameObject()->activeSelf(); }, 3));
    // Pixels that change when the banner is hidden.
    auto shows = [&] {
        auto picture = [&] {
            auto p = app::SdlRenderer::CreateOffscreen(kW, kH);
            DrawScene(*p);
            DrawCanvases(*p);
            return p;
        };
        const auto with = picture();
        banner->gameObject()->SetActive(false);
        const auto without = picture();
        banner->gameObject()->SetActive(true);
        int n = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) n += !(with->ReadPixel(x, y) == without->ReadPixel(x, y));
        return n;
    };
    EXPECT_GT(shows(), 1000) << "the banner is seen while preparing";

    ui->OnStartFightClick();
    SumupCanvasController* sumup = ui->sumupCanvas.get();
    ASSERT_TRUE(StepUntil([&] { return sumup->gameObject()->activeSelf(); }, 120));
    Advance(3.2);  // the wheel's next button is up
    ASSERT_TRUE(banner->gameObject()->activeSelf());
    EXPECT_EQ(shows(), 0);
}

// On every phone shape the game fills (9:16 to 9:20), a popup's dimming and the summary's cover
// the whole picture, and the tutorial's reaches its bottom, so no strip of the game shows
// undimmed above or below them.
TEST_F(ShippedScreens, DimmingCoversThePictureOnEveryPhoneShape) {
    const int sizes[][2] = {{540, 960}, {1080, 2340}, {540, 1200}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
        ASSERT_NO_FATAL_FAILURE(BootToGameplay(size[0], size[1], "0,0,0,0,0,0,0,0,0,0,0,0,12,0,0"));
        ui = FindObjectOfType<UIController>();
        auto* popups = FindObjectOfType<PopupController>();
        ASSERT_NE(ui, nullptr);
        ASSERT_NE(popups, nullptr);
        const std::pair<GameObject*, const char*> dims[] = {
            {popups->settingPopup.get(), "Dim"},      {popups->collectionPopup.get(), "Dim"},
            {popups->noVideosPopup.get(), "Dim"},     {popups->heroInfoPopup.get(), "Background"},
            {ui->sumupCanvas->gameObject(), "Dim"}};
        for (const auto& [popup, name] : dims) {
            ASSERT_NE(popup, nullptr);
            Transform* dim = popup->transform()->Find(name);
            ASSERT_NE(dim, nullptr) << popup->name();
            const Rect r = RectTransform::Of(dim)->WorldRect();
            EXPECT_LE(r.xMin(), 0) << popup->name();
            EXPECT_LE(r.yMin(), 0) << popup->name();
            EXPECT_GE(r.xMax(), size[0]) << popup->name();
            EXPECT_GE(r.yMax(), size[1]) << popup->name();
        }
        // The tutorial's dimming leaves the top bar clear and reaches down to the bottom.
        Transform* overlay = ui->tutorialCanvas->transform()->Find("Overlay");
        ASSERT_NE(overlay, nullptr);
        const Rect o = RectTransform::Of(overlay)->WorldRect();
        EXPECT_LE(o.xMin(), 0);
        EXPECT_LE(o.yMin(), 0);
        EXPECT_GE(o.xMax(), size[0]);
        EXPECT_LT(o.yMax(), size[1]);
    }
}

}  // namespace
