/*
 * Turns the command line into options and runs the game's life from start to stop. ParseArgs reads
 * the arguments one by one, then checks combinations once all are known. Start consumes the
 * result: it prepares the data folder, preferences, random generator, clock and screen size, and
 * only then loads the first scene. After that the caller alternates Step and Draw as it needs, and
 * ends with Stop, which saves before it tears the world down. The engine state used here is
 * process-wide, reached through static calls, so one process holds one running game.
 */
#include "app/game_app.h"

#include <charconv>
#include <cstdlib>

#include "app/game_picture.h"
#include "content/register.h"
#include "engine/core/application.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/math/random.h"
#include "engine/render/scene_drawer.h"
#include "engine/ui/ui_drawer.h"
#include "engine/store/prefs.h"
#include "engine/store/storage_health.h"

// Picks the folder from the environment and only builds the path; Start creates it. A variable
// that is set but empty counts as unset. With XDG_DATA_HOME=/data the result is /data/cellbound,
// whatever HOME says.
std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "cellbound";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "cellbound";
    // Reached when neither variable gives a folder, so there is still a path to offer.
    return std::filesystem::temp_directory_path() / "cellbound";
}

// Built at each call because the default data folder depends on the environment: the help shows
// the path this user would get.
std::string UsageText() {
    return "usage: cellbound [options]\n"
           "  --headless          run without a window (no display needed)\n"
           "  --autoplay N        play N attempts headless with a scripted player, one line per attempt\n"
           "                      (a lost level and its retry are two attempts)\n"
           "  --claim-ads         with --autoplay: claim every wheel reward through a rewarded ad\n"
           "  --shots DIR         with --autoplay: save a PNG of every screen the run reaches in DIR\n"
           "  --frames N          run N frames, then quit\n"
           "  --size WxH          window (or screenshot) size in pixels (default: 540x960)\n"
           "  --screenshot FILE   run off-screen (no display needed) and save the last frame as a PNG;\n"
           "                      with --frames N, after N frames (default: 60)\n"
           "  --data-dir DIR      where the preferences and save files live (default: " +
           DefaultDataDir().string() +
           ")\n"
           "  --seed N            seed of the game's random generator\n"
           "  --help              show this text\n";
}

