#include <iostream>

#include "app/game_app.h"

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
    return Run(*options);
}
