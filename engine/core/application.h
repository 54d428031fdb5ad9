#pragma once
#include <filesystem>
#include <string>

namespace engine {

// What the game asks of the application and the device. The app sets the real values.
class Application {
public:
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);
    static bool isPlaying() { return true; }
    static const std::filesystem::path& persistentDataPath();
    static void SetPersistentDataPath(std::filesystem::path p);
    static std::string platform();
    static std::string version();
    static void Quit();
    static bool quitRequested();
    // No browser on a desktop test run: the address is logged and kept for tests.
    static void OpenURL(const std::string& url);
    static const std::string& lastOpenedURL();
};

enum SleepTimeout { NeverSleep = -1, SystemSetting = -2 };

class Screen {
public:
    static int width();
    static int height();
    static void SetSize(int w, int h);
    static float dpi();
    static int sleepTimeout();
    static void setSleepTimeout(int value);
};

}  // namespace engine
