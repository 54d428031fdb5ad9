/*
 * Draws with SdlRenderer and compares single pixels, or counts of nearly matching ones, with the
 * expected colours. The off-screen tests read the picture back through the renderer itself or
 * through a saved PNG. The windowed tests instead present to a software-rendered window and read
 * that window's own pixels, which also covers resizing and the black bars round a fitted picture.
 * Environments without an off-screen renderer skip the tests that draw on one, while a failed
 * window set-up is a test failure.
 */
#include "app/sdl_renderer.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "support/scoped_env.h"
#include "support/temp_dir.h"

using namespace engine;

namespace {

class SdlRendererTest : public ::testing::Test {
protected:
    std::unique_ptr<app::SdlRenderer> r;
    void SetUp() override {
        try {
            r = app::SdlRenderer::CreateOffscreen(80, 60);
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no off-screen SDL renderer: " << e.what();
        }
    }
    Color32 At(int x, int y) const { return r->ReadPixel(x, y); }
    // Pixels in the rect whose colour is close to c.
    int CountNear(const Rect& area, Color32 c, int tolerance = 40) const {
        // Bounds are cut to whole pixels and the far edges are left out, so neighbouring rects
        // share no pixel. Alpha is not compared. With tolerance 40, red matches from 215,0,0 up to
        // 255,40,40, which keeps the blended edges of glyphs from having to match exactly.
        int n = 0;
        for (int y = static_cast<int>(area.yMin()); y < static_cast<int>(area.yMax()); ++y) {
            for (int x = static_cast<int>(area.xMin()); x < static_cast<int>(area.xMax()); ++x) {
                const Color32 p = At(x, y);
                if (std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance &&
                    std::abs(p.b - c.b) <= tolerance)
                    ++n;
            }
        }
        return n;
    }
};

TEST_F(SdlRendererTest, ShapesLandOnTheirPixelsWithAlphaBlendAndClip) {
    EXPECT_EQ(r->width(), 80);
    EXPECT_EQ(r->height(), 60);
    r->Clear(Color::black());
    r->FillRect(Rect(10, 10, 10, 10), Color::red());
    // The long edge runs along x + y = 65, so 42,7 (sum 49) is inside and 58,23 (sum 81) is
    // outside, though both lie in the triangle's bounding box.
    const Vector2 tri[3] = {{40, 5}, {60, 5}, {40, 25}};  // y down: the right angle is top-left
    r->FillPolygon(tri, Color::green());
    // Half-transparent white over black gives 255 * 0.5, about 128, in each colour channel; the
    // check allows 2 either way for rounding.
    r->FillRect(Rect(0, 40, 20, 10), Color(1, 1, 1, 0.5f));
    // The clip covers x 60 to 69 and y 40 to 49. The points 55,45 and 65,52 checked below are
    // within the circle's radius but outside this square, so they have to stay black.
    r->SetClip(Rect(60, 40, 10, 10));
    r->FillCircle({65, 45}, 20, Color::blue());  // only the clip's square shows
    // An empty clip rect lets nothing through; it does not mean "no clip", which is what nullopt
    // is for. Were the two confused, the white fill would cover all the pixels checked below.
    r->SetClip(Rect(0, 0, 0, 0));
    r->FillRect(Rect(0, 0, 80, 60), Color::white());  // clipped away entirely
    r->SetClip(std::nullopt);

    EXPECT_EQ(At(15, 15), Color32(255, 0, 0, 255));
    EXPECT_EQ(At(25, 15), Color32(0, 0, 0, 255));
    EXPECT_EQ(At(42, 7), Color32(0, 255, 0, 255));
    EXPECT_EQ(At(58, 23), Color32(0, 0, 0, 255));
    const Color32 half = At(5, 45);
    EXPECT_NEAR(half.r, 128, 2);
    EXPECT_EQ(half.r, half.g);
    EXPECT_EQ(At(65, 45), Color32(0, 0, 255, 255));
    EXPECT_EQ(At(55, 45), Color32(0, 0, 0, 255));
    EXPECT_EQ(At(65, 52), Color32(0, 0, 0, 255));
    EXPECT_EQ(At(79, 59), Color32(0, 0, 0, 255));
}

TEST_F(SdlRendererTest, RichTextDrawsEachRunInItsColourInsideItsBox) {
    r->Clear(Color::black());
    TextStyle style;
    style.font.sizePx = 20;
    style.color = Color::white();
    // The box has no width or height, yet the text is drawn in full from its corner, and the
    // returned size is what the later checks measure against.
    const Vector2 size = r->Text("<color=#ff0000>WW</color>WW", Rect(0, 10, 0, 0), style);
    ASSERT_GT(size.x, 20);
    EXPECT_NEAR(size.y, static_cast<float>(r->Metrics(style.font).lineSkip), 0.01);
    // Both runs have the same letters, so the width of one is where the colour changes from red to
    // white.
    const float half = r->MeasureRun("WW", style.font).x;
    EXPECT_GT(CountNear(Rect(0, 10, half, size.y), Color32(255, 0, 0)), 20);
    EXPECT_EQ(CountNear(Rect(0, 10, half, size.y), Color32(255, 255, 255)), 0);
    EXPECT_GT(CountNear(Rect(half, 10, half, size.y), Color32(255, 255, 255)), 20);
    // nothing above or below the line box
    EXPECT_EQ(CountNear(Rect(0, 0, 80, 10), Color32(255, 255, 255)), 0);
    EXPECT_EQ(CountNear(Rect(0, 10 + size.y + 1, 80, 60 - 11 - size.y), Color32(255, 0, 0)), 0);
    // bold is wider than regular
    FontStyle bold = style.font;
    bold.bold = true;
    EXPECT_GT(r->MeasureRun("Hello", bold).x, r->MeasureRun("Hello", style.font).x);
}

TEST_F(SdlRendererTest, SavesAPngThatReadsBack) {
    r->Clear(Color(0, 0, 1, 1));
    r->FillRect(Rect(0, 0, 40, 60), Color(1, 0.5f, 0, 1));
    const testing_support::TempDir dir("cellbound_shot");
    const std::filesystem::path path = dir / "shot.png";
    std::string error;
    ASSERT_TRUE(r->SavePng(path.string(), &error)) << error;
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // The loaded surface may have another pixel layout; RGBA32 fixes the byte order to r, g, b, a,
    // which px relies on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 80);
    EXPECT_EQ(rgba->h, 60);
    auto px = [&](int x, int y) {
        // Rows are stepped by pitch because a surface may pad them beyond width * 4 bytes.
        const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
        return Color32(p[0], p[1], p[2], p[3]);
    };
    EXPECT_EQ(px(10, 30), Color32(255, 128, 0, 255));
    EXPECT_EQ(px(70, 30), Color32(0, 0, 255, 255));
    SDL_FreeSurface(rgba);

    // A failed save returns false and names the path in the error instead of throwing.
    EXPECT_FALSE(r->SavePng("/nonexistent-dir/x.png", &error));
    EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos);
}

