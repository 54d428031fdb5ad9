#include "app/game_app.h"

#include <charconv>
#include <cstdlib>

#include "content/register.h"
#include "engine/core/application.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/math/random.h"
#include "engine/store/prefs.h"

std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "cellbound";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "cellbound";
    return std::filesystem::temp_directory_path() / "cellbound";
}

std::string UsageText() {
    return "usage: cellbound [options]\n"
           "  --headless          run without a window (no display needed)\n"
           "  --frames N          run N frames, then quit\n"
           "  --data-dir DIR      where the preferences and save files live (default: " +
           DefaultDataDir().string() +
           ")\n"
           "  --seed N            seed of the game's random generator\n"
           "  --help              show this text\n";
}

namespace {
bool ParseInt(const std::string& s, long long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

std::optional<AppOptions> ParseArgs(const std::vector<std::string>& args, std::string& error, bool& helpShown) {
    AppOptions o;
    o.dataDir = DefaultDataDir();
    helpShown = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = a + " needs " + what;
                return nullptr;
            }
            return &args[++i];
        };
        long long n = 0;
        if (a == "--help" || a == "-h") {
            helpShown = true;
            return o;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            const std::string* v = value("a number of frames");
            if (!v) return std::nullopt;
            if (!ParseInt(*v, n) || n < 0 || n > 100000000) {
                error = "--frames needs a whole number from 0, not \"" + *v + "\"";
                return std::nullopt;
            }
            o.frames = static_cast<int>(n);
        } else if (a == "--data-dir") {
            const std::string* v = value("a folder");
            if (!v) return std::nullopt;
            o.dataDir = *v;
        } else if (a == "--seed") {
            const std::string* v = value("a number");
            if (!v) return std::nullopt;
            if (!ParseInt(*v, n) || n < 0 || n > 0xffffffffLL) {
                error = "--seed needs a whole number from 0 to 4294967295, not \"" + *v + "\"";
                return std::nullopt;
            }
            o.seed = static_cast<std::uint32_t>(n);
        } else {
            error = "unknown option \"" + a + "\"";
            return std::nullopt;
        }
    }
    return o;
}

bool GameApp::Start(const AppOptions& options) {
    RegisterGameTypes();
    std::error_code ec;
    std::filesystem::create_directories(options.dataDir, ec);
    if (ec) {
        engine::Log::Error("Cannot create the data folder " + options.dataDir.string() + ": " + ec.message());
        return false;
    }
    engine::Application::SetPersistentDataPath(options.dataDir);
    engine::PlayerPrefs::Open(options.dataDir / "prefs.db");
    engine::Random::InitState(static_cast<int>(options.seed));
    return engine::SceneManager::LoadNow("Boot");
}

void GameApp::Step(double seconds) { engine::World::Step(seconds); }

void GameApp::Stop() {
    engine::World::ApplicationQuit();
    engine::World::Reset();
    engine::PlayerPrefs::Close();
}
