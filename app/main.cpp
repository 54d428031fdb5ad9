#include <iostream>

#include "app/game_app.h"
#include "engine/core/application.h"
#include "engine/core/scene_manager.h"

int main(int argc, char** argv) {
    std::string error;
    bool help = false;
    auto options = ParseArgs(std::vector<std::string>(argv + 1, argv + argc), error, help);
    if (help) {
        std::cout << UsageText();
        return 0;
    }
    if (!options) {
        std::cerr << "cellbound: " << error << "\n" << UsageText();
        return 2;
    }
    GameApp app;
    if (!app.Start(*options)) return 1;
    constexpr double kFrame = 1.0 / 60.0;
    for (int frame = 0; options->frames < 0 || frame < options->frames; ++frame) {
        app.Step(kFrame);
        if (engine::Application::quitRequested()) break;
    }
    std::cout << "cellbound: ran to scene \"" << engine::SceneManager::ActiveSceneName() << "\"\n";
    app.Stop();
    return 0;
}
