// The scripted player on the shipped content, in-process: from a fresh data folder it taps
// through the tutorial and plays on, a gallery run pictures every screen it reaches, a data
// folder that takes nothing fails the run once its levels are played, and a game that never
// offers a level makes it give up.
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <filesystem>
#include <iostream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <SDL_image.h>
#include <gtest/gtest.h>

#include "app/autoplay.h"
#include "app/game_app.h"
#include "app/game_picture.h"
#include "app/sdl_renderer.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/store/prefs.h"
#include "support/file_faults.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

class AutoplayRun : public ::testing::Test {
protected:
    testing_support::TempDir dir{"cellbound_autoplay"};
    void SetUp() override { engine::World::Reset(); }
    void TearDown() override {
        engine::World::Reset();
        engine::PlayerPrefs::Close();
    }
    // Runs the game as its command line would, with what it prints to std::cout in `out`.
    int Run(const std::vector<std::string>& args, std::string& out);
};

// std::cout into a string while alive.
class CaptureCout {
public:
    CaptureCout() : old_(std::cout.rdbuf(text_.rdbuf())) {}
    ~CaptureCout() { std::cout.rdbuf(old_); }
    std::string text() const { return text_.str(); }

private:
    std::ostringstream text_;
    std::streambuf* old_;
};

int AutoplayRun::Run(const std::vector<std::string>& args, std::string& out) {
    std::string error;
    bool help = false;
    auto options = ParseArgs(args, error, help);
    EXPECT_TRUE(options) << error;
    if (!options) return -1;
    EXPECT_EQ(options->mode, RunMode::Autoplay);
    CaptureCout capture;
    GameApp app;
    const int code = RunAutoplay(app, *options);
    out = capture.text();
    return code;
}

TEST_F(AutoplayRun, ThreeLevelsFromAFreshFolderPassTheTutorial) {
    std::string out;
    EXPECT_EQ(Run({"--headless", "--autoplay", "3", "--data-dir", dir.string(), "--seed", "3"}, out), 0) << out;

    const std::regex line(R"(level (\d+): (WIN|LOSE) money (\d+) heroes (\d+))");
    std::istringstream in(out);
    std::vector<std::string> text;
    for (std::string l; std::getline(in, l);) text.push_back(l);
    ASSERT_EQ(text.size(), 3u) << out;
    int previous = 0;
    std::string lastMoney;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(text[i], m, line)) << text[i];
        const int level = std::stoi(m[1]);
        // The level shown goes up by one after a win and stays after a loss.
        EXPECT_TRUE(level == previous + 1 || (level == previous && i > 0)) << out;
        previous = level;
        lastMoney = m[3];
        EXPECT_GE(std::stoi(m[4]), 1) << text[i];
        // The tutorial's first level is meant to be won.
        if (i == 0) {
            EXPECT_EQ(m[2], "WIN") << text[i];
        }
    }

    // What the run stored: the tutorial finished and at least the first level passed.
    engine::PlayerPrefs::Open(dir / "prefs.db");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Tutorial", 0), 6);
    EXPECT_GE(engine::PlayerPrefs::GetInt("Level", 0), 1);
    // The money printed is the money kept.
    EXPECT_EQ(engine::PlayerPrefs::GetString("Money", ""), lastMoney);
}

TEST_F(AutoplayRun, AGalleryRunPicturesEveryScreenItReachesInOrder) {
    try {
        app::SdlRenderer::CreateOffscreen(4, 4);
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no off-screen SDL renderer: " << e.what();
    }
    const fs::path shots = dir / "shots";
    std::string out;
    EXPECT_EQ(Run({"--autoplay", "2", "--data-dir", dir.string(), "--seed", "3", "--shots", shots.string()}, out), 0)
        << out;

    // "NNN-levelLL-screen.png", numbered from 1 without gaps in the order taken.
    const std::regex name(R"((\d{3})-level(\d{2})-([a-z0-9-]+)\.png)");
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(shots)) files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    std::vector<std::string> screens;
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(files[i], m, name)) << files[i];
        EXPECT_EQ(std::stoi(m[1]), static_cast<int>(i) + 1) << files[i];
        EXPECT_TRUE(m[2] == "01" || m[2] == "02") << files[i];
        screens.push_back(m[3]);
        SDL_Surface* png = IMG_Load((shots / files[i]).string().c_str());
        ASSERT_NE(png, nullptr) << files[i] << ": " << IMG_GetError();
        EXPECT_EQ(png->w, 540);
        EXPECT_EQ(png->h, 960);
        SDL_FreeSurface(png);
    }
    EXPECT_NE(out.find("cellbound: " + std::to_string(files.size()) + " pictures in "), std::string::npos) << out;
    // The two tutorial levels show every step, two fights, the claim through the ad and, with
    // no ad left, the no-videos popup; the merge of step 4 brings the new hero's card.
    auto at = [&](const std::string& s) {
        return std::find(screens.begin(), screens.end(), s) - screens.begin();
    };
    const std::vector<std::string> expected = {
        "tutorial-step0-buy-ranged", "tutorial-step1-move", "tutorial-step2-fight", "fight-start", "fight-end",
        "rewarded-ad", "tutorial-step3-buy-melee", "tutorial-step4-merge", "new-hero-card",
        "tutorial-step5-fight-again", "no-videos"};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_LT(at(expected[i]), static_cast<long>(screens.size())) << expected[i] << " missing in " << out;
        if (i > 0) {
            EXPECT_LT(at(expected[i - 1]), at(expected[i])) << expected[i];
        }
    }
    EXPECT_EQ(std::count(screens.begin(), screens.end(), "fight-end"), 2);
    EXPECT_EQ(std::count_if(screens.begin(), screens.end(),
                            [](const std::string& s) { return s.rfind("summary-", 0) == 0; }),
              2);
}

