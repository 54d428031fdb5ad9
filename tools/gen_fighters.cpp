// gen_fighters: writes every fighter template the board loads (heroes "Prefabs/Characters/1" to
// "22", enemies "Enemy1" to "Enemy9" and "Enemy12" to "Enemy20", bosses "Boss0" to "Boss11"), their
// impact, death, win, coin-burst and block effects, their materials and sounds, and the overhead
// panel's sprites (stars, level frames "Frames/0" to "Frames/10", bars).
//
//   gen_fighters [--check] [REPO_ROOT]
//
// REPO_ROOT defaults to the folder above CELLBOUND_CONTENT_DIR. With --check nothing is written;
// the program exits non-zero when a committed file differs from what it would write.
//
// The templates and the tuning live in content/fighter_templates.cpp, so the content tests run the
// same check. Tuning, in short (the full rule heads that file):
//   - heroes: the card texts of health and attack; "nK" texts become the previous hero's value
//     times the kind's last exact growth ratio, kept inside the card's range;
//   - enemies: enemy n is hero n's shape times a factor, fitted so that on the ordinary levels where
//     n stands the enemy side's strength (sum of health x sum of damage per second) is 0.45 of a
//     model player's who buys the cheaper hero with all its money and merges at once;
//   - bosses: stronger multiplier ids go to themes that meet a relatively stronger player, and each
//     boss's attackCD makes it as strong as the model player at its first level.
#include <fstream>
#include <iostream>
#include <string>

#include "content/fighter_templates.h"

int main(int argc, char** argv) {
    bool check = false;
    std::string root = std::string(CELLBOUND_CONTENT_DIR) + "/..";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--check") {
            check = true;
        } else if (!a.empty() && a[0] == '-') {
            std::cerr << "usage: gen_fighters [--check] [REPO_ROOT]\n";
            return 2;
        } else {
            root = a;
        }
    }
    if (check) {
        const auto diff = FighterContent::Differences(root);
        for (const auto& p : diff) std::cout << "differs: " << p << "\n";
        std::cout << (diff.empty() ? "fighter templates up to date\n" : "fighter templates differ from the generator's\n");
        return diff.empty() ? 0 : 1;
    }
    int written = 0;
    for (const auto& f : FighterContent::Generate()) {
        const std::filesystem::path p = std::filesystem::path(root) / f.path;
        std::error_code ec;
        std::filesystem::create_directories(p.parent_path(), ec);
        std::ofstream out(p, std::ios::binary);
        out << f.text;
        if (!out) {
            std::cerr << "gen_fighters: cannot write " << p << "\n";
            return 1;
        }
        ++written;
    }
    std::cout << "wrote " << written << " files under " << root << "\n" << FighterContent::TuningSummary();
    return 0;
}
