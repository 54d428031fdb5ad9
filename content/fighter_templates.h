#pragma once
// The fighter templates as a program: every hero, enemy and boss template the board loads, their
// effect templates, materials, sounds and panel sprites, and the tuning of their statistics.
// tools/gen_fighters writes the files; the content tests compare the committed files with them.
#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "content/generated_files.h"

namespace FighterContent {

using File = GeneratedContent::File;

// The enemy and boss numbers that the game's design leaves to us.
struct Tuning {
    // Enemy n (1 to 9, 12 to 20) -> the factor on hero n's health and attack.
    std::map<int, double> enemyFactor;
    // Boss template k (0 to 11) -> the multiplier id it carries and its attack cool-down.
    struct Boss {
        int id = 0;
        double attackCD = 1;
    };
    std::array<Boss, 12> bosses{};
};

// The shipped tuning (content/fighter_tuning.cpp, written by tools/tune_fighters).
const Tuning& ShippedTuning();
// That file's text for another tuning; its numbers are kept to four significant digits, so
// Rounded() gives what a tuning will be once shipped.
File TuningSource(const Tuning& tuning);
double Rounded(double v);

// The enemy numbers the level table uses, in order.
const std::vector<int>& EnemyNumbers();
// What a tuning makes of enemy n.
struct EnemyStat {
    int hp = 0, atk = 0;
    double attackCD = 1;
    bool ranged = false;
};
EnemyStat EnemyStatistics(int n, const Tuning& tuning);

// Every file the generator owns, in a fixed order; the same every run. Without a tuning, the
// shipped one.
std::vector<File> Generate(const Tuning& tuning);
std::vector<File> Generate();

// Paths (as in File::path) whose committed text under `root` differs from Generate(), missing
// files included. Empty when the repository is up to date.
std::vector<std::string> Differences(const std::filesystem::path& root);

// The shipped tuning's statistics in a few lines (printed by gen_fighters).
std::string TuningSummary();

// Boss template k (0 to 11) -> the `id` it carries.
int BossId(int k);

// A hero's model colours (red, green, blue in 0..1), for art drawn to match the model.
struct HeroPalette {
    std::array<double, 3> main, trim, skin, accent;
};
HeroPalette HeroColours(int id);

}  // namespace FighterContent
