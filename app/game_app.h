#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Starting and stopping a run of the game, shared by the executable and the integration tests.
namespace engine {
class Renderer;
}

// Window: the game in a window, on the real clock. Headless: no drawing, fixed 1/60 s frames.
// Screenshot: fixed frames off-screen, the last one saved as a PNG. Autoplay: headless, with the
// scripted player playing `autoplay` levels.
enum class RunMode { Window, Headless, Screenshot, Autoplay };

struct AppOptions {
    std::filesystem::path dataDir;
    RunMode mode = RunMode::Window;
    int frames = -1;  // -1: until the game quits (a screenshot takes kScreenshotFrames)
    std::uint32_t seed = 1;
    int width = 540, height = 960;  // the window's size, or the picture's
    std::filesystem::path screenshot;
    int autoplay = 0;  // levels the scripted player plays
    bool claimAds = false;  // the scripted player claims the wheel's reward through an ad
    std::filesystem::path shots;  // with autoplay: where the gallery of the run's screens goes

    static constexpr int kScreenshotFrames = 60;
};

// The data folder when none is given: $XDG_DATA_HOME/cellbound, else ~/.local/share/cellbound.
std::filesystem::path DefaultDataDir();

// Parses the command line; on a bad argument fills `error` and returns nullopt.
std::optional<AppOptions> ParseArgs(const std::vector<std::string>& args, std::string& error, bool& helpShown);
std::string UsageText();

class GameApp {
public:
    // Opens the stores in the data folder and loads the boot scene.
    bool Start(const AppOptions& options);
    // One frame of the given real length.
    void Step(double seconds);
    // The scene through the main camera, then the interface canvases on top.
    void Draw(engine::Renderer& r);
    // Quit handlers, then everything closed. False when some progress of the run could not be
    // stored (the log says what).
    bool Stop();
};

// The ways to run; each returns the process's exit code and stops the game it started.
int RunHeadless(GameApp& app, const AppOptions& options);
// Off-screen through SDL's software renderer: needs no display.
int RunScreenshot(GameApp& app, const AppOptions& options);
// Headless, the scripted player at the controls: 0 once every level was played, 1 when one stalled,
// 2 when the levels were played but progress could not be stored.
int RunAutoplay(GameApp& app, const AppOptions& options);
// Needs a display; says so clearly when there is none.
int RunWindow(GameApp& app, const AppOptions& options);
int Run(const AppOptions& options);