TEST(SdlRendererErrors, BadSizeAndMissingFontsAreClearErrors) {
    EXPECT_THROW(app::SdlRenderer::CreateOffscreen(0, 10), std::runtime_error);
    try {
        app::SdlRenderer::CreateOffscreen(10, 10, "/nonexistent-fonts");
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        // The message has to name the full path of the font file, not just the directory that was
        // passed in.
        EXPECT_NE(std::string(e.what()).find("/nonexistent-fonts/DejaVuSans.ttf"), std::string::npos) << e.what();
    }
}

}  // namespace

namespace {

// A resizable window on SDL's display-less driver with a software renderer.
class WindowedRenderer : public ::testing::Test {
protected:
    // A failed ASSERT leaves only this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop the test as well.
    void Open(int w, int h) {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("test", 0, 0, w, h, SDL_WINDOW_RESIZABLE);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        ASSERT_NE(sdl, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        // The renderer goes before its window, and both before the video subsystem. The
        // SdlRenderer built on them is a local of the test body and so is already gone by now.
        if (sdl) SDL_DestroyRenderer(sdl);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // The window's own pixel: what was presented.
    Color32 Shown(int x, int y) {
        std::uint8_t px[4] = {};
        const SDL_Rect at{x, y, 1, 1};
        EXPECT_EQ(SDL_RenderReadPixels(sdl, &at, SDL_PIXELFORMAT_RGBA32, px, 4), 0) << SDL_GetError();
        return Color32(px[0], px[1], px[2], px[3]);
    }

#if defined(__SANITIZE_ADDRESS__)
    // SDL's video start-up loads system libraries that keep a few small allocations.
    __lsan::ScopedDisabler systemLibraries;
#endif
    // Set while the fixture is constructed, before Open starts SDL's video and the driver is
    // chosen.
    const testing_support::ScopedEnv video{"SDL_VIDEODRIVER", "offscreen"};
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = nullptr;
};

// The picture drawn is what the window shows, and a resized window gets pictures of its new size.
TEST_F(WindowedRenderer, PresentShowsThePictureAndFollowsAResize) {
    ASSERT_NO_FATAL_FAILURE(Open(64, 48));
    auto r = app::SdlRenderer::CreateForWindow(sdl);
    EXPECT_EQ(r->width(), 64);
    EXPECT_EQ(r->height(), 48);
    r->Clear(Color(0, 0, 1, 1));
    r->FillRect(Rect(8, 8, 16, 16), Color::red());
    ASSERT_TRUE(r->Present()) << SDL_GetError();
    EXPECT_EQ(Shown(10, 10), Color32(255, 0, 0, 255));
    EXPECT_EQ(Shown(40, 30), Color32(0, 0, 255, 255));

    SDL_SetWindowSize(window, 80, 50);
    SDL_PumpEvents();
    ASSERT_TRUE(r->Present()) << SDL_GetError();
    // The size changes in Present, not in SDL_SetWindowSize, so drawing for the new size comes
    // after it.
    EXPECT_EQ(r->width(), 80);
    EXPECT_EQ(r->height(), 50);
    r->Clear(Color::green());
    EXPECT_EQ(r->ReadPixel(79, 49), Color32(0, 255, 0, 255));
    EXPECT_TRUE(r->Present()) << SDL_GetError();
}

// With the game's fit, a wide window shows the picture at its full height between black bars,
// and a resize fits it again.
TEST_F(WindowedRenderer, AFittedPictureShowsBetweenBarsAndRefitsOnAResize) {
    ASSERT_NO_FATAL_FAILURE(Open(90, 60));
    auto r = app::SdlRenderer::CreateForWindow(sdl, app::kDefaultFontDir, app::FitGamePicture);
    const struct {
        int w, h;
        app::PictureRect at;
        Color colour;
    } cases[] = {{90, 60, {28, 0, 34, 60}, Color::red()},
                 {60, 120, {0, 0, 60, 120}, Color::green()}};  // a phone's shape: the whole window
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        SDL_SetWindowSize(window, c.w, c.h);
        SDL_PumpEvents();
        ASSERT_TRUE(r->Present()) << SDL_GetError();  // takes the new size for the next picture
        EXPECT_EQ(r->width(), c.at.width);
        EXPECT_EQ(r->height(), c.at.height);
        EXPECT_EQ(r->placement(), c.at);
        r->Clear(c.colour);
        ASSERT_TRUE(r->Present()) << SDL_GetError();
        const Color32 drawn(c.colour);
        EXPECT_EQ(Shown(c.at.x, c.at.y), drawn);
        // Together with the first corner this pins the picture's extent: in the wide case it spans
        // x 28 to 61, and the bar pixels checked next are 27 and 62.
        EXPECT_EQ(Shown(c.at.x + c.at.width - 1, c.at.y + c.at.height - 1), drawn);
        if (c.at.x > 0) {
            EXPECT_EQ(Shown(c.at.x - 1, c.h / 2), Color32(0, 0, 0, 255));
            EXPECT_EQ(Shown(c.at.x + c.at.width, c.h / 2), Color32(0, 0, 0, 255));
        }
    }
}

TEST(SdlRendererWindow, AnOffscreenRendererHasNoWindowToPresentTo) {
    std::unique_ptr<app::SdlRenderer> r;
    try {
        r = app::SdlRenderer::CreateOffscreen(8, 8);
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no off-screen SDL renderer: " << e.what();
    }
    // Without a window, Present reports failure through its result and does not throw.
    EXPECT_FALSE(r->Present());
}

}  // namespace
