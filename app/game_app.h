#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Starting and stopping a run of the game, shared by the executable and the integration tests.
struct AppOptions {
    std::filesystem::path dataDir;
    bool headless = false;
    int frames = -1;  // -1: until the game quits
    std::uint32_t seed = 1;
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
    // Quit handlers, then everything closed.
    void Stop();
};
