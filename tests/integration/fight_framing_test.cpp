// Every fighter of a gallery run's fights stays on the picture, body and bars, at a 9:16 and a
// 9:19.5 portrait screen: each fight frame, every living fighter's meshes and overhead bars are
// projected through the main camera, and the farthest points they reach over the whole run
// must lie inside the picture.
#include <algorithm>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/autoplay.h"
#include "app/gallery.h"
#include "app/game_app.h"
#include "app/scripted_input.h"
#include "app/sdl_renderer.h"
#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/healthbar/health_bar.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/scene_drawer.h"
#include "engine/render/sprite_recipe.h"
#include "engine/store/prefs.h"
#include "flow/char_info.h"
#include "gameplay/bot_controller.h"
#include "gameplay/bots_manager.h"
#include "gameplay/game_param.h"
#include "support/temp_dir.h"

namespace {

using namespace engine;

// Plays a scripted twelve-level gallery run and checks that no living fighter leaves the picture
// during combat. An observer called on each frame walks both fighter lists and sends mesh corners
// and overhead bar corners through the main camera into one shared set of extremes. That set only
// widens, so the bounds are checked once, after the run, and each extreme carries the name of
// whoever caused it. The observer has to be in place before the game starts, and it calls the one
// it replaced so that the earlier one keeps working.
struct Size {
    int w, h;
};

// The farthest a drawn part reached towards each edge of the picture, and who took it there.
struct Reach {
    // Each edge starts beyond any real pixel on its opposite side, so the first point added sets
    // all four. Left untouched, these values would pass every bound check, which is why the test
    // first asserts that enough fight frames were seen.
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    std::string leftBy, rightBy, topBy, bottomBy;
    void Add(Vector2 p, const std::string& who) {
        // The comma keeps both assignments under the one if, so a value and its name change
        // together. The comparison is strict: on a tie the first to get there stays named.
        if (p.x < left) left = p.x, leftBy = who;
        if (p.x > right) right = p.x, rightBy = who;
        if (p.y < top) top = p.y, topBy = who;
        if (p.y > bottom) bottom = p.y, bottomBy = who;
    }
};

// A world point on the picture, y down.
Vector2 Pixel(const Camera& cam, const Vector3& world) {
    const Vector3 s = cam.WorldToScreenPoint(world);
    // Screen y grows upwards here, so it is flipped: at height 960, a screen y of 900 becomes 60,
    // near the top.
    return {s.x, static_cast<float>(cam.pixelHeight()) - s.y};
}

// The corners of every mesh the fighter shows, posed by its animator as the drawing poses them.
void AddBody(const Camera& cam, BotController& f, Reach& reach, const std::string& who) {
    for (MeshRenderer* mr : f.GetComponentsInChildren<MeshRenderer>(false)) {
        if (!mr->enabled()) continue;
        AnimatorPose pose;
        Vector3 pivot;
        // A mesh with no active animator above it keeps the default-constructed pose and pivot.
        if (const Animator* anim = mr->GetComponentInParent<Animator>(); anim && anim->isActiveAndEnabled()) {
            pose = PoseOf(*anim);
            pivot = anim->transform()->position();
        }
        for (int i = 0; i < 8; ++i) {
            // The three low bits of i pick the sides: i = 5 (binary 101) gives (0.5, -0.5, 0.5).
            const Vector3 local((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
            const Vector3 w = mr->transform()->TransformPoint(Vector3::Scale(local, mr->size));
            // The pose turns the corner about the animator's position, not the world origin, and
            // shifts it afterwards.
            reach.Add(Pixel(cam, pivot + pose.rotation * (w - pivot) + pose.offset), who + " body");
        }
    }
}

// A camera-facing quad of `size` world units times the object's scale, its pivot where the object is.
void AddFacing(const Camera& cam, const Transform& t, Vector2 size, Vector2 pivot, Reach& reach,
               const std::string& who) {
    const Transform* c = cam.transform();
    const Vector3 scale = t.lossyScale();
    const float w = scale.x * size.x, h = scale.y * size.y;
    for (int i = 0; i < 4; ++i) {
        const float u = (i & 1) ? 1.0f : 0.0f, v = (i & 2) ? 1.0f : 0.0f;
        // v runs downwards from the top edge, hence pivot.y - v: with a centred pivot and h = 2, v
        // = 0 lies one unit up and v = 1 one unit down.
        const Vector3 p = t.position() + c->right() * ((u - pivot.x) * w) + c->up() * ((pivot.y - v) * h);
        reach.Add(Pixel(cam, p), who);
    }
}

void AddBars(const Camera& cam, BotController& f, Reach& reach, const std::string& who) {
    CharInfo* info = f.charInfo.get();
    if (!info || !info->healthBar || !info->healthBar->activeInHierarchy()) return;
    for (SpriteRenderer* sr : info->healthBar->GetComponentsInChildren<SpriteRenderer>(false)) {
        if (!sr->enabled() || sr->color.a <= 0) continue;
        // Without a sprite name or a recipe, the quad counts as one unit square with a centred
        // pivot.
        const SpriteRecipe* recipe = sr->sprite.empty() ? nullptr : LoadSpriteRecipe(sr->sprite);
        AddFacing(cam, *sr->transform(), recipe ? recipe->size : Vector2(1, 1),
                  recipe ? recipe->pivot : Vector2(0.5f, 0.5f), reach, who + " bar");
    }
    for (AnimatedBar* bar : info->healthBar->GetComponentsInChildren<AnimatedBar>(false))
        if (bar->enabled()) AddFacing(cam, *bar->transform(), bar->size, {0.5f, 0.5f}, reach, who + " bar");
}

class FightFraming : public ::testing::TestWithParam<Size> {
protected:
    testing_support::TempDir dir{"cellbound_fight_framing"};
    void SetUp() override { World::Reset(); }
    // The fixture's directory outlives this call, so the store is closed while its directory
    // member still exists.
    void TearDown() override {
        World::Reset();
        PlayerPrefs::Close();
    }
};

TEST_P(FightFraming, EveryFighterAndItsBarsStayOnThePictureThroughAGalleryRun) {
    try {
        // A tiny throwaway renderer probes for off-screen support; if it throws, the test is
        // skipped rather than failed.
        app::SdlRenderer::CreateOffscreen(4, 4);
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no off-screen SDL renderer: " << e.what();
    }
    const Size size = GetParam();
    AppOptions options;
    options.dataDir = dir.path() / "data";
    options.mode = RunMode::Autoplay;
    options.width = size.w;
    options.height = size.h;
    GameApp game;
    app::Gallery gallery(game, dir.path() / "shots", size.w, size.h);

    Reach reach;
    int frames = 0;
    // Swapping in an empty observer hands back the current one, which the new observer then calls
    // first.
    std::function<void()> pictures = app::SetFrameObserver({});
    app::SetFrameObserver([&] {
        pictures();
        const Camera* cam = Camera::main();
        if (GameParam::gameState != COMBAT || !cam) return;
        ++frames;
        // Level counts from zero, hence the + 1; the frame number runs on over all levels.
        const std::string when = "level " + std::to_string(GameParam::Level + 1) + " frame " + std::to_string(frames);
        for (auto* list : {&BotsManager::Instance()->listPlayer, &BotsManager::Instance()->listEnemy})
            for (const Ref<BotController>& ref : *list) {
                BotController* f = ref.get();
                if (!f || !f->gameObject()->activeInHierarchy() || f->hp <= 0) continue;
                const std::string who = f->gameObject()->name() + " (" + when + ")";
                AddBody(*cam, *f, reach, who);
                AddBars(*cam, *f, reach, who);
            }
    });
    ASSERT_TRUE(game.Start(options));
    app::AutoplayOptions play;
    play.levels = 12;
    play.gallery = &gallery;
    std::ostringstream out, err;
    EXPECT_EQ(app::Autoplay(play, out, err), 0) << err.str();
    game.Stop();

    // At least 721 combat frames are needed in total, an average of just over 60 a level, not a
    // minimum for each.
    ASSERT_GT(frames, 60 * 12) << "the run fought its fights";
    EXPECT_GE(reach.left, 0) << reach.leftBy;
    EXPECT_LE(reach.right, static_cast<float>(size.w)) << reach.rightBy;
    EXPECT_GE(reach.top, 0) << reach.topBy;
    EXPECT_LE(reach.bottom, static_cast<float>(size.h)) << reach.bottomBy;
    std::cout << "fighters reached x " << reach.left << " to " << reach.right << ", y " << reach.top << " to "
              << reach.bottom << " of " << size.w << "x" << size.h << "\n";
}

INSTANTIATE_TEST_SUITE_P(Portrait, FightFraming, ::testing::Values(Size{540, 960}, Size{540, 1170}),
                         [](const ::testing::TestParamInfo<Size>& info) {
                             // Gives names such as 540x960, using only letters and digits as
                             // GoogleTest requires.
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
