/*
 * Keeps application and screen settings as process-wide state behind static functions. The reset
 * hook replaces the State object but carries the screen size over, and the data path lives in its
 * own static, out of the hook's reach. Nothing here locks.
 */
#include "engine/core/application.h"

#include "engine/core/reset.h"
#include "engine/log/log.h"

namespace engine {

namespace {
struct State {
    int targetFrameRate = -1;
    bool quit = false;
    std::string lastUrl;
    int width = 1080;
    int height = 1920;
    int sleepTimeout = SystemSetting;
};
State& S() {
    // Built on the first call, so static initialisers in other files can use it whatever their
    // order.
    static State s;
    return s;
}
std::filesystem::path& DataPath() {
    static std::filesystem::path p = std::filesystem::temp_directory_path() / "cellbound";
    return p;
}
const ResetHook reset([] {
    // The screen size and the data folder belong to the host, not to a run.
    State fresh;
    fresh.width = S().width;
    fresh.height = S().height;
    // A field added to State returns to its default here unless it is copied like the size.
    S() = fresh;
});
}  // namespace

int Application::targetFrameRate() { return S().targetFrameRate; }
void Application::setTargetFrameRate(int fps) { S().targetFrameRate = fps; }
const std::filesystem::path& Application::persistentDataPath() { return DataPath(); }
void Application::SetPersistentDataPath(std::filesystem::path p) { DataPath() = std::move(p); }
std::string Application::platform() { return "LinuxPlayer"; }
std::string Application::version() { return "1.0.0"; }
// Only raises a flag, which stays up until the reset hook runs.
void Application::Quit() { S().quit = true; }
bool Application::quitRequested() { return S().quit; }
void Application::OpenURL(const std::string& url) {
    S().lastUrl = url;
    Log::Info("Open URL: " + url);
}
const std::string& Application::lastOpenedURL() { return S().lastUrl; }

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }
void Screen::SetSize(int w, int h) {
    // SetSize(800, 0) changes neither value.
    if (w > 0 && h > 0) {
        S().width = w;
        S().height = h;
    }
}
float Screen::dpi() { return 160; }
int Screen::sleepTimeout() { return S().sleepTimeout; }
void Screen::setSleepTimeout(int value) { S().sleepTimeout = value; }

}  // namespace engine
