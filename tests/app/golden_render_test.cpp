// Whole pictures drawn off-screen by the real renderer and compared pixel for pixel with the
// pictures kept in tests/app/golden/, so a change to drawing that moves one pixel is seen.
//
// A mismatch writes <name>.actual.png and <name>.diff.png (differing pixels red over a dimmed
// copy of the expected picture) into golden-mismatch/ under the working folder, for a person to
// look at. To accept new pictures on purpose, run with CELLBOUND_BLESS=1:
//   CELLBOUND_BLESS=1 build/release/app_tests --gtest_filter='Scenes/Golden*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "app/game_app.h"
#include "app/png_image.h"
#include "app/sdl_renderer.h"
#include "engine/core/application.h"
#include "engine/core/types.h"
#include "engine/core/world.h"
#include "engine/render/scene_drawer.h"
#include "support/game_screen.h"
#include "support/render_scene.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::kScreenH;
using testing_support::kScreenW;

// Draws each entry of kCases off-screen and holds the result against a stored PNG of the same
// name. For every case the fixture starts from a reset world, the test makes a renderer, the
// case's draw function sets up its scene and draws into it, and the pixels read back go to
// MatchesGolden. That compares sizes first, then every channel of every pixel, and on a mismatch
// keeps pictures to look at. When Blessing is true it writes the stored picture instead and
// compares nothing; an unset or empty variable or "0" means no, while other values, even "false",
// mean yes.
bool Blessing() {
    const char* v = std::getenv("CELLBOUND_BLESS");
    return v != nullptr && *v != 0 && std::string(v) != "0";
}

// Both pictures must have the same size, since actual is read at each position of expected;
// MatchesGolden makes sure of that before it asks for a diff.
app::RgbaImage DiffImage(const app::RgbaImage& expected, const app::RgbaImage& actual) {
    app::RgbaImage diff = expected;
    for (int y = 0; y < diff.height; ++y)
        for (int x = 0; x < diff.width; ++x) {
            std::uint8_t* d = diff.at(x, y);
            const std::uint8_t* a = actual.at(x, y);
            if (d[0] != a[0] || d[1] != a[1] || d[2] != a[2] || d[3] != a[3]) {
                d[0] = 255, d[1] = 0, d[2] = 0;
            } else {
                // A quarter of the pixel's average plus 32: black becomes 32 and white 765 / 12 +
                // 32 = 95, so the red pixels stand out.
                const int grey = (d[0] + d[1] + d[2]) / 12 + 32;
                d[0] = d[1] = d[2] = static_cast<std::uint8_t>(grey);
            }
            // Set after the comparison, which includes alpha; a pixel that differs in alpha alone
            // still shows as opaque red.
            d[3] = 255;
        }
    return diff;
}

