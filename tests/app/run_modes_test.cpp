// The command line and the off-screen run of the real game, in-process.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "app/game_app.h"
#include "app/sdl_renderer.h"
#include "engine/core/application.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Checks how command-line arguments become AppOptions, then runs the game's screenshot and window
// modes in this process and judges them by return code, error output and the files they leave.
// Parse forwards to ParseArgs and drops the help flag; a refused command line comes back empty
// with its reason in error. The ScreenshotRun tests get a temporary folder for game data and
// pictures and a world that is reset before and after, and are skipped where no off-screen
// renderer can be made.
std::optional<AppOptions> Parse(std::vector<std::string> args, std::string& error) {
    bool help = false;
    return ParseArgs(args, error, help);
}

TEST(RunModeArgs, ModesSizesAndTheirErrors) {
    std::string error;
    // No arguments at all are valid and ask for a window of 540 x 960.
    auto o = Parse({}, error);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->mode, RunMode::Window);
    EXPECT_EQ(o->width, 540);
    EXPECT_EQ(o->height, 960);

    o = Parse({"--screenshot", "out.png", "--frames", "12", "--size", "270x480"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->mode, RunMode::Screenshot);
    EXPECT_EQ(o->screenshot, "out.png");
    EXPECT_EQ(o->frames, 12);
    EXPECT_EQ(o->width, 270);
    EXPECT_EQ(o->height, 480);
    // Off-screen wins over --headless in either order: both need no display.
    EXPECT_EQ(Parse({"--headless", "--screenshot", "a.png"}, error)->mode, RunMode::Screenshot);
    EXPECT_EQ(Parse({"--screenshot", "a.png", "--headless"}, error)->mode, RunMode::Screenshot);
    EXPECT_EQ(Parse({"--headless"}, error)->mode, RunMode::Headless);
    // The scripted player runs headless whether or not --headless is given.
    for (const auto& args : {std::vector<std::string>{"--autoplay", "3"},
                             std::vector<std::string>{"--headless", "--autoplay", "3", "--seed", "9"}}) {
        o = Parse(args, error);
        ASSERT_TRUE(o) << error;
        EXPECT_EQ(o->mode, RunMode::Autoplay);
        EXPECT_EQ(o->autoplay, 3);
    }

    o = Parse({"--autoplay", "4", "--shots", "gallery"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->mode, RunMode::Autoplay);
    EXPECT_EQ(o->shots, "gallery");

    // Three kinds of mistake: a size that is incomplete, not positive, too large or has a third
    // part; an option whose value is missing, empty or unusable; and options that do not go
    // together, such as --frames with --autoplay, or --shots without it.
    const std::vector<std::string> bad[] = {
        {"--size"}, {"--size", "540"}, {"--size", "0x960"}, {"--size", "540x"}, {"--size", "x960"},
        {"--size", "-5x10"}, {"--size", "540x960x2"}, {"--size", "99999x10"}, {"--screenshot"},
        {"--screenshot", ""}, {"--autoplay"}, {"--autoplay", "0"}, {"--autoplay", "two"},
        {"--autoplay", "2", "--frames", "10"}, {"--screenshot", "a.png", "--autoplay", "2"},
        {"--shots", "gallery"}, {"--autoplay", "2", "--shots"}, {"--autoplay", "2", "--shots", ""},
        {"--data-dir"}, {"--data-dir", ""},
    };
    for (const auto& args : bad) {
        // Emptied for each command line, so a message left by the one before cannot pass for this
        // one's.
        error.clear();
        EXPECT_FALSE(Parse(args, error)) << args.back();
        EXPECT_FALSE(error.empty()) << args.back();
    }
}

class ScreenshotRun : public ::testing::Test {
protected:
    testing_support::TempDir dir{"cellbound_shot"};
    void SetUp() override {
        engine::World::Reset();
        try {
            // Made and dropped at once, just to learn whether a renderer can be had. Skipping in
            // SetUp keeps the test body from running, while TearDown still does.
            app::SdlRenderer::CreateOffscreen(4, 4);
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no off-screen SDL renderer: " << e.what();
        }
    }
    void TearDown() override { engine::World::Reset(); }
};

TEST_F(ScreenshotRun, WritesAPngOfTheAskedSizeFromTheGameplayScene) {
    struct Case {
        std::vector<std::string> size;
        int w, h;
    };
    const Case cases[] = {{{}, 540, 960}, {{"--size", "300x200"}, 300, 200}};
    for (const Case& c : cases) {
        // The width goes into the name, shot540.png and shot300.png, so the second case cannot
        // pass on the first one's picture. The data folder is shared: the second game starts on
        // what the first left there.
        const fs::path file = dir / ("shot" + std::to_string(c.w) + ".png");
        std::vector<std::string> args = {"--data-dir", (dir / "data").string(), "--screenshot", file.string(),
                                         "--frames", "20"};
        args.insert(args.end(), c.size.begin(), c.size.end());
        std::string error;
        auto options = Parse(args, error);
        ASSERT_TRUE(options) << error;
        GameApp app;
        ASSERT_EQ(RunScreenshot(app, *options), 0);
        SDL_Surface* png = IMG_Load(file.string().c_str());
        ASSERT_NE(png, nullptr) << IMG_GetError();
        EXPECT_EQ(png->w, c.w);
        EXPECT_EQ(png->h, c.h);
        SDL_FreeSurface(png);
    }
}

TEST_F(ScreenshotRun, BootReachesTheGameplaySceneWithItsCamera) {
    AppOptions options;
    options.dataDir = dir / "data";
    options.width = 270;
    options.height = 480;
    GameApp app;
    ASSERT_TRUE(app.Start(options));
    EXPECT_EQ(engine::Screen::width(), 270);
    for (int i = 0; i < 20; ++i) app.Step(1.0 / 60);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "GameplayScene");
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->transform()->position(), engine::Vector3(0, 16, -20));
    app.Stop();
}

