// The scripted player on the shipped content, in-process: from a fresh data folder it taps
// through the tutorial and plays on, and a game that never offers a level makes it give up.

#include <filesystem>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/autoplay.h"
#include "app/game_app.h"
#include "engine/core/world.h"
#include "engine/store/prefs.h"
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

TEST_F(AutoplayRun, ThreeLevelsFromAFreshFolderPassTheTutorial) {
    std::string error;
    bool help = false;
    auto options = ParseArgs({"--headless", "--autoplay", "3", "--data-dir", dir.string(), "--seed", "3"}, error, help);
    ASSERT_TRUE(options) << error;
    ASSERT_EQ(options->mode, RunMode::Autoplay);

    int code = -1;
    std::string out;
    {
        CaptureCout capture;
        GameApp app;
        code = RunAutoplay(app, *options);
        out = capture.text();
    }
    EXPECT_EQ(code, 0) << out;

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

TEST_F(AutoplayRun, AGameThatNeverOffersALevelStopsWithAReason) {
    // No scene at all: the player waits its bounded time for a level, then reports.
    std::ostringstream out, err;
    EXPECT_EQ(app::Autoplay(1, out, err), 1);
    EXPECT_TRUE(out.str().empty()) << out.str();
    EXPECT_NE(err.str().find("level to be prepared"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("180"), std::string::npos) << err.str();
}

}  // namespace