namespace {
// Largest side --size accepts. It is compared while the numbers are still long long, so the later
// narrowing to int cannot overflow.
constexpr long long kMaxSide = 16384;

// True only when the whole string is one decimal number: "12x", "", " 5" and "+5" all fail. A
// minus sign is accepted, so callers check the range themselves. After a failure `out` may still
// have changed, as "12x" leaves 12 in it.
bool ParseInt(const std::string& s, long long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

// Returns nothing, with `error` filled, at the first bad argument. A repeated option overrides its
// earlier value. Callers must look at `helpShown` before using the options, since help also
// returns a value.
std::optional<AppOptions> ParseArgs(const std::vector<std::string>& args, std::string& error, bool& helpShown) {
    AppOptions o;
    o.dataDir = DefaultDataDir();
    helpShown = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as this option's value and moves `i` past it, so the loop
        // doesn't read it as an option. `a` still refers to the option itself, which lets the
        // messages name it. The next argument is taken even if it starts with dashes.
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = a + " needs " + what;
                return nullptr;
            }
            return &args[++i];
        };
        // A value that names a file or folder to write: never empty.
        auto path = [&](const char* what) -> const std::string* {
            const std::string* v = value(what);
            if (v && v->empty()) {
                error = a + " needs " + what;
                return nullptr;
            }
            return v;
        };
        long long n = 0;
        if (a == "--help" || a == "-h") {
            // Ends parsing here: later arguments are not read and the combination checks below are
            // skipped.
            helpShown = true;
            return o;
        } else if (a == "--headless") {
            // Screenshot mode wins over headless in either order: here it is kept, and
            // --screenshot below overwrites the mode.
            if (o.mode != RunMode::Screenshot) o.mode = RunMode::Headless;
        } else if (a == "--frames") {
            const std::string* v = value("a number of frames");
            if (!v) return std::nullopt;
            if (!ParseInt(*v, n) || n < 0 || n > 100000000) {
                error = "--frames needs a whole number from 0, not \"" + *v + "\"";
                return std::nullopt;
            }
            o.frames = static_cast<int>(n);
        } else if (a == "--autoplay") {
            const std::string* v = value("a number of levels");
            if (!v) return std::nullopt;
            if (!ParseInt(*v, n) || n < 1 || n > 100000) {
                error = "--autoplay needs a number of levels from 1 to 100000, not \"" + *v + "\"";
                return std::nullopt;
            }
            o.autoplay = static_cast<int>(n);
        } else if (a == "--claim-ads") {
            o.claimAds = true;
        } else if (a == "--size") {
            const std::string* v = value("a size such as 540x960");
            if (!v) return std::nullopt;
            const std::size_t x = v->find_first_of("xX");
            long long w = 0, h = 0;
            // For "540x960" the separator is at 3, giving "540" and "960". A missing side, as in
            // "540x", yields an empty string, which ParseInt refuses.
            if (x == std::string::npos || !ParseInt(v->substr(0, x), w) || !ParseInt(v->substr(x + 1), h) ||
                w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) {
                error = "--size needs WIDTHxHEIGHT, each from 1 to " + std::to_string(kMaxSide) + ", not \"" + *v +
                        "\"";
                return std::nullopt;
            }
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else if (a == "--screenshot") {
            const std::string* v = path("a file name");
            if (!v) return std::nullopt;
            o.screenshot = *v;
            o.mode = RunMode::Screenshot;
        } else if (a == "--shots") {
            const std::string* v = path("a folder");
            if (!v) return std::nullopt;
            o.shots = *v;
        } else if (a == "--data-dir") {
            const std::string* v = path("a folder");
            if (!v) return std::nullopt;
            o.dataDir = *v;
        } else if (a == "--seed") {
            const std::string* v = value("a number");
            if (!v) return std::nullopt;
            // The range is that of an unsigned 32-bit number, checked in long long so that the
            // cast below loses nothing.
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
    // Checked after the loop because the options may come in any order.
    if (o.autoplay > 0) {
        // The player drives the frames itself and draws nothing.
        if (o.mode == RunMode::Screenshot || o.frames >= 0) {
            // A frame count of 0 or more means --frames was given, so even "--frames 0" conflicts.
            error = std::string("--autoplay cannot be combined with ") +
                    (o.mode == RunMode::Screenshot ? "--screenshot" : "--frames");
            return std::nullopt;
        }
        // Replaces headless mode too, so --headless with --autoplay is accepted and changes
        // nothing.
        o.mode = RunMode::Autoplay;
    } else if (!o.shots.empty()) {
        // An empty `shots` means the option was absent, since an empty folder name was refused
        // above.
        error = "--shots needs --autoplay: the pictures are of a scripted run";
        return std::nullopt;
    } else if (o.claimAds) {
        error = "--claim-ads needs --autoplay";
        return std::nullopt;
    }
    return o;
}

// False when the data folder can't be made or the first scene doesn't load. In the first case the
// preferences have not been opened yet.
bool GameApp::Start(const AppOptions& options) {
    RegisterGameTypes();
    std::error_code ec;
    // A folder that already exists is not an error.
    std::filesystem::create_directories(options.dataDir, ec);
    if (ec) {
        engine::Log::Error("Cannot create the data folder " + options.dataDir.string() + ": " + ec.message());
        return false;
    }
    engine::Application::SetPersistentDataPath(options.dataDir);
    engine::PlayerPrefs::Open(options.dataDir / "prefs.db");
    // Seeds above 2147483647 wrap to negative values, 4294967295 to -1, so different seeds stay
    // different.
    engine::Random::InitState(static_cast<int>(options.seed));
    // The faces reseed the generator from the local time: the real one in a window; a time set
    // by the seed otherwise, so a seeded run repeats and another seed plays another game.
    if (options.mode == RunMode::Window)
        engine::Time::UseRealLocalTime();
    else
        engine::Time::SetManualLocalTime(engine::Time::LocalTimeForSeed(options.seed));
    // The game's screen is its picture fitted into the window or image, in pixels (camera-fit
    // components read it at start).
    const app::PictureRect picture = app::FitGamePicture(options.width, options.height);
    engine::Screen::SetSize(picture.width, picture.height);
    return engine::SceneManager::LoadNow("Boot");
}

void GameApp::Step(double seconds) { engine::World::Step(seconds); }

// The canvases go last so that the interface lies over the scene. The renderer is the caller's
// choice: the gallery passes its own off-screen one.
void GameApp::Draw(engine::Renderer& r) {
    engine::DrawScene(r);
    engine::DrawCanvases(r);
}

// False when storage has failed, so the caller can report that progress may not be saved.
bool GameApp::Stop() {
    engine::World::ApplicationQuit();  // save files written, preferences on the disk
    // Read after the quit step, so that a failure in those last writes counts too.
    const bool stored = !engine::StorageHealth::Failed();
    engine::World::Reset();
    engine::PlayerPrefs::Close();
    return stored;
}