TEST_F(ScreenshotRun, AnUnwritablePathFailsWithAnError) {
    AppOptions options;
    options.dataDir = dir / "data";
    options.mode = RunMode::Screenshot;
    options.frames = 1;
    // The options are filled in by hand, so the bad path reaches RunScreenshot without going
    // through ParseArgs.
    options.screenshot = dir / "no" / "such" / "folder" / "shot.png";
    GameApp app;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunScreenshot(app, options), 1);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("cannot write the screenshot"), std::string::npos);
    EXPECT_FALSE(fs::exists(options.screenshot));
}

// The folder is checked before the game starts: a long run never ends in a picture that cannot
// be saved.
TEST_F(ScreenshotRun, AMissingFolderFailsBeforeAnyFrameIsPlayed) {
    AppOptions options;
    options.dataDir = dir / "data";
    options.mode = RunMode::Screenshot;
    // So many frames that a check made only after playing them would show as a very long test.
    options.frames = 100000;
    // A regular file standing where a folder is needed: the parent of plain/shot.png exists, yet
    // nothing can be put in it. The loop's other path has a parent that does not exist.
    const fs::path plainFile = dir / "plain";
    std::ofstream(plainFile) << "x";
    for (const fs::path& shot : {dir / "no" / "such" / "folder" / "shot.png", plainFile / "shot.png"}) {
        SCOPED_TRACE(shot.string());
        options.screenshot = shot;
        GameApp app;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(RunScreenshot(app, options), 1);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("cannot write the screenshot " + shot.string() + ": the folder " +
                           shot.parent_path().string()),
                  std::string::npos)
            << err;
        // The game never started: it would have made its data folder.
        EXPECT_FALSE(fs::exists(options.dataDir));
    }
}

}  // namespace

namespace {

TEST_F(ScreenshotRun, TheWindowLoopRunsOnSdlsOffscreenDriverAndQuitsCleanly) {
#if defined(__SANITIZE_ADDRESS__)
    // SDL's video start-up loads system libraries that keep a few small allocations after they are
    // unloaded; they are not ours to free.
    __lsan::ScopedDisabler systemLibraries;
#endif
    // A device that opens anywhere, so the loop installs its sound output as it would for real.
    const testing_support::ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
    AppOptions options;
    options.dataDir = dir / "data";
    // Nothing in the test closes the window, so the run has to end by its frame count.
    options.frames = 3;
    options.width = 200;
    options.height = 300;

    // Asked for by name, SDL's display-less driver gives a window the loop can run in.
    const testing_support::ScopedEnv video("SDL_VIDEODRIVER", "offscreen");
    GameApp app;
    EXPECT_EQ(RunWindow(app, options), 0);
    // The preferences file shows that the game really ran on the given data folder, and not just
    // that the loop returned 0.
    EXPECT_TRUE(fs::exists(dir / "data" / "prefs.db"));

    // Fallen back to without being asked for, it means there is no display: a clear error.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        // Tried only when neither display variable is set, since with a display SDL could pick a
        // real driver and open a window. Clearing the variable leaves the choice of driver to SDL.
        video.Set(nullptr);
        ::testing::internal::CaptureStderr();
        GameApp other;
        EXPECT_EQ(RunWindow(other, options), 1);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("no display"), std::string::npos) << err;
        // The error also has to point to the mode that works without a display.
        EXPECT_NE(err.find("--headless"), std::string::npos) << err;
    }
}

}  // namespace