// Galleries of other shapes than the phone's, from 3:1 wide to 1:3 tall: every screen of a
// twelve-level run is pictured at the size asked, the game's picture fitted in it with plain bars,
// and no button or label any picture shows lies even partly off it.
class GalleryShape : public AutoplayRun, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(GalleryShape, EveryScreenIsWhollyOnThePicture) {
    try {
        app::SdlRenderer::CreateOffscreen(4, 4);
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no off-screen SDL renderer: " << e.what();
    }
    const auto [w, h] = GetParam();
    const fs::path shots = dir / "shots";
    std::string out;
    EXPECT_EQ(Run({"--autoplay", "12", "--data-dir", dir.string(), "--seed", "3", "--shots", shots.string(), "--size",
                   std::to_string(w) + "x" + std::to_string(h)},
                  out),
              0)
        << out;
    EXPECT_EQ(out.find("never reached"), std::string::npos) << out;
    EXPECT_EQ(out.find("not wholly on the picture"), std::string::npos) << out;

    const app::PictureRect game = app::FitGamePicture(w, h);
    int files = 0;
    for (const auto& e : fs::directory_iterator(shots)) {
        ++files;
        SDL_Surface* loaded = IMG_Load(e.path().string().c_str());
        ASSERT_NE(loaded, nullptr) << e.path() << ": " << IMG_GetError();
        SDL_Surface* png = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(png, nullptr);
        EXPECT_EQ(png->w, w) << e.path();
        EXPECT_EQ(png->h, h) << e.path();
        auto pixel = [&](int x, int y) {
            const auto* p = static_cast<const std::uint8_t*>(png->pixels) + y * png->pitch + x * 4;
            return std::array<int, 3>{p[0], p[1], p[2]};
        };
        // The bars are plain black; the game's picture is not.
        int drawn = 0;
        for (int y = 0; y < h; y += 7)
            for (int x = 0; x < w; x += 7) {
                const bool inGame = x >= game.x && x < game.x + game.width && y >= game.y && y < game.y + game.height;
                if (!inGame) {
                    EXPECT_EQ(pixel(x, y), (std::array<int, 3>{0, 0, 0})) << e.path() << " at " << x << "," << y;
                } else if (pixel(x, y) != std::array<int, 3>{0, 0, 0}) {
                    ++drawn;
                }
            }
        EXPECT_GT(drawn, 0) << e.path();
        SDL_FreeSurface(png);
    }
    EXPECT_GE(files, 60) << out;
}

INSTANTIATE_TEST_SUITE_P(Sizes, GalleryShape,
                         ::testing::Values(std::pair{900, 900}, std::pair{1600, 900}, std::pair{540, 1200},
                                           std::pair{1800, 600}, std::pair{400, 1200}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

// A data folder that takes nothing: the levels are still played, the player is told once that
// progress is not being stored, and the run ends with its own exit code.
class AutoplayStorageRun : public AutoplayRun, public ::testing::WithParamInterface<bool> {};

TEST_P(AutoplayStorageRun, ProgressThatCannotBeStoredIsSaidOnceAndFailsTheRun) {
    const bool diskFull = GetParam();
    fs::create_directories(dir);
    if (!diskFull) ::chmod(dir.path().c_str(), 0555);
    std::string error;
    bool help = false;
    auto options = ParseArgs({"--autoplay", "2", "--data-dir", dir.string(), "--seed", "3"}, error, help);
    ASSERT_TRUE(options) << error;

    int code = -1;
    std::string out;
    engine::LogCapture log;
    {
        testing_support::FilePermissionsApply permissions;
        if (!diskFull && !permissions.Unwritable(dir)) {
            ::chmod(dir.path().c_str(), 0755);
            GTEST_SKIP() << "cannot make a folder that this process cannot write";
        }
        std::optional<testing_support::DiskFull> full;
        if (diskFull) full.emplace();
        CaptureCout capture;
        GameApp app;
        code = RunAutoplay(app, *options);
        out = capture.text();
    }
    ::chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(code, 2) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2) << out;  // both levels were played
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Progress could not be stored"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Folders, AutoplayStorageRun, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "DiskFull" : "Unwritable"); });

TEST_F(AutoplayRun, AGameThatNeverOffersALevelStopsWithAReason) {
    // No scene at all: the player waits its bounded time for a level, then reports.
    std::ostringstream out, err;
    EXPECT_EQ(app::Autoplay(1, out, err), 1);
    EXPECT_TRUE(out.str().empty()) << out.str();
    EXPECT_NE(err.str().find("level to be prepared"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("180"), std::string::npos) << err.str();
}

}  // namespace
