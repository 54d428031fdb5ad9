// The preparation phase played the way a person plays it, on the shipped content: boot, buy two
// melee heroes with the screen's buttons, merge them by dragging, and press the fight button.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/scripted_input.h"
#include "engine/core/application.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/sdk/ads.h"
#include "engine/store/prefs.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "flow/level_loop.h"
#include "flow/popups.h"
#include "flow/prepare_canvas.h"
#include "gameplay/board.h"
#include "gameplay/bot_controller.h"
#include "gameplay/game_param.h"
#include "services/ad_mediation.h"
#include "support/game_fixture.h"

namespace {

using namespace engine;

class PrepareScreenRun : public testing_support::GameTest {
protected:
    void TearDown() override {
        InputFeed::Reset();
        GameTest::TearDown();
    }
    // Press and release over the middle of an interface object's rect.
    static void Tap(GameObject* go) {
        ASSERT_NE(go, nullptr);
        ASSERT_TRUE(go->activeInHierarchy()) << go->name();
        ASSERT_TRUE(app::Tap(go)) << go->name();
    }
    int HeroId(int i) const { return merge->cell(i)->hero() ? merge->cell(i)->hero()->id : 0; }

    MergeController* merge = nullptr;
};

TEST_F(PrepareScreenRun, BuyTwoMeleeMergeThemAndFight) {
    PlayerPrefs::SetString("Money", "100");
    ASSERT_NO_FATAL_FAILURE(BootToGameplay(1080, 1920, "0,0,0,0,0,0,0,0,0,0,0,0,12,0,0"));
    Step(2);
    auto* ui = FindObjectOfType<UIController>();
    merge = FindObjectOfType<MergeController>();
    auto* prep = FindObjectOfType<PrepareCanvasController>();
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(merge, nullptr);
    ASSERT_NE(prep, nullptr);
    // The ad manager came with the boot scene and outlived it.
    ASSERT_NE(FindObjectOfType<AdMediationManager>(), nullptr);
    EXPECT_EQ(FindObjectOfType<AdMediationManager>()->gameObject()->name(), "AdMediationManager");

    const std::int64_t first = GameParam::GetCostMelee();
    Tap(prep->btnNewMelee.get());
    EXPECT_EQ(HeroId(14), 12);
    EXPECT_EQ(GameParam::Money, 100 - first);
    EXPECT_EQ(PlayerPrefs::GetString("Money", ""), std::to_string(100 - first));
    const std::int64_t second = GameParam::GetCostMelee();
    EXPECT_GE(second, first);
    Tap(prep->btnNewMelee.get());
    EXPECT_EQ(HeroId(13), 12);
    EXPECT_EQ(GameParam::Money, 100 - first - second);
    EXPECT_EQ(PlayerPrefs::GetInt("Melee", 0), 3);
    EXPECT_EQ(prep->txtMeleeCost->GetText(), std::to_string(second));
    Step();

    // Merge the two bought heroes by dragging one onto the other.
    app::Drag(app::CellPoint(*merge, 14), app::CellPoint(*merge, 13));
    Advance(0.3);
    EXPECT_EQ(HeroId(13), 13);
    EXPECT_EQ(HeroId(14), 0);
    EXPECT_EQ(PlayerPrefs::GetString(GameParam::kBoardKey, ""), "0,0,0,0,0,0,0,0,0,0,0,0,12,13,0");

    // A new hero's card may be up; it is closed with its own button, as a player would.
    PopupController* popups = PopupController::Instance();
    if (popups->heroInfoPopup && popups->heroInfoPopup->activeSelf()) {
        Transform* ok = popups->heroInfoPopup->transform()->Find("Panel/BtnOk");
        ASSERT_NE(ok, nullptr);
        Tap(ok->gameObject());
        Advance(1.0);  // the card flies to the collection button first
        EXPECT_FALSE(popups->heroInfoPopup->activeSelf());
    }

    Transform* fight = prep->transform()->Find("BtnFight");
    ASSERT_NE(fight, nullptr);
    Tap(fight->gameObject());
    EXPECT_FALSE(prep->gameObject()->activeSelf());
    for (int i = 0; i < 60 * 120 && GameParam::gameState != WIN && GameParam::gameState != LOSE; ++i) Step();
    ASSERT_TRUE(GameParam::gameState == WIN || GameParam::gameState == LOSE);
}

// The banner at the bottom is a view over the game, as a phone's is: a tap anywhere on it goes
// to the banner and to nothing of the game's beneath it, here the fight button moved under it.
TEST_F(PrepareScreenRun, TheBannerTakesEveryTapOnIt) {
    ASSERT_NO_FATAL_FAILURE(BootToGameplay(540, 960, "0,0,0,0,0,0,0,0,0,0,0,0,12,0,0"));
    auto* overlay = FindObjectOfType<AdOverlay>();
    ASSERT_NE(overlay, nullptr);
    GameObject* banner = overlay->banner.get();
    for (int i = 0; i < 600 && !app::Shown(banner); ++i) Step();
    ASSERT_TRUE(app::Shown(banner)) << "the banner never showed";
    auto* prep = FindObjectOfType<PrepareCanvasController>();
    ASSERT_NE(prep, nullptr);
    Transform* fight = prep->transform()->Find("BtnFight");
    ASSERT_NE(fight, nullptr);
    RectTransform::Of(fight)->setAnchoredPosition({0, 100});  // its lower part under the banner
    Step();
    const Rect bar = RectTransform::Of(banner->transform())->WorldRect();
    const Rect button = RectTransform::Of(fight)->WorldRect();
    ASSERT_GT(bar.yMax(), button.yMin() + 20) << "the fight button is not under the banner";

    const Vector2 points[] = {{button.center().x, bar.center().y},
                              {button.xMin() + 2, bar.yMax() - 2},
                              {button.xMax() - 2, button.yMin() + 2}};
    for (const Vector2& p : points) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        const std::vector<RaycastResult> hits = EventSystem::current()->RaycastAll(p);
        ASSERT_FALSE(hits.empty());
        EXPECT_EQ(hits.front().gameObject, banner) << hits.front().gameObject->name();
        app::TapAt(p);
        Step(3);
        EXPECT_EQ(GameParam::gameState, PREPARING);
        EXPECT_TRUE(prep->gameObject()->activeSelf());
    }
    // Without the banner the same tap is the fight button's.
    AdMediationSdk::HideBanner(overlay->bannerId);
    Step(2);
    ASSERT_FALSE(app::Shown(banner));
    app::TapAt(points[0]);
    Step(3);
    EXPECT_EQ(GameParam::gameState, COMBAT);
}

}  // namespace
