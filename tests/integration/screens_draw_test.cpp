// What the shipped screens draw, from the boot scene on: the fighters' health bars. The checks read
// the recorded draw calls; what one object draws is what disappears from them when it is hidden.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>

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
#include "engine/ui/sprite.h"
#include "engine/ui/ui_drawer.h"
#include "flow/char_info.h"
#include "flow/level_loop.h"
#include "flow/sumup_canvas.h"
#include "flow/tutorial_canvas.h"
#include "gameplay/bot_controller.h"
#include "gameplay/bots_manager.h"
#include "gameplay/game_param.h"
#include "support/game_fixture.h"

namespace {

using namespace engine;
using Command = RecordingRenderer::Command;

constexpr int kW = 540, kH = 960;

struct Box {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    void Add(Vector2 p) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    bool empty() const { return x1 < x0; }
    float width() const { return empty() ? 0 : x1 - x0; }
    float height() const { return empty() ? 0 : y1 - y0; }
    float area() const { return width() * height(); }
    float Overlap(const Box& o) const {
        const float w = std::min(x1, o.x1) - std::max(x0, o.x0), h = std::min(y1, o.y1) - std::max(y0, o.y0);
        return w > 0 && h > 0 ? w * h : 0;
    }
};

Box BoxOf(const std::vector<Command>& cmds) {
    Box b;
    for (const Command& c : cmds)
        for (const Vector2& p : c.points) b.Add(p);
    return b;
}

// The commands of `with` that `without` lacks, each counted as often as it is missing.
std::vector<Command> Minus(const std::vector<Command>& with, const std::vector<Command>& without) {
    auto key = [](const Command& c) {
        std::vector<float> k = {static_cast<float>(c.kind), c.color.r, c.color.g, c.color.b, c.color.a, c.size};
        for (const Vector2& p : c.points) k.insert(k.end(), {p.x, p.y});
        return std::make_tuple(k, c.text);
    };
    std::map<decltype(key(with.front())), int> left;
    for (const Command& c : without) ++left[key(c)];
    std::vector<Command> out;
    for (const Command& c : with) {
        auto it = left.find(key(c));
        if (it != left.end() && it->second > 0) --it->second;
        else out.push_back(c);
    }
    return out;
}

std::vector<Command> OfColour(const std::vector<Command>& cmds, Color c) {
    std::vector<Command> out;
    for (const Command& cmd : cmds)
        if (cmd.color == c) out.push_back(cmd);
    return out;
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

}  // namespace
