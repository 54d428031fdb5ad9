#include <csignal>
#include <iostream>

#include "app/game_app.h"

int main(int argc, char** argv) {
    // A write past a file-size limit (ulimit -f) then fails with EFBIG, which the stores report as
    // progress not stored, instead of the signal ending the game.
    std::signal(SIGXFSZ, SIG_IGN);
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