::testing::AssertionResult MatchesGolden(const app::RgbaImage& actual, const std::string& name) {
    // Checked ahead of blessing, so an empty read-back never replaces a golden picture.
    if (actual.rgba.empty()) return ::testing::AssertionFailure() << "nothing was read back from the renderer";
    const fs::path golden = fs::path(CELLBOUND_GOLDEN_DIR) / (name + ".png");
    std::string error;
    if (Blessing()) {
        if (!app::WritePng(golden.string(), actual, &error)) return ::testing::AssertionFailure() << error;
        return ::testing::AssertionSuccess() << "blessed " << golden;
    }
    const std::optional<app::RgbaImage> expected = app::ReadPng(golden.string(), &error);
    const fs::path out = fs::absolute("golden-mismatch");
    auto keep = [&](const app::RgbaImage* wanted) {
        // With an error code the call does not throw, so a folder that cannot be made still leaves
        // the mismatch to be reported.
        std::error_code ec;
        fs::create_directories(out, ec);
        app::WritePng((out / (name + ".actual.png")).string(), actual);
        if (wanted) app::WritePng((out / (name + ".diff.png")).string(), DiffImage(*wanted, actual));
    };
    if (!expected) {
        keep(nullptr);
        return ::testing::AssertionFailure() << error << "; the picture drawn is in " << out
                                             << " (CELLBOUND_BLESS=1 makes it the golden one)";
    }
    if (expected->width != actual.width || expected->height != actual.height) {
        // No diff is written here, because DiffImage needs equal sizes.
        keep(nullptr);
        return ::testing::AssertionFailure() << "size " << actual.width << "x" << actual.height << ", golden "
                                             << expected->width << "x" << expected->height;
    }
    long differing = 0;
    // The bounding box starts inside out, so the first differing pixel sets all four sides. Pixels
    // at (10, 40) and (25, 12) end as x 10..25, y 12..40.
    int x0 = actual.width, y0 = actual.height, x1 = -1, y1 = -1;
    for (int y = 0; y < actual.height; ++y)
        for (int x = 0; x < actual.width; ++x) {
            const std::uint8_t *a = actual.at(x, y), *e = expected->at(x, y);
            if (a[0] == e[0] && a[1] == e[1] && a[2] == e[2] && a[3] == e[3]) continue;
            ++differing;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    if (differing == 0) return ::testing::AssertionSuccess();
    keep(&*expected);
    return ::testing::AssertionFailure() << differing << " pixels differ from " << golden << ", within x " << x0
                                         << ".." << x1 << ", y " << y0 << ".." << y1 << "; see " << out / name
                                         << ".{actual,diff}.png";
}

// The name is both the PNG's file name and the end of the test's name, so it has to be unique and
// made of letters, digits and underscores.
struct GoldenCase {
    const char* name;
    std::function<bool(app::SdlRenderer&)> draw;  // false: the scene could not be set up
};
// GoogleTest finds this overload and prints the case by name instead of as raw bytes.
void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

// Test scenes on a fresh world, the scene only (no interface).
bool DrawBoard(app::SdlRenderer& r) {
    testing_support::BuildRenderScene();
    testing_support::AddBoardBoxes();
    engine::DrawScene(r);
    return true;
}

bool DrawCrowd(app::SdlRenderer& r) {
    testing_support::BuildRenderScene();
    testing_support::AddCrowd(true);
    for (int i = 0; i < 60; ++i) engine::World::Step(1.0 / 60);
    engine::DrawScene(r);
    return true;
}

// The shipped game, scene and interface, in a data folder of its own.
bool DrawGame(app::SdlRenderer& r, const std::function<bool(GameApp&, const fs::path&)>& start) {
    const testing_support::TempDir dir("cellbound_golden");
    GameApp app;
    const bool started = start(app, dir);
    if (started) app.Draw(r);
    // Reached whether or not the start worked; the picture is in r, which belongs to the caller,
    // so it outlives the game.
    app.Stop();
    return started;
}

const GoldenCase kCases[] = {
    {"board", DrawBoard},
    {"crowded_fight", DrawCrowd},
    {"game_tutorial",
     [](app::SdlRenderer& r) {
         return DrawGame(r, [](GameApp& app, const fs::path& dir) { return testing_support::StartGame(app, dir, 120); });
     }},
    {"game_fight",
     [](app::SdlRenderer& r) {
         return DrawGame(r, [](GameApp& app, const fs::path& dir) { return testing_support::StartFight(app, dir, 150); });
     }},
};

class Golden : public ::testing::TestWithParam<GoldenCase> {
protected:
    void SetUp() override {
        engine::World::Reset();
        engine::RegisterEngineTypes();
        engine::Screen::SetSize(kScreenW, kScreenH);
    }
    void TearDown() override { engine::World::Reset(); }
};

TEST_P(Golden, PictureMatches) {
    std::unique_ptr<app::SdlRenderer> r;
    try {
        r = app::SdlRenderer::CreateOffscreen(kScreenW, kScreenH);
    } catch (const std::exception& e) {
        // Only making the renderer may skip the test; an exception while drawing is outside the
        // try and fails it.
        GTEST_SKIP() << "no off-screen SDL renderer: " << e.what();
    }
    ASSERT_TRUE(GetParam().draw(*r)) << "the scene could not be set up";
    EXPECT_TRUE(MatchesGolden(r->ReadPixels(), GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(Scenes, Golden, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<GoldenCase>& info) { return std::string(info.param.name); });

}  // namespace
